// The settings window's Terms of Service in the booted game with a real window open: the window hands
// the address to the desktop's opener, and says once, naming the address, when there is none to run.
// Needs a display (run under xvfb-run); skipped without one.
#include "MapBootFixture.h"
#include "engine/core/Application.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/SdlWindow.h"
#include "ui/map/LevelLoader.h"
#include "ui/windows/UISettingsDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::app::test {
namespace {

/// PATH for one case, put back at its end.
struct ScopedPath {
    // Keeps PATH's old value as an optional, so a PATH that was unset stays distinct from one set
    // to an empty string. The text is copied before setenv, which may invalidate the pointer
    // getenv returned.
    explicit ScopedPath(const std::string& folders) {
        if (const char* old = std::getenv("PATH")) {
            saved = old;
        }
        setenv("PATH", folders.c_str(), 1);
    }
    // Runs also when a failed ASSERT returns from the test body early, so later tests don't
    // inherit the narrowed PATH.
    ~ScopedPath() {
        if (saved) {
            setenv("PATH", saved->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;
    std::optional<std::string> saved;
};

struct WindowLinks : MapBootFixture {
    std::unique_ptr<engine::sdl::FontChain> fonts;
    std::unique_ptr<engine::sdl::SdlWindow> window;

    WindowLinks() { windowUnderTest = ui::WindowUIConfig::UI_SettingsDialog; }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
    }
    void TearDown() override {
        // The window was built on *fonts, so it goes before them, and both go before the base
        // fixture is torn down.
        window.reset();
        fonts.reset();
        MapBootFixture::TearDown();
    }
    static ui::UISettingsDialogLogic* Settings() {
        return OpenLogic<ui::UISettingsDialogLogic>(ui::WindowUIConfig::UI_SettingsDialog);
    }
};

TEST_F(WindowLinks, TheTermsWithNoOpenerToRunSayOnceThatTheirAddressCannotOpen) {
    SeedRecords(3);
    Boot();
    ASSERT_TRUE(StepUntil([] { return ui::LevelLoader::Current() != nullptr; })) << "no map";
    fonts = std::make_unique<engine::sdl::FontChain>();
    window = std::make_unique<engine::sdl::SdlWindow>("links", engine::Application::screenWidth(),
                                                      engine::Application::screenHeight(), 0.25f, *fonts);
    const std::filesystem::path folder = dataDir.Path() / "bin";
    const std::string cannot =
        "[browser] cannot open https://bubble-shooter.example/terms-of-service.html: no xdg-open on PATH";
    struct Case {
        const char* name;
        std::optional<std::filesystem::perms> opener; ///< an xdg-open in the folder on PATH, with these rights
        // The exact "[browser]" lines expected after one click; empty means silence.
        std::vector<std::string> said;
    };
    // The second case has the file but no execute right, so finding the name alone is not enough:
    // the message must match that of a missing opener.
    for (const Case& c : {Case{"no opener", std::nullopt, {cannot}},
                          Case{"an opener that cannot run", std::filesystem::perms::owner_read, {cannot}},
                          Case{"an opener", std::filesystem::perms::owner_all, {}}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder. The read-only xdg-open of the second case could
        // otherwise refuse the third case's write.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (c.opener) {
            // The temporary stream closes at the end of this statement, so the script is fully
            // written before its rights are replaced.
            std::ofstream(folder / "xdg-open") << "#!/bin/sh\nexit 0\n";
            std::filesystem::permissions(folder / "xdg-open", *c.opener);
        }
        // PATH holds this folder alone, which hides any xdg-open installed on the machine. The
        // script still runs, as it names /bin/sh by its full path.
        ScopedPath path(folder.string());
        ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_SettingsDialog);
        ASSERT_TRUE(StepUntil([] { return Settings() != nullptr && !ui::WindowUIManager::Instance().isLock; }));
        // Cleared after the dialog has opened, so only lines logged from the click onwards are
        // counted.
        console.Clear();
        Settings()->ServiceBtn->Click();
        int frames = 0;
        // The predicate turns true on its 31st call, leaving frames in which a repeated message
        // would show up.
        StepUntil([&] { return ++frames > 30; });
        std::vector<std::string> said;
        for (const engine::ConsoleLine& line : console.Lines()) {
            if (line.text.starts_with("[browser]")) {
                said.push_back(line.text);
            }
        }
        // Comparing whole vectors checks the count as well as the text: a message logged twice
        // fails.
        EXPECT_EQ(said, c.said);
        ui::WindowUIManager::Instance().CloseWindow(ui::WindowUIConfig::UI_SettingsDialog);
        // Waits for the old dialog to go, so the next case's wait doesn't take it for the newly
        // opened one.
        StepUntil([] { return Settings() == nullptr; });
    }
}

} // namespace
} // namespace game::app::test
