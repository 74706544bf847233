/*
 * Takes an attachment bit set apart into single flags, a bit number or a text.
 */
#include "game/foundation/board/BubbleAttachment.h"

#include <bit>

namespace game::BubbleAttachExtension {

std::vector<BubbleAttachment> FlatAttach(BubbleAttachment attach) {
    std::vector<BubbleAttachment> result;
    auto bits = static_cast<std::uint32_t>(attach);
    result.reserve(static_cast<std::size_t>(std::popcount(bits)));
    while (bits != 0) {
        // Isolates the lowest set bit: 12 (binary 1100) gives 4, and clearing it below leaves 8
        // for the next round.
        std::uint32_t lowest = bits & (~bits + 1u);
        result.push_back(static_cast<BubbleAttachment>(lowest));
        bits &= bits - 1u;
    }
    return result;
}

int Index(BubbleAttachment attach) noexcept {
    auto bits = static_cast<std::uint32_t>(attach);
    // Zero needs its own case because countr_zero would return 32; 8 gives 3.
    return bits == 0 ? -1 : std::countr_zero(bits);
}

std::string FlagNames(BubbleAttachment bits) {
    if (bits == BubbleAttachment::None) {
        return "None";
    }
    std::string text;
    for (const auto& [bit, name] : Names) {
        if (bit != BubbleAttachment::None && (bits & bit) != BubbleAttachment::None) {
            text += text.empty() ? "" : ", ";
            text += name;
        }
    }
    return text;
}

} // namespace game::BubbleAttachExtension
