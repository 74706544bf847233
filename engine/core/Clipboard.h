#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The system clipboard. A window layer installs its own; without one the text stays in memory
/// (headless runs and tests read it back). Main thread only.
class Clipboard {
public:
    static void SetText(std::string_view text);
    static std::string GetText();

    struct Backend {
        std::function<void(std::string_view)> set;
        std::function<std::string()> get;
    };
    /// Installs a system clipboard; an empty backend goes back to memory.
    static void SetBackend(Backend backend);
    /// Whether a system clipboard is installed (a window is open).
    static bool HasBackend();
};

} // namespace engine
