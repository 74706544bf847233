/*
 * Checks how an address or a packaged page name ends up in the web view or the system browser. A
 * remote address is loaded directly, while a packaged page is first copied with its companion
 * files into the data folder and loaded from there. The tests read the view's recorded addresses,
 * the file system's log and the console. The view is shared through WebUtil's static functions, so
 * the fixture closes it after each test.
 */
#include "runtime/services/WebUtil.h"

#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/SystemBrowser.h"
#include "runtime/FrameworkFixture.h"
#include "runtime/core/FrameworkHostUtil.h"
#include "runtime/core/K.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Kelvra::WebUtil;

namespace {
engine::Bytes B(std::string_view text) { return engine::Bytes(text.begin(), text.end()); }
} // namespace

/// The framework host on an engine whose files live in memory: the packaged pages under "/apk/assets",
/// the persistent data folder at "/my data".
struct WebUtilTest : FrameworkTest {
    // Declared before the override that refers to it. Members are destroyed in reverse order, so
    // the override ends while this file system still exists.
    engine::FaultyFileSystem files;
    engine::ScopedFileSystemOverride useFiles{files};

    WebUtilTest() {
        EXPECT_TRUE(files.Inner().CreateDirectories("/apk/assets"));
        EXPECT_TRUE(files.Inner().CreateDirectories("/my data"));
        engine::Application::SetPersistentDataPath("/my data");
        engine::Application::SetStreamingAssetsPath("/apk/assets");
        engine::Application::SetScreen(1080, 1922, 480);
        engine::SystemBrowser::Clear();
        Kelvra::K::Reset(Kelvra::KTypeTable());
        Kelvra::FrameworkHostUtil::Install();
    }
    ~WebUtilTest() override {
        WebUtil::Close();
        // A handler set by a test refers to that test's locals, so it must not stay in place for
        // the next one.
        engine::WebRequest::SetHandler(nullptr);
        engine::SystemBrowser::Clear();
    }

    void Package(const std::string& name, std::string_view content) {
        // Writes through the inner file system, so these set-up files do not show up among the
        // placed files that PlacedInOrder reads from the outer log.
        EXPECT_TRUE(files.Inner().WriteAll("/apk/assets/" + name, B(content)));
    }
    /// Positions of the renames that put each file in place, in the order the files were written.
    std::vector<std::string> PlacedInOrder() {
        std::vector<std::string> placed;
        for (const auto& line : files.Log()) {
            if (line.starts_with("rename ")) {
                // Keeps what follows the last slash: a line ending in "/my data/privacy.js" gives
                // "privacy.js".
                placed.push_back(line.substr(line.rfind('/') + 1));
            }
        }
        return placed;
    }
};

TEST_F(WebUtilTest, ARemoteAddressIsShownWithItsSpacesEscaped) {
    WebUtil::OpenUrl("https://example.test/privacy policy v2.html", WebUtil::OpenMode::Inner);
    auto* view = WebUtil::WebView();
    ASSERT_NE(view, nullptr) << "the view exists when OpenUrl returns";
    EXPECT_EQ(view->LoadedUrls(), std::vector<std::string>{"https://example.test/privacy%20policy%20v2.html"});
    EXPECT_EQ(view->CurrentMargins(), (engine::WebViewObject::Margins{0, 0, 0, 480, false}));
    EXPECT_TRUE(view->GetVisibility());
    EXPECT_FALSE(view->IsTransparent());
    EXPECT_TRUE(view->IsZoomAllowed());
    EXPECT_EQ(view->UserAgent(), engine::WebViewObject::DefaultUserAgent);
    EXPECT_TRUE(WebUtil::WebViewIsDisplaying());
}

TEST_F(WebUtilTest, ASecondAddressReusesTheViewAndSetsItUpAgain) {
    WebUtil::OpenUrl("https://example.test/a", WebUtil::OpenMode::Inner);
    auto* first = WebUtil::WebView();
    // Spoils the margins on purpose. Finding the standard ones again below proves that the second
    // OpenUrl set the view up afresh instead of leaving it as it was.
    first->SetMargins(1, 2, 3, 4, true);
    WebUtil::OpenUrl("https://example.test/b", WebUtil::OpenMode::Inner);
    EXPECT_EQ(WebUtil::WebView(), first);
    // The same view object, initialized a second time.
    EXPECT_EQ(first->InitCount(), 2);
    EXPECT_EQ(first->CurrentMargins(), (engine::WebViewObject::Margins{0, 0, 0, 480, false}));
    EXPECT_EQ(first->LoadedUrls(), (std::vector<std::string>{"https://example.test/a", "https://example.test/b"}));
}

TEST_F(WebUtilTest, PageEventsAreLoggedAndALoadedPageReportsItsUserAgent) {
    WebUtil::OpenUrl("https://example.test/terms", WebUtil::OpenMode::Inner);
    auto* view = WebUtil::WebView();
    // The started and loaded events are logged only after the main queue has run.
    Drain();
    EXPECT_TRUE(console.Contains(engine::LogType::Log, "CallOnStarted[https://example.test/terms]"));
    EXPECT_TRUE(console.Contains(engine::LogType::Log, "CallOnLoaded[https://example.test/terms]"));
    // The loaded page triggers the user-agent script, and its answer comes back through the page's
    // own channel as the CallFromJS line below.
    EXPECT_EQ(view->Scripts(), std::vector<std::string>{std::string(WebUtil::UserAgentScript)});
    EXPECT_TRUE(console.Contains(engine::LogType::Log,
                                 "CallFromJS[ua=" + std::string(engine::WebViewObject::DefaultUserAgent) + "]"));
    view->RaiseError("boom");
    view->RaiseHooked("app://close");
    EXPECT_TRUE(console.Contains(engine::LogType::Log, "CallOnError[boom]"));
    EXPECT_TRUE(console.Contains(engine::LogType::Log, "CallOnHooked[app://close]"));
}

TEST_F(WebUtilTest, APackagedPageIsCopiedWithItsCompanionsAndShownFromTheCopy) {
    Package("privacy.html", "<html>policy</html>");
    Package("privacy.js", "var x;");
    Package("privacy.jpg", "JPEG");
    WebUtil::OpenUrl("privacy.html", WebUtil::OpenMode::Inner);
    // The page's name gives its companions: "privacy.html" brings "privacy.jpg" and "privacy.js".
    // The page itself is placed last, so it is never in the data folder without the files it goes
    // with.
    EXPECT_EQ(PlacedInOrder(), (std::vector<std::string>{"privacy.jpg", "privacy.js", "privacy.html"}));
    EXPECT_EQ(files.Inner().ReadAll("/my data/privacy.js"), B("var x;"));
    EXPECT_EQ(files.Inner().ReadAll("/my data/privacy.html"), B("<html>policy</html>"));
    // The folder keeps its space on disk, "/my data", but in the address it becomes "%20".
    EXPECT_EQ(WebUtil::WebView()->LoadedUrls(), std::vector<std::string>{"file:///my%20data/privacy.html"});
    Drain();
    EXPECT_TRUE(console.Contains(engine::LogType::Log, "CallOnLoaded[file:///my%20data/privacy.html]"));
}

TEST_F(WebUtilTest, AMissingCompanionEndsThePageBeforeItIsShown) {
    // The script is left out. The picture comes earlier in the order and is present, so the copy
    // stops at the second file and never gets to the page.
    Package("privacy.html", "<html/>");
    Package("privacy.jpg", "JPEG");
    WebUtil::OpenUrl("privacy.html", WebUtil::OpenMode::Inner);
    EXPECT_TRUE(WebUtil::WebView()->LoadedUrls().empty());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "/apk/assets/privacy.js"));
    EXPECT_FALSE(files.Inner().Exists("/my data/privacy.html"));
}

TEST_F(WebUtilTest, APageNameThatLeavesItsFolderIsRefused) {
    Package("privacy.html", "<html/>");
    // Taken from the data folder, this name leads back to "/apk/assets/privacy.html", outside that
    // folder. It is refused before any file is placed.
    WebUtil::OpenUrl("../apk/assets/privacy.html", WebUtil::OpenMode::Inner);
    EXPECT_TRUE(WebUtil::WebView()->LoadedUrls().empty());
    EXPECT_TRUE(PlacedInOrder().empty());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "refused"));
}

TEST_F(WebUtilTest, CompanionsInsideThePackageAreFetchedOverTheFrames) {
    // With the assets inside the package archive, the files are asked for as web requests instead
    // of being read from the file system.
    engine::Application::SetStreamingAssetsPath("jar:file:///base.apk!/assets");
    const std::map<std::string, std::string> packaged{{"jar:file:///base.apk!/assets/terms.jpg", "JPEG"},
                                                      {"jar:file:///base.apk!/assets/terms.js", "js"},
                                                      {"jar:file:///base.apk!/assets/terms.html", "<html/>"}};
    std::vector<std::string> asked;
    // Records each address in the order asked, and answers nullopt for one that is not packaged,
    // which stands for a failed download.
    engine::WebRequest::SetHandler([&](std::string_view url) -> std::optional<engine::Bytes> {
        asked.emplace_back(url);
        auto it = packaged.find(std::string(url));
        return it == packaged.end() ? std::nullopt : std::optional(B(it->second));
    });
    WebUtil::OpenUrl("terms.html", WebUtil::OpenMode::Inner);
    EXPECT_TRUE(WebUtil::WebView()->LoadedUrls().empty()) << "waits for the first download";
    // The downloads take several frames. The limit of ten makes a page that never loads fail the
    // checks below instead of looping forever.
    for (int frame = 0; frame < 10 && WebUtil::WebView()->LoadedUrls().empty(); ++frame) {
        engine.Step();
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"jar:file:///base.apk!/assets/terms.jpg",
                                               "jar:file:///base.apk!/assets/terms.js",
                                               "jar:file:///base.apk!/assets/terms.html"}));
    EXPECT_EQ(WebUtil::WebView()->LoadedUrls(), std::vector<std::string>{"file:///my%20data/terms.html"});
    EXPECT_EQ(files.Inner().ReadAll("/my data/terms.jpg"), B("JPEG"));
}

TEST_F(WebUtilTest, OuterOpensTheBrowserAndAnotherModeDoesNothing) {
    WebUtil::OpenUrl("https://example.test/a b", WebUtil::OpenMode::Outer);
    // The value 7 matches neither mode, so no view is created and the browser's list holds just
    // the first address.
    WebUtil::OpenUrl("https://example.test/c", static_cast<WebUtil::OpenMode>(7));
    // The browser gets the address as it was given, with its space, unlike the web view, which
    // gets "%20".
    EXPECT_EQ(engine::SystemBrowser::OpenedUrls(), std::vector<std::string>{"https://example.test/a b"});
    EXPECT_FALSE(WebUtil::WebViewIsDisplaying());
}

TEST_F(WebUtilTest, CloseDestroysTheViewAtTheEndOfTheFrame) {
    WebUtil::OpenUrl("https://example.test/a", WebUtil::OpenMode::Inner);
    // A handle turns false once its object is destroyed, so it can still be asked after the step,
    // when a plain pointer would dangle.
    engine::Handle<engine::WebViewObject> first(WebUtil::WebView());
    WebUtil::Close();
    EXPECT_FALSE(WebUtil::WebViewIsDisplaying());
    EXPECT_TRUE(first) << "destroyed at the end of the frame, not inside Close";
    engine.Step();
    EXPECT_FALSE(first);

    // With no view left, setting margins only logs a warning.
    WebUtil::SetMargins(1, 1, 1, 1, false);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "no web view"));
    WebUtil::OpenUrl("https://example.test/b", WebUtil::OpenMode::Inner);
    ASSERT_NE(WebUtil::WebView(), nullptr);
    // Opening after Close builds a new view, and its list of addresses starts empty, so only the
    // new one is in it.
    EXPECT_NE(WebUtil::WebView()->InstanceId(), first.Id());
    EXPECT_EQ(WebUtil::WebView()->LoadedUrls(), std::vector<std::string>{"https://example.test/b"});
}
