#pragma once

#include "engine/platform/WebViewObject.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kelvra {

/// Shows web pages: in the device's browser, or in one shared in-app web view over the game.
/// Main thread only.
class WebUtil {
public:
    enum class OpenMode { Inner = 0, Outer = 1 };

    /// Outer: the system browser. Inner: the in-app web view, made on first use and set up again on every
    /// call; an address not starting with "http" names a page packaged in the streaming-assets folder,
    /// copied with its ".jpg" and ".js" companions to the persistent data folder and shown from there.
    /// The work runs as a routine on the framework host whose first step runs inside this call.
    static void OpenUrl(std::string url, OpenMode mode);
    /// Whether an in-app web view exists.
    static bool WebViewIsDisplaying();
    /// Sets the in-app web view's margins; ignored (with a warning) when there is none.
    static void SetMargins(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, bool relative);
    /// Destroys the web view's object at the end of the frame; from now on there is no web view.
    static void Close();

    /// The current in-app web view, or nullptr.
    static engine::WebViewObject* WebView() noexcept;

    /// The script run after each page load: it sends "ua=" and the browser's user agent back.
    static constexpr std::string_view UserAgentScript = "bridge.call('ua=' + navigator.userAgent)";
};

} // namespace Kelvra
