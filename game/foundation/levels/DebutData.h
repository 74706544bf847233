#pragma once

#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/board/BubbleFlags.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace game {

namespace _IO_Assets {

/// The debut text as written: kind numbers and their debut levels, position by position.
struct __DebutData {
    std::vector<int> colorValue;
    std::vector<int> colorLevel;
    std::vector<int> attachValue;
    std::vector<int> attachLevel;
    std::vector<int> decoratorValue;
    std::vector<int> decoratorLevel;
    std::vector<int> flagValue;
    std::vector<int> flagLevel;
};

} // namespace _IO_Assets

namespace Playground {

/// The level at which each bubble colour and attachment makes its debut. Read once at start-up and
/// kept by the game manager (GameManager::DebutSet).
struct DebutData {
    static constexpr std::string_view fileName = "debut";

    std::map<BubbleColor, int> Colors;
    std::map<BubbleAttachment, int> Attachments;
    std::map<BubbleDecorator, int> Decorators; ///< not filled
    std::map<BubbleFlags, int> Flags;          ///< not filled

    /// The table of the built-in text "debut"; nothing when the text is missing, empty or not a
    /// debut table. A kind given twice keeps its first level, and values without a level are
    /// left out; both are written to the engine's error log and the table is still read.
    static std::shared_ptr<DebutData> ReadDebutData();
    /// The same from the text itself.
    static std::shared_ptr<DebutData> FromText(std::string_view text);
};

} // namespace Playground

} // namespace game
