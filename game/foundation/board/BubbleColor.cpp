/*
 * Holds the one table of bubble kinds with their marks and answers lookups on it by binary search.
 * Queries that depend on a kind's marks or position go through Lookup, which yields a table row or
 * nullptr, and each caller turns nullptr into its own fallback. The search needs the rows in
 * ascending value order, which a compile-time check enforces. CountBubble in the header works from
 * value ranges instead of this table, so a change to the counts column needs a matching change
 * there.
 */
#include "game/foundation/board/BubbleColor.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

constexpr BubbleStyle S = BubbleStyle::Static;
constexpr BubbleStyle D = BubbleStyle::Dynamic;

// color, name, style, counts, hit-broken, disabled. Ascending by value: EnumIndex and Find rely on it.
constexpr std::array<BubbleKindInfo, 50> kKinds{{
    {BubbleColor::RED, "RED", S, true, false, false},
    {BubbleColor::YELLOW, "YELLOW", S, true, false, false},
    {BubbleColor::BLUE, "BLUE", S, true, false, false},
    {BubbleColor::PINK, "PINK", S, true, false, false},
    {BubbleColor::ORANGE, "ORANGE", S, true, false, true},
    {BubbleColor::CYAN, "CYAN", S, true, false, false},
    {BubbleColor::GREEN, "GREEN", S, true, false, false},
    {BubbleColor::PAINT, "PAINT", S, false, false, false},
    {BubbleColor::STONE, "STONE", S, false, false, false},
    {BubbleColor::BOOM, "BOOM", D, false, true, false},
    {BubbleColor::TREASURE, "TREASURE", S, false, false, false},
    {BubbleColor::RANDOM, "RANDOM", S, true, false, false},
    {BubbleColor::HLASER, "HLASER", D, false, true, false},
    {BubbleColor::CHINAWARE, "CHINAWARE", S, false, true, false},
    {BubbleColor::RIPPLE, "RIPPLE", D, false, true, false},
    {BubbleColor::QUICK_SAND, "QUICK_SAND", D, false, false, false},
    {BubbleColor::THREE_SHOOTS, "THREE_SHOOTS", D, false, true, false},
    {BubbleColor::FREEZING, "FREEZING", D, false, true, false},
    {BubbleColor::SWITCH_ARROW, "SWITCH_ARROW", D, false, true, false},
    {BubbleColor::HURRICANE, "HURRICANE", D, false, false, false},
    {BubbleColor::ROUND_WIND, "ROUND_WIND", D, false, true, false},
    {BubbleColor::TIMEBOMB, "TIMEBOMB", D, false, true, false},
    {BubbleColor::JUMPBOMB, "JUMPBOMB", D, false, true, false},
    {BubbleColor::SOIL_BLOCK, "SOIL_BLOCK", D, false, true, false},
    {BubbleColor::ICE_BALL, "ICE_BALL", D, false, true, false},
    {BubbleColor::STATIC_ELECTRICITY, "STATIC_ELECTRICITY", D, false, true, false},
    {BubbleColor::LIGHTING_CHAIN, "LIGHTING_CHAIN", D, false, true, false},
    {BubbleColor::BOUND_CHARGE, "BOUND_CHARGE", D, false, true, false},
    {BubbleColor::CLOUD, "CLOUD", D, false, true, false},
    {BubbleColor::BULLET_NUM, "BULLET_NUM", D, false, true, true},
    {BubbleColor::GOLD_NUM, "GOLD_NUM", D, false, true, true},
    {BubbleColor::SMALL_GOLDCOIN_1, "SMALL_GOLDCOIN_1", S, false, false, false},
    {BubbleColor::SMALL_GOLDCOIN_2, "SMALL_GOLDCOIN_2", S, false, false, false},
    {BubbleColor::SMALL_GOLDCOIN_3, "SMALL_GOLDCOIN_3", S, false, false, false},
    {BubbleColor::SMALL_GOLDCOIN_4, "SMALL_GOLDCOIN_4", S, false, false, false},
    {BubbleColor::SMALL_GOLDCOIN_5, "SMALL_GOLDCOIN_5", S, false, false, false},
    {BubbleColor::BIG_COIN_MAIN, "BIG_COIN_MAIN", D, false, true, false},
    {BubbleColor::BIG_COIN_EDGE, "BIG_COIN_EDGE", D, false, true, false},
    {BubbleColor::HORIZONTAL_WIND, "HORIZONTAL_WIND", D, false, true, false},
    {BubbleColor::MUD_BOTTLE, "MUD_BOTTLE", S, false, true, false},
    {BubbleColor::FURNACE, "FURNACE", D, false, true, false},
    {BubbleColor::TORNADO, "TORNADO", D, false, true, false},
    {BubbleColor::SILO, "SILO", D, false, true, false},
    {BubbleColor::DOUBLE_HIT, "DOUBLE_HIT", D, false, true, true},
    {BubbleColor::SCATTER_HIT, "SCATTER_HIT", D, false, false, true},
    {BubbleColor::DRAGON_BOSS, "DRAGON_BOSS", D, false, false, true},
    {BubbleColor::DRAGON_EGG, "DRAGON_EGG", D, false, false, true},
    {BubbleColor::DOLPHIN, "DOLPHIN", D, false, true, true},
    {BubbleColor::Air, "Air", D, false, true, false},
    {BubbleColor::DirectionArrow, "DirectionArrow", D, false, true, false},
}};

constexpr bool AscendingByValue() {
    for (std::size_t i = 1; i < kKinds.size(); ++i) {
        // The comparison is strict, so a repeated value fails as well as a misplaced one. A row
        // left out while the array size stays at 50 also fails: the spare last element is
        // zero-initialised, and 0 is not above 111.
        if (static_cast<int>(kKinds[i - 1].color) >= static_cast<int>(kKinds[i].color)) {
            return false;
        }
    }
    return true;
}
static_assert(AscendingByValue(), "the kind table must stay in ascending value order");

// Finds the first row whose value is not below the requested one, then checks that it is an exact
// match. For 45, which lies in the gap between 44 and 50, the search stops at BIG_COIN_MAIN (50)
// and the result is nullptr.
const BubbleKindInfo* Lookup(BubbleColor color) noexcept {
    auto it = std::lower_bound(kKinds.begin(), kKinds.end(), color, [](const BubbleKindInfo& info, BubbleColor c) {
        return static_cast<int>(info.color) < static_cast<int>(c);
    });
    // The end test must come first: a value above 111 makes the search return end(), which must
    // not be dereferenced.
    return it != kKinds.end() && it->color == color ? &*it : nullptr;
}

} // namespace

namespace BubbleColorExtension {

// The span views the static table, so it stays valid for the whole run and callers own nothing.
std::span<const BubbleKindInfo> Kinds() noexcept { return kKinds; }

const BubbleKindInfo* Find(BubbleColor color) noexcept { return Lookup(color); }

// BubbleColor has a fixed underlying type, so casting an arbitrary int is well defined, and gaps
// such as 0 or 32 simply find no row.
bool IsKind(int value) noexcept { return Lookup(static_cast<BubbleColor>(value)) != nullptr; }

bool HitBroken(BubbleColor colorType) noexcept {
    const BubbleKindInfo* info = Lookup(colorType);
    return info != nullptr && info->hitBroken;
}

// The fallback can equal a real position: 45 is no kind and gives 44, which is also the position
// of SCATTER_HIT. Check IsKind first where the difference matters.
int EnumIndex(BubbleColor color) noexcept {
    const BubbleKindInfo* info = Lookup(color);
    if (info == nullptr) {
        // Wraps like the 32-bit arithmetic of the stored value instead of overflowing at INT_MIN.
        return static_cast<int>(static_cast<std::uint32_t>(color) - 1u);
    }
    // The row's distance from the start is its position, so gaps in the values close up:
    // SMALL_GOLDCOIN_1 (40) gives 31 and HORIZONTAL_WIND (100) gives 38.
    return static_cast<int>(info - kKinds.data());
}

// A value that is no kind reads as Static, so the result alone does not tell it from a plain
// bubble; Find does.
BubbleStyle Style(BubbleColor color) noexcept {
    const BubbleKindInfo* info = Lookup(color);
    return info != nullptr ? info->style : BubbleStyle::Static;
}

} // namespace BubbleColorExtension

} // namespace game
