#pragma once

#include "game/foundation/common/EnumFlags.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

/// Bit set of what is attached to a bubble. Stored in level layouts: never renumber.
enum class BubbleAttachment : std::int32_t {
    None = 0,
    ICE = 1,
    MESH = 2,
    EARTH_DRAGON = 4,
    SNOW = 8,
    NEST = 16,
    BURNING_METEOR = 32,
    MUD = 64,
    ICE_BUTTERFLY = 128,
    TREE_HOLE = 256,
    CANARY = 512,
    METAL = 1024,
    FLUTTER_CLOUD = 2048, ///< marked disabled
    VINE = 4096,
    MEMBRANE = 8192,
};

template <>
struct EnableEnumFlags<BubbleAttachment> : std::true_type {};

namespace BubbleAttachExtension {

/// Every attachment kind (None first) with the name settings and debug texts use for it.
inline constexpr std::array<std::pair<BubbleAttachment, std::string_view>, 15> Names{{
    {BubbleAttachment::None, "None"},
    {BubbleAttachment::ICE, "ICE"},
    {BubbleAttachment::MESH, "MESH"},
    {BubbleAttachment::EARTH_DRAGON, "EARTH_DRAGON"},
    {BubbleAttachment::SNOW, "SNOW"},
    {BubbleAttachment::NEST, "NEST"},
    {BubbleAttachment::BURNING_METEOR, "BURNING_METEOR"},
    {BubbleAttachment::MUD, "MUD"},
    {BubbleAttachment::ICE_BUTTERFLY, "ICE_BUTTERFLY"},
    {BubbleAttachment::TREE_HOLE, "TREE_HOLE"},
    {BubbleAttachment::CANARY, "CANARY"},
    {BubbleAttachment::METAL, "METAL"},
    {BubbleAttachment::FLUTTER_CLOUD, "FLUTTER_CLOUD"},
    {BubbleAttachment::VINE, "VINE"},
    {BubbleAttachment::MEMBRANE, "MEMBRANE"},
}};

/// The names of the set bits joined by ", " in bit order; "None" for no bit.
std::string FlagNames(BubbleAttachment bits);

/// The attachments whose bit is set, in ascending bit order (the order they are attached in).
std::vector<BubbleAttachment> FlatAttach(BubbleAttachment attach);

/// The number of the lowest set bit (0-31), -1 when no bit is set.
int Index(BubbleAttachment attach) noexcept;

constexpr int Value(BubbleAttachment attach) noexcept { return static_cast<int>(attach); }
constexpr BubbleAttachment ToAttachment(int value) noexcept { return static_cast<BubbleAttachment>(value); }

} // namespace BubbleAttachExtension

} // namespace game
