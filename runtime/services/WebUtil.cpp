/*
 * Opens a page in the system browser or in a web view inside the game. An inner page runs as a
 * coroutine that reuses or creates the one web view, then either loads an http address directly or
 * copies a packaged page with its companions to the persistent data folder and loads the copy. The
 * view's handle is shared by all of these functions, and a view being destroyed counts as none.
 */
#include "runtime/services/WebUtil.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/SystemBrowser.h"
#include "engine/scene/SceneObject.h"
#include "runtime/async/OrvanContext.h"
#include "runtime/core/FrameworkHostUtil.h"

#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <memory>

namespace Kelvra {

namespace fs = std::filesystem;

namespace {

engine::ProcessState<engine::Handle<engine::WebViewObject>> g_webView{"Kelvra::WebUtil::WebView"};

// Works from left to right and doesn't search inserted text again: "a b c" becomes "a%20b%20c".
// The searched text must not be empty, since it would match at 0 forever.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
        out.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    out.append(text);
    return out;
}

std::string EscapeSpaces(std::string_view url) { return ReplaceAll(url, " ", "%20"); }

/// A packaged page is named relative to its folder; a name that leaves the folder is refused, so the
/// copy can never write outside the persistent data folder.
bool IsPlainRelativeName(const std::string& name) {
    fs::path path(name);
    // The root name is tested apart from absoluteness because a Windows name such as "C:x" has a
    // drive yet is relative.
    if (name.empty() || path.is_absolute() || path.has_root_name()) {
        return false;
    }
    for (const auto& part : path) {
        // Compares whole path parts, so "a/../b" is refused while "a..b.html" passes.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

engine::WebViewObject::Callback ToConsole(const char* format) {
    // Only the pointer is captured, so the format must outlive the callback; the callers pass
    // string literals.
    return [format](std::string_view text) { engine::Console::Log(fmt::format(fmt::runtime(format), text)); };
}

void SetUp(engine::WebViewObject& view) {
    // The loaded callback can come after the view is gone, so it holds a handle it can test
    // instead of a bare pointer.
    engine::Handle<engine::WebViewObject> handle(&view);
    engine::WebViewObject::Callbacks callbacks;
    // What the page sends is untrusted text: it is only ever logged.
    callbacks.fromScript = ToConsole("CallFromJS[{0}]");
    callbacks.error = ToConsole("CallOnError[{0}]");
    callbacks.loaded = [handle](std::string_view url) {
        engine::Console::Log(fmt::format("CallOnLoaded[{0}]", url));
        if (handle.IsAlive()) {
            handle->EvaluateJS(std::string(WebUtil::UserAgentScript));
        }
    };
    callbacks.started = ToConsole("CallOnStarted[{0}]");
    callbacks.hooked = ToConsole("CallOnHooked[{0}]");
    view.Init(std::move(callbacks), false, true, "");
}

engine::Routine ShowPage(std::string url) {
    engine::WebViewObject* view = g_webView->Get();
    if (view == nullptr || view->IsDestroying()) {
        auto* object = engine::SceneObject::Create("WebViewObject");
        view = object->AddComponent<engine::WebViewObject>();
        g_webView = view;
    }
    SetUp(*view);
    // Leaves the bottom quarter of the screen uncovered: 480 pixels of a height of 1920.
    view->SetMargins(0, 0, 0, engine::Application::screenHeight() / 4, false);
    view->SetVisibility(true);
    if (url.starts_with("http")) {
        view->LoadURL(EscapeSpaces(url));
        co_return;
    }
    if (!IsPlainRelativeName(url)) {
        engine::Console::LogError("WebUtil: refused the page name " + url);
        co_return;
    }
    engine::FileSystem& files = engine::FileSystem::Default();
    // The page itself comes last, so it is loaded only after its companions are in place. For
    // "help.html" the order is help.jpg, help.js, help.html, and a failure at one of them ends the
    // routine.
    static constexpr std::array<const char*, 3> companions{".jpg", ".js", ".html"};
    for (const char* extension : companions) {
        std::string name = ReplaceAll(url, ".html", extension);
        std::string source = (engine::Application::streamingAssetsPath() / name).string();
        // Joining an absolute name would replace the folder instead of extending it, which is why
        // such names are refused above.
        fs::path destination = engine::Application::persistentDataPath() / name;
        engine::Bytes bytes;
        // A source with a URL scheme can't be opened as a plain file, so it is fetched by a
        // request.
        if (source.find("://") != std::string::npos) {
            auto request = engine::WebRequest::Get(source);
            // Other code runs during this wait and may close the view, so the view pointer from
            // above must not be used afterwards.
            co_yield request;
            if (!request->error.empty()) {
                engine::Console::LogError("WebUtil: cannot fetch " + source + ": " + request->error);
                co_return;
            }
            bytes = std::move(request->bytes);
        } else {
            auto read = files.ReadAll(source);
            if (!read) {
                engine::Console::LogError("WebUtil: cannot read " + source);
                co_return;
            }
            bytes = std::move(*read);
        }
        // A name with a folder, such as "help/index.html", needs that folder before the file can
        // be written.
        engine::FileResult written = files.CreateDirectories(destination.parent_path());
        if (written) {
            written = engine::WriteFileAtomic(destination, bytes, files);
        }
        if (!written) {
            engine::Console::LogError("WebUtil: cannot write " + destination.string() + ": " + written.error);
            co_return;
        }
        if (std::string_view(extension) == ".html") {
            // Closed while a companion was fetched: there is nothing left to show the page in.
            if (auto* current = g_webView->Get(); current != nullptr && !current->IsDestroying()) {
                current->LoadURL(EscapeSpaces("file://" + destination.string()));
            }
        }
    }
}

} // namespace

void WebUtil::OpenUrl(std::string url, OpenMode mode) {
    switch (mode) {
    case OpenMode::Outer: engine::SystemBrowser::OpenURL(url); return;
    case OpenMode::Inner:
        if (auto* host = FrameworkHostUtil::Instance()) {
            // The coroutine takes the address by value, so its text lasts across the waits after
            // this call has returned.
            host->StartCoroutine(ShowPage(std::move(url)));
        } else {
            runtime::IContext::OrvanContext::Instance().StartCoroutine(ShowPage(std::move(url)));
        }
        return;
    }
}

bool WebUtil::WebViewIsDisplaying() { return WebView() != nullptr; }

engine::WebViewObject* WebUtil::WebView() noexcept {
    engine::WebViewObject* view = g_webView->Get();
    // A view already being destroyed gives null, so callers don't touch it during its last
    // moments.
    return view != nullptr && !view->IsDestroying() ? view : nullptr;
}

void WebUtil::SetMargins(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, bool relative) {
    engine::WebViewObject* view = WebView();
    if (view == nullptr) {
        engine::Console::LogWarning("WebUtil: no web view to set the margins of");
        return;
    }
    view->SetMargins(left, top, right, bottom, relative);
}

void WebUtil::Close() {
    if (engine::WebViewObject* view = WebView()) {
        engine::Object::Destroy(view->gameObject());
    }
    // Dropped even when no live view was found, so the next inner page starts with a new one.
    g_webView->Reset();
}

} // namespace Kelvra
