#pragma once

#include "game/foundation/board/LevelMode.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelMeta.h"

#include <optional>

namespace game {

/// One entry of the level map: a level, its record if it was won, and whether it gives a box.
class LevelInfo {
public:
    /// Keeps the level's values, not its cells.
    LevelInfo(int index, const Level& level, std::optional<LevelMeta> meta);

    game::LevelMode LevelMode() const noexcept { return _level.levelMode; }
    int LevelIndex() const noexcept { return _levelIndex; }
    /// 0-3; 0 without a record.
    int Star() const noexcept { return _meta ? _meta->Star() : 0; }
    bool IsDifficult() const noexcept { return _level.isDifficultLevel; }
    bool IsExHard() const noexcept { return _level.isExHardLevel; }
    /// GameManager::IsBoxLevel of the 1-based level number, taken when the entry is made.
    bool HasBox() const noexcept { return _hasBox; }
    int NewBubble() const noexcept { return _level.newBubble; }
    const std::optional<LevelMeta>& Meta() const noexcept { return _meta; }

private:
    int _levelIndex;
    Level _level;
    std::optional<LevelMeta> _meta;
    bool _hasBox;
};

} // namespace game
