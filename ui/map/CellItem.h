#pragma once

#include "game/foundation/levels/LevelInfo.h"

#include <optional>
#include <vector>

namespace game::ui {

/// One page of the level road: its levels in ascending order, 6 of them (fewer only on the page of
/// the highest levels). An entry without a level is a station the road could not fill.
struct CellItem {
    std::vector<std::optional<LevelInfo>> levels;

    CellItem() = default;
    explicit CellItem(std::vector<std::optional<LevelInfo>> pageLevels) : levels(std::move(pageLevels)) {}

    /// Pages are the same page when they hold the same level indexes.
    friend bool operator==(const CellItem& a, const CellItem& b) {
        if (a.levels.size() != b.levels.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.levels.size(); ++i) {
            const int left = a.levels[i] ? a.levels[i]->LevelIndex() : -1;
            const int right = b.levels[i] ? b.levels[i]->LevelIndex() : -1;
            if (left != right) {
                return false;
            }
        }
        return true;
    }
};

} // namespace game::ui
