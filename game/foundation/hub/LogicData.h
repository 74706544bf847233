#pragma once

#include <functional>
#include <string>

namespace game {

/// A window's data: set by whoever opens the window, read by its logic. Windows derive their own.
struct LogicData {
    virtual ~LogicData() = default;

    /// The window template's name; the window manager sets it when it opens the window.
    std::string uiName;
    /// The caller's continuation: the window calls it when its job is done, as a rule when it closes.
    std::function<void()> action;
    /// Called by the window's logic when it is done, with its answer.
    std::function<void(bool)> actionBool;
    /// Called by the window manager instead when the window cannot be made (no template, no logic),
    /// so a caller waiting for the window's answer is not left waiting.
    std::function<void()> loadFailed;
};

} // namespace game
