#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Opens addresses in the device's browser. The stand-in keeps them, in order, for inspection, and
/// shows each to the person at the desktop: a window layer installs a display (the desktop's
/// browser); without one a console line names the address. Safe from any thread.
class SystemBrowser {
public:
    static void OpenURL(std::string_view url);
    static std::vector<std::string> OpenedUrls();
    static void Clear();

    using Display = std::function<void(std::string_view url)>;
    /// Shows the address without keeping it: also the in-app web view's pages, which the stand-in
    /// view cannot draw.
    static void Show(std::string_view url);
    /// Installs the display; an empty one goes back to the console line.
    static void SetDisplay(Display display);
    /// Whether a window layer installed a display.
    static bool HasDisplay();
};

} // namespace engine
