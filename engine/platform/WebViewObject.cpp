/*
 * Records what the view is asked to do and answers through the callbacks given to Init. A page
 * load reports on a later drain of the main queue, while a matching script answers inside
 * EvaluateJS itself. Both end in the Raise methods, which share one helper that skips a callback
 * left unset.
 */
#include "engine/platform/WebViewObject.h"

#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/platform/SystemBrowser.h"
#include "engine/scene/Object.h"

#include <regex>

namespace engine {

namespace {

void Call(const WebViewObject::Callback& callback, std::string_view text) {
    if (callback) {
        callback(text);
    }
}

/// A file:// address names a local file; its spaces travel as %20.
std::string LocalPath(std::string_view url) {
    std::string_view rest = url.substr(7);
    std::string path;
    for (std::size_t at = rest.find("%20"); at != std::string_view::npos; at = rest.find("%20")) {
        path.append(rest.substr(0, at)).push_back(' ');
        rest.remove_prefix(at + 3);
    }
    path.append(rest);
    return path;
}

} // namespace

void WebViewObject::Init(Callbacks callbacks, bool transparent, bool zoom, std::string userAgent) {
    m_callbacks = std::move(callbacks);
    m_transparent = transparent;
    m_zoom = zoom;
    // An empty agent restores the default, even when an earlier Init had set another one.
    m_userAgent = userAgent.empty() ? std::string(DefaultUserAgent) : std::move(userAgent);
    ++m_initCount;
}

void WebViewObject::SetMargins(int left, int top, int right, int bottom, bool relative) {
    m_margins = {left, top, right, bottom, relative};
}

void WebViewObject::LoadURL(std::string url) {
    m_urls.push_back(url);
    // The stand-in draws no page: a page from the web is shown where the desktop can show it.
    if (url.starts_with("https://") || url.starts_with("http://")) {
        SystemBrowser::Show(url);
    }
    // Without an engine there is no queue to post to, so the address is recorded but no callback
    // follows.
    if (!Engine::HasCurrent()) {
        return;
    }
    // The posted task can outlive the view, so it holds a handle and checks it before raising
    // anything.
    Handle<WebViewObject> self(this);
    Engine::Current().MainQueue().Post([self, url = std::move(url)] {
        if (!self.IsAlive()) {
            return;
        }
        self->RaiseStarted(url);
        // Only a missing local file gives an error; a web address is reported as loaded without
        // being fetched.
        if (url.starts_with("file://") && !FileSystem::Default().Exists(LocalPath(url))) {
            self->RaiseError("net::ERR_FILE_NOT_FOUND " + url);
            return;
        }
        self->RaiseLoaded(url);
    });
}

void WebViewObject::EvaluateJS(std::string script) {
    m_scripts.push_back(script);
    // The quoted text cannot itself contain an apostrophe. With the agent "X", bridge.call('ua:' +
    // navigator.userAgent) sends "ua:X"; other scripts are only recorded.
    static const std::regex bridgeCall(R"(^\s*bridge\.call\(\s*'([^']*)'\s*\+\s*navigator\.userAgent\s*\)\s*;?\s*$)");
    std::smatch match;
    if (std::regex_match(script, match, bridgeCall)) {
        RaiseFromScript(match[1].str() + m_userAgent);
    }
}

void WebViewObject::RaiseFromScript(std::string_view message) { Call(m_callbacks.fromScript, message); }
void WebViewObject::RaiseError(std::string_view message) { Call(m_callbacks.error, message); }
void WebViewObject::RaiseLoaded(std::string_view url) { Call(m_callbacks.loaded, url); }
void WebViewObject::RaiseStarted(std::string_view url) { Call(m_callbacks.started, url); }
void WebViewObject::RaiseHooked(std::string_view url) { Call(m_callbacks.hooked, url); }

} // namespace engine
