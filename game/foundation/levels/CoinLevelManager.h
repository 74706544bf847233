#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "game/foundation/levels/Level.h"

#include <string_view>
#include <vector>

namespace game {

/// The coin levels (numbered from 1000000) and the coin-level tests the rules need. Main thread only.
class CoinLevelManager {
public:
    static constexpr std::string_view CoinAssetName = "CoinLevels";
    /// Added to a coin level's catalogue index to form its level id.
    static constexpr int CoinLevelExAddIndex = 1000000;

    static CoinLevelManager& Ins() {
        static engine::ProcessState<CoinLevelManager> manager{"game::CoinLevelManager::Ins"};
        return *manager;
    }

    /// The level being played (`RoleComponent.CurrentLevel`) is a coin level: its id is above 999999.
    bool isCoinLevel() const;

    /// The coin level's big-coin main bubble is gone (FoundationServices.IsCoinLevelEnd; false unfilled).
    bool IsCoinLevelEnd() const;
    /// The big coin is bursting, so the shooter takes no touch (FoundationServices.IsCoinExploding).
    bool IsCoinExploding() const;

    /// A stepped routine: loads "CoinLevels" through the resource loader into Assets, then unloads it.
    engine::Routine LoadLevelAsync();

    /// The coin catalogue: index = coin level number − 1000000.
    std::vector<Level> Assets;

    /// Coin bubbles burst in the current play.
    int coinCount = 0;
};

} // namespace game
