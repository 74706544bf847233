#pragma once

#include <functional>
#include <string>

namespace game {

/// A window's data: set by whoever opens the window, read by its logic.
struct LogicData {
    /// The window template's name; the window manager sets it when it opens the window.
    std::string uiName;
    /// Called by the window's logic when it is done, with its answer.
    std::function<void(bool)> actionBool;
};

} // namespace game
