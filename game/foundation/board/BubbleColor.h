#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

/// Whether a kind is a plain bubble or a special bubble with behaviour of its own.
enum class BubbleStyle : std::int32_t { Static = 0, Dynamic = 1 };

/// The bubble kinds a board cell can hold. Values are stored in level layouts: never renumber.
enum class BubbleColor : std::int32_t {
    RED = 1,
    YELLOW = 2,
    BLUE = 3,
    PINK = 4,
    ORANGE = 5,
    CYAN = 6,
    GREEN = 7,
    PAINT = 8,
    STONE = 9,
    BOOM = 10,
    TREASURE = 11,
    RANDOM = 12,
    HLASER = 13,
    CHINAWARE = 14,
    RIPPLE = 15,
    QUICK_SAND = 16,
    THREE_SHOOTS = 17,
    FREEZING = 18,
    SWITCH_ARROW = 19,
    HURRICANE = 20,
    ROUND_WIND = 21,
    TIMEBOMB = 22,
    JUMPBOMB = 23,
    SOIL_BLOCK = 24,
    ICE_BALL = 25,
    STATIC_ELECTRICITY = 26,
    LIGHTING_CHAIN = 27,
    BOUND_CHARGE = 28,
    CLOUD = 29,
    BULLET_NUM = 30,
    GOLD_NUM = 31,
    SMALL_GOLDCOIN_1 = 40,
    SMALL_GOLDCOIN_2 = 41,
    SMALL_GOLDCOIN_3 = 42,
    SMALL_GOLDCOIN_4 = 43,
    SMALL_GOLDCOIN_5 = 44,
    BIG_COIN_MAIN = 50,
    BIG_COIN_EDGE = 51,
    HORIZONTAL_WIND = 100,
    MUD_BOTTLE = 101,
    FURNACE = 102,
    TORNADO = 103,
    SILO = 104,
    DOUBLE_HIT = 105,
    SCATTER_HIT = 106,
    DRAGON_BOSS = 107,
    DRAGON_EGG = 108,
    DOLPHIN = 109,
    Air = 110,
    DirectionArrow = 111,
};

/// The marks a kind carries: its style, whether it counts toward clearing a level, whether a shot
/// landing next to it sets it off, and the disabled annotation (which nothing acts on at run time).
struct BubbleKindInfo {
    BubbleColor color;
    std::string_view name;
    BubbleStyle style;
    bool counts;
    bool hitBroken;
    bool disabled;
};

namespace BubbleColorExtension {

inline constexpr int RED_VALUE = 1;
inline constexpr int YELLOW_VALUE = 2;
inline constexpr int BLUE_VALUE = 3;
inline constexpr int PINK_VALUE = 4;
inline constexpr int ORANGE_VALUE = 5;
inline constexpr int CYAN_VALUE = 6;
inline constexpr int GREEN_VALUE = 7;
inline constexpr int PAINT_VALUE = 8;
inline constexpr int STONE_VALUE = 9;
inline constexpr int BOOM_VALUE = 10;
inline constexpr int TREASURE_VALUE = 11;
inline constexpr int RANDOM_VALUE = 12;
inline constexpr int HLASER_VALUE = 13;
inline constexpr int CHINAWARE_VALUE = 14;
inline constexpr int RIPPLE_VALUE = 15;
inline constexpr int QUICKSAND_VALUE = 16;
inline constexpr int THREESHOOTS_VALUE = 17;
inline constexpr int FREEZING_VALUE = 18;
inline constexpr int SWICHARROW_VALUE = 19;
inline constexpr int HURRICANE_VALUE = 20;
inline constexpr int ROUND_WIND_VALUE = 21;
inline constexpr int TIMEBOMB_VALUE = 22;
inline constexpr int JUMPBOMB_VALUE = 23;
inline constexpr int SOIL_BLOCK_VALUE = 24;
inline constexpr int ICE_BALL_VALUE = 25;
inline constexpr int STATIC_ELECTRICITY_VALUE = 26;
inline constexpr int LIGHTING_CHAIN_VALUE = 27;
inline constexpr int BOUND_CHARGE_VALUE = 28;
inline constexpr int CLOUD_VALUE = 29;
inline constexpr int BULLET_NUM_VALUE = 30;
inline constexpr int GOLD_NUM_VALUE = 31;
inline constexpr int SMALL_GOLDCOIN_1_VALUE = 40;
inline constexpr int SMALL_GOLDCOIN_2_VALUE = 41;
inline constexpr int SMALL_GOLDCOIN_3_VALUE = 42;
inline constexpr int SMALL_GOLDCOIN_4_VALUE = 43;
inline constexpr int SMALL_GOLDCOIN_5_VALUE = 44;
inline constexpr int BIG_COIN_MAIN_VALUE = 50;
inline constexpr int BIG_COIN_EDGE_VALUE = 51;
inline constexpr int HORIZONTAL_WIND_VALUE = 100;
inline constexpr int MUD_BOTTLE_VALUE = 101;
inline constexpr int FURNACE_VALUE = 102;
inline constexpr int TORNADO_VALUE = 103;
inline constexpr int SILO_VALUE = 104;
inline constexpr int DOUBLE_HIT_VALUE = 105;
inline constexpr int SCATTER_HIT_VALUE = 106;
inline constexpr int DRAGON_BOSS_VALUE = 107;
inline constexpr int DRAGON_EGG_VALUE = 108;
inline constexpr int DOLPHIN = 109;
inline constexpr int Air = 110;
inline constexpr int DirectionArrow = 111;

/// One bit per simple colour.
inline constexpr int RED_FLAG_VALUE = 1;
inline constexpr int YELLOW_FLAG_VALUE = 2;
inline constexpr int BLUE_FLAG_VALUE = 4;
inline constexpr int PINK_FLAG_VALUE = 8;
inline constexpr int ORANGE_FLAG_VALUE = 16;
inline constexpr int CYAN_FLAG_VALUE = 32;
inline constexpr int GREEN_FLAG_VALUE = 64;

/// Every kind in ascending value order, with its marks.
std::span<const BubbleKindInfo> Kinds() noexcept;
/// The marks of a kind, or nullptr for a value that is no kind.
const BubbleKindInfo* Find(BubbleColor color) noexcept;
/// Whether the value names a kind.
bool IsKind(int value) noexcept;

constexpr bool SimpleColorBubble(int color) noexcept { return color >= RED_VALUE && color <= GREEN_VALUE; }
constexpr bool SimpleColorBubble(BubbleColor color) noexcept { return SimpleColorBubble(static_cast<int>(color)); }

/// The simple colours and RANDOM count toward clearing a level.
constexpr bool CountBubble(int color) noexcept { return SimpleColorBubble(color) || color == RANDOM_VALUE; }
constexpr bool CountBubble(BubbleColor color) noexcept { return CountBubble(static_cast<int>(color)); }

/// Set off when a shot lands next to it; false for any value that is no kind.
bool HitBroken(BubbleColor colorType) noexcept;

/// The colour's bit (RED_FLAG_VALUE ... GREEN_FLAG_VALUE) for a simple colour, 0 otherwise.
constexpr int FlagValue(BubbleColor color) noexcept {
    return SimpleColorBubble(color) ? 1 << (static_cast<int>(color) - 1) : 0;
}

/// Position among all kinds in ascending value order (RED 0 ... DirectionArrow 49);
/// a value that is no kind gives value - 1.
int EnumIndex(BubbleColor color) noexcept;

constexpr int Index(BubbleColor color) noexcept { return static_cast<int>(color); }
constexpr int Value(BubbleColor color) noexcept { return static_cast<int>(color); }
constexpr BubbleColor ToBubble(int value) noexcept { return static_cast<BubbleColor>(value); }

BubbleStyle Style(BubbleColor color) noexcept;

} // namespace BubbleColorExtension

} // namespace game
