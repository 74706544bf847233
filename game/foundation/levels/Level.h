#pragma once

#include "game/foundation/board/BubbleData.h"
#include "game/foundation/board/LevelMode.h"

#include <cstdint>
#include <vector>

namespace game {

/// One catalogue level: its goal, bullets, star thresholds, difficulty and boosters, its cell layout
/// and preset bullets, and the new element it introduces. Fields in the catalogue's order.
struct Level {
    game::LevelMode levelMode = game::LevelMode::BUBBLE_EMIT;
    std::int32_t bulletCount = 0;
    std::int32_t star1 = 0;
    std::int32_t star2 = 0;
    std::int32_t star3 = 0;
    bool isDifficultLevel = false;
    bool isExHardLevel = false;
    std::int32_t propsMask = 0; ///< LevelProps bits of the boosters offered
    /// The cells, index = cell id (row × 11 + column). Empty in the catalogue until the level's part
    /// is loaded (CheckBubbleData).
    std::vector<BubbleData> bubbles{};
    /// Preset bullet colours, shot first; an entry of 0 or less asks for a drawn colour.
    std::vector<std::int32_t> bullets{};
    /// The element the level introduces: <= 0 none, 1-998 a BubbleColor, 999 the two-colour bubble,
    /// 1000 the fire-power decorator, above 1000 the BubbleAttachment value + 1000.
    std::int32_t newBubble = 0;

    static constexpr std::int32_t NewBubbleTwoColour = 999;
    static constexpr std::int32_t NewBubbleFirePower = 1000;

    game::LevelMode LevelMode() const noexcept { return levelMode; }
    std::int32_t BulletCount() const noexcept { return bulletCount; }
    std::int32_t Star1() const noexcept { return star1; }
    std::int32_t Star2() const noexcept { return star2; }
    std::int32_t Star3() const noexcept { return star3; }
    bool IsDifficultLevel() const noexcept { return isDifficultLevel; }
    bool IsExHardLevel() const noexcept { return isExHardLevel; }
    std::int32_t PropsMask() const noexcept { return propsMask; }
    const std::vector<BubbleData>& Bubbles() const noexcept { return bubbles; }
    const std::vector<std::int32_t>& Bullets() const noexcept { return bullets; }
    std::int32_t NewBubble() const noexcept { return newBubble; }

    /// Makes sure the layout of `level` (normal or coin level number) is loaded: when this level's
    /// cells are still empty, loads the level's part and fills every level of it. The part's loading
    /// errors are logged and leave the cells empty.
    void CheckBubbleData(int level);

    /// A copy: its own cells, the same values otherwise.
    Level Clone() const { return *this; }
    /// The same values with the given cells.
    Level Clone(std::vector<BubbleData> bubbleData) const;

    friend bool operator==(const Level&, const Level&) = default;
};

} // namespace game
