#pragma once

#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleData.h"
#include "game/foundation/board/BubbleDecorator.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

/// A stored cell read by the rules the field builder and the bubble object share.
struct BubbleCell {
    BubbleColor color{};          ///< the kind; may be a value that is no kind (see BubbleColorExtension::IsKind)
    int composeColor = 0;         ///< second colour 1-7, 0 for none
    BubbleDecorator decorators{}; ///< Treasure only on simple colours
    std::vector<BubbleAttachment> attachments; ///< in the order they are attached (ascending bit)
    std::int32_t flags = 0;                    ///< the whole flags word, arrow bits included

    bool HasTreasure() const noexcept;
    /// The arrow kinds' start direction: 0 Left, 1 TopLeft, 2 TopRight, 3 Right.
    int DefaultArrow() const noexcept;

    /// Nothing for an empty cell. A kind of 0 with a second colour takes the second colour as its
    /// kind; a bubble carrying the Treasure decorator has no second colour; exColor is ignored.
    static std::optional<BubbleCell> Read(const BubbleData& data);
};

} // namespace game
