#pragma once

#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelAssets.h"
#include "game/foundation/levels/LevelMeta.h"

#include <optional>
#include <string>

namespace game {

/// Where the game asks for a level by number: normal levels from 0, coin levels from 1000000.
/// Main thread only.
class LevelResources {
public:
    static constexpr int CoinLevelStart = 1000000;
    /// Levels per part asset.
    static constexpr int PartSize = 100;
    static constexpr std::string_view OriginalPartName = "OriginalLevel";
    static constexpr std::string_view CoinPartName = "CoinLevel";

    /// The one catalogue, made at first use.
    static LevelAssets& Assets();

    /// runtime::ArgumentError "level can't <0" for a negative index; below 1000000 the catalogue
    /// level, else the coin level index − 1000000; std::out_of_range past either list.
    static Level& GetLevelData(int index);
    static int LevelCount();
    static std::optional<LevelMeta> SearchLevelInfo(int level);
    /// Stores a won level: the better of the stored and the new score and stars, with this play's
    /// start time and its running time rounded half to even. Saved without waiting.
    static void SaveLevelInfo(int level, int star, int scores);
    /// Developer aid: appends three-star records (score 4000, now, 60 s) up to `target` and saves
    /// without waiting.
    static void FakeInfos(int target);

    /// The part asset holding a level's cells ("OriginalLevel/level_2" for level 250) and the first
    /// level number in it.
    static std::string PartAssetName(int level);
    static int PartFirstLevel(int level);
    /// Loads the part of `level` synchronously, fills the cells of every level in it and unloads the
    /// asset. A missing or damaged part is logged and fills nothing; false then.
    static bool LoadPart(int level);
};

} // namespace game
