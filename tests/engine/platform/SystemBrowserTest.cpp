// The system browser stand-in shows what it is handed: one console line headless, the installed
// display (a window's desktop browser) otherwise; the in-app web view's pages from the web too.
#include "engine/platform/SystemBrowser.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/platform/WebViewObject.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SystemBrowserTest : ::testing::Test {
    // The display and the record of opened addresses are reached through static calls, so they
    // would outlive one test; the first test counts on having no display and the last on an empty
    // record.
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
    static std::vector<std::string> Lines(const engine::ConsoleCapture& console) {
        std::vector<std::string> lines;
        for (const engine::ConsoleLine& line : console.Lines()) {
            lines.push_back(line.text);
        }
        return lines;
    }
};

TEST_F(SystemBrowserTest, HeadlessEachAddressIsOneLineNamingIt) {
    engine::ConsoleCapture console;
    engine::SystemBrowser::OpenURL("https://bubble-shooter.example/terms-of-service.html");
    EXPECT_EQ(Lines(console),
              std::vector<std::string>{"[browser] open https://bubble-shooter.example/terms-of-service.html"});
    EXPECT_EQ(engine::SystemBrowser::OpenedUrls(),
              std::vector<std::string>{"https://bubble-shooter.example/terms-of-service.html"});
}

TEST_F(SystemBrowserTest, AnInstalledDisplayTakesTheAddressesUntilItIsRemoved) {
    std::vector<std::string> shown;
    // The display keeps a reference to the local list, so it must not be called once the test body
    // has returned. It uses emplace_back because a string is built from a string_view by an
    // explicit constructor, which push_back would refuse.
    engine::SystemBrowser::SetDisplay([&](std::string_view url) { shown.emplace_back(url); });
    engine::ConsoleCapture console;
    engine::SystemBrowser::OpenURL("https://example.test/a");
    EXPECT_EQ(shown, std::vector<std::string>{"https://example.test/a"});
    EXPECT_TRUE(Lines(console).empty());
    // An empty function removes the display, and the next address goes to the console again. The
    // capture spans both halves, so the single line found at the end also proves that the first
    // address never left one.
    engine::SystemBrowser::SetDisplay({});
    engine::SystemBrowser::OpenURL("https://example.test/b");
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(Lines(console), std::vector<std::string>{"[browser] open https://example.test/b"});
}

TEST_F(SystemBrowserTest, TheWebViewShowsItsPagesFromTheWebButNotItsLocalFiles) {
    engine::Engine engine;
    std::vector<std::string> shown;
    engine::SystemBrowser::SetDisplay([&](std::string_view url) { shown.emplace_back(url); });
    auto* view = engine::SceneObject::Create("WebViewObject")->AddComponent<engine::WebViewObject>();
    view->LoadURL("https://bubble-shooter.example/privacy-policy.html");
    view->LoadURL("http://127.0.0.1/page.html");
    view->LoadURL("file:///tmp/page.html");
    engine.Step();
    // The scheme decides, not the host: a loopback address over http still counts as a web page,
    // while the file address is left out.
    EXPECT_EQ(shown, (std::vector<std::string>{"https://bubble-shooter.example/privacy-policy.html",
                                               "http://127.0.0.1/page.html"}));
    EXPECT_TRUE(engine::SystemBrowser::OpenedUrls().empty()) << "the view's pages are not the browser's record";
}

} // namespace
