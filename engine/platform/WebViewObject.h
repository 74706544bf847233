#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The in-app web view placed over the game. This stand-in renders nothing: it keeps what it was asked
/// (settings, margins, visibility, addresses, scripts) for inspection, and plays a page load back on
/// the next drain of the main queue: "started", then "loaded", or "error" for a local file that does
/// not exist. Scripts of the form `bridge.call('<text>' + navigator.userAgent)` send back <text> followed
/// by the user agent through the script bridge; tests can raise every callback by hand.
class WebViewObject final : public Behaviour {
public:
    using Callback = std::function<void(std::string_view)>;

    struct Callbacks {
        Callback fromScript; ///< a message the page sent through the script bridge
        Callback error;
        Callback loaded;
        Callback started;
        Callback hooked; ///< an address the page tried to open that the view caught
    };
    struct Margins {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool relative = false;
        bool operator==(const Margins&) const = default;
    };

    static constexpr std::string_view DefaultUserAgent = "BubbleWebView/1.0 (Linux; Android 13; Mobile)";

    void Init(Callbacks callbacks, bool transparent, bool zoom, std::string userAgent);
    void SetMargins(int left, int top, int right, int bottom, bool relative);
    void SetVisibility(bool visible) noexcept { m_visible = visible; }
    void LoadURL(std::string url);
    void EvaluateJS(std::string script);

    bool GetVisibility() const noexcept { return m_visible; }
    int InitCount() const noexcept { return m_initCount; }
    bool IsTransparent() const noexcept { return m_transparent; }
    bool IsZoomAllowed() const noexcept { return m_zoom; }
    /// The user agent in use ("" at Init means the default).
    const std::string& UserAgent() const noexcept { return m_userAgent; }
    const Margins& CurrentMargins() const noexcept { return m_margins; }
    const std::vector<std::string>& LoadedUrls() const noexcept { return m_urls; }
    const std::vector<std::string>& Scripts() const noexcept { return m_scripts; }

    void RaiseFromScript(std::string_view message);
    void RaiseError(std::string_view message);
    void RaiseLoaded(std::string_view url);
    void RaiseStarted(std::string_view url);
    void RaiseHooked(std::string_view url);

private:
    Callbacks m_callbacks;
    bool m_transparent = false;
    bool m_zoom = false;
    bool m_visible = false;
    int m_initCount = 0;
    std::string m_userAgent{DefaultUserAgent};
    Margins m_margins;
    std::vector<std::string> m_urls;
    std::vector<std::string> m_scripts;
};

} // namespace engine
