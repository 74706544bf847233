#pragma once

#include <functional>

namespace game {

/// The coin-level test the victory rule needs; the coin-level manager installs it.
class CoinLevelManager {
public:
    static CoinLevelManager& Ins() {
        static CoinLevelManager manager;
        return manager;
    }

    /// The coin level's big-coin main bubble is gone. False until a handler is installed.
    bool IsCoinLevelEnd() const { return IsCoinLevelEndHandler ? IsCoinLevelEndHandler() : false; }

    std::function<bool()> IsCoinLevelEndHandler;

    /// Coin bubbles burst in the current play.
    int coinCount = 0;
};

} // namespace game
