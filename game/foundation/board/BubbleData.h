#pragma once

#include <cstdint>
#include <type_traits>

namespace game {

/// One cell of a level layout. Level assets store arrays of it as five little-endian int32 in this
/// order; the all-zero record is an empty cell.
struct BubbleData {
    std::int32_t colors = 0;      ///< bits 0-7 the kind (BubbleColor), bits 8-10 the second colour 1-7
    std::int32_t exColor = 0;     ///< stored with the layout, never read
    std::int32_t attachments = 0; ///< bit set of BubbleAttachment
    std::int32_t decorators = 0;  ///< bit set of BubbleDecorator
    std::int32_t flags = 0;       ///< bits 0-6 BubbleFlags, bits 7-8 the default arrow direction

    /// True when `colors` is 0; a record holding only a second colour is not empty.
    constexpr bool Empty() const noexcept { return colors == 0; }

    /// A copy without `exColor`.
    constexpr BubbleData Clone() const noexcept { return BubbleData{colors, 0, attachments, decorators, flags}; }

    friend constexpr bool operator==(const BubbleData&, const BubbleData&) = default;
};

static_assert(std::is_standard_layout_v<BubbleData> && std::is_trivially_copyable_v<BubbleData>);
static_assert(sizeof(BubbleData) == 20, "the stored layout is five 32-bit integers");

} // namespace game
