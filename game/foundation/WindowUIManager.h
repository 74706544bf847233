#pragma once

#include "game/foundation/LogicData.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class LogicBase;

/// The window manager as the foundation calls it; the window layer installs the handlers. Until then
/// opening and closing a window does nothing. Main thread only.
class WindowUIManager {
public:
    using OpenHandler = std::function<void(const std::string& name, std::shared_ptr<LogicData> data,
                                           std::function<void(LogicBase*)> loaded)>;

    static WindowUIManager& Instance() {
        static WindowUIManager manager;
        return manager;
    }

    /// Opens the window template `name` with the data (a new one when absent), whose uiName becomes
    /// the name; `loaded` is called with the window's logic once it is made.
    void OpenWindow(const std::string& name, std::shared_ptr<LogicData> data = nullptr,
                    std::function<void(LogicBase*)> loaded = nullptr) {
        if (!data) {
            data = std::make_shared<LogicData>();
        }
        data->uiName = name;
        if (OpenWindowHandler) {
            OpenWindowHandler(name, std::move(data), std::move(loaded));
        }
    }
    void CloseWindow(std::string_view name) {
        if (CloseWindowHandler) {
            CloseWindowHandler(name);
        }
    }

    OpenHandler OpenWindowHandler;
    std::function<void(std::string_view name)> CloseWindowHandler;
};

} // namespace game
