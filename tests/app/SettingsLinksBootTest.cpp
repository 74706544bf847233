// The settings window's two agreement links in the game booted through the composition root: without
// a window each address is handed on as one console line naming it.
#include "MapBootFixture.h"
#include "engine/core/Console.h"
#include "engine/ui/Button.h"
#include "ui/map/LevelLoader.h"
#include "ui/windows/UISettingsDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <string>

namespace game::app::test {
namespace {

// Boots the game, then opens the settings dialog once per agreement link, clicks that link and
// waits for the console line naming its address. Settings() looks the dialog up afresh at each
// call and is null while none is open, so the test polls it both for the opening and for the
// closing.
struct SettingsLinksBoot : MapBootFixture {
    SettingsLinksBoot() { windowUnderTest = ui::WindowUIConfig::UI_SettingsDialog; }
    static ui::UISettingsDialogLogic* Settings() {
        return OpenLogic<ui::UISettingsDialogLogic>(ui::WindowUIConfig::UI_SettingsDialog);
    }
};

TEST_F(SettingsLinksBoot, TheTermsAndThePrivacyPolicyEachPrintTheirAddress) {
    SeedRecords(3);
    Boot();
    ASSERT_TRUE(StepUntil([] { return ui::LevelLoader::Current() != nullptr; })) << "no map";
    struct Link {
        engine::Handle<engine::Button> ui::UISettingsDialogLogic::*button;
        const char* line;
    };
    for (const Link& link : {Link{&ui::UISettingsDialogLogic::ServiceBtn,
                                  "[browser] open https://bubble-shooter.example/terms-of-service.html"},
                             Link{&ui::UISettingsDialogLogic::PrivacyBtn,
                                  "[browser] open https://bubble-shooter.example/privacy-policy.html"}}) {
        SCOPED_TRACE(link.line);
        ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_SettingsDialog);
        ASSERT_TRUE(StepUntil([] { return Settings() != nullptr && !ui::WindowUIManager::Instance().isLock; }));
        // Cleared after the dialog is up, so a match below can only come from this click and not
        // from the pass before.
        console.Clear();
        (Settings()->*link.button)->Click();
        EXPECT_TRUE(StepUntil([&] { return console.Contains(link.line); }));
        ui::WindowUIManager::Instance().CloseWindow(ui::WindowUIConfig::UI_SettingsDialog);
        // The old dialog must be gone first, or the next pass could take it for the newly opened
        // one.
        StepUntil([] { return Settings() == nullptr; });
    }
}

} // namespace
} // namespace game::app::test
