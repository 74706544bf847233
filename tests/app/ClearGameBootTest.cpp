// The all-levels-cleared window in the game booted through the composition root, for a player whose
// saved progress stands at the shipped catalogue's last level: the start-up lands on the map, which
// congratulates once, and the analytics call reaches the SDK call log.
#include "MapBootFixture.h"
#include "app/GameRoot.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/SdkCallLog.h"
#include "engine/ui/Button.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/levels/LevelMeta.h"
#include "game/foundation/levels/SavesArchive.h"
#include "runtime/archives/Archives.h"
#include "runtime/core/StartupRegistry.h"
#include "ui/windows/UIGuideDialogs.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace game::app::test {
namespace {

// Serves twice: as the number of records seeded for the finished player and as the level_id
// expected in the analytics call. It has to follow the shipped catalogue when that grows.
constexpr int ShippedLevels = 240;

// The window is named in the constructor, which the test framework runs before SetUp, so the value
// is in place by the time the base fixture sets itself up.
struct ClearGameBoot : MapBootFixture {
    ClearGameBoot() { windowUnderTest = ui::WindowUIConfig::UI_ClearGameDialog; }
    // Polled from the first step of the start-up, when there may be no window manager yet. Asking
    // for the existing one and treating null as "not shown" keeps the poll from depending on it.
    static bool Shown() {
        auto* manager = ui::WindowUIManager::Existing();
        return manager != nullptr && manager->IsShow(ui::WindowUIConfig::UI_ClearGameDialog);
    }
};

TEST_F(ClearGameBoot, AFinishedPlayerIsCongratulatedOnTheMapAndTheCallIsLogged) {
    SeedRecords(ShippedLevels);
    Boot();

    const bool shown = StepUntil(Shown);
    // The result is kept and the console printed first, because the ASSERT below leaves the test
    // at once and the log would be lost.
    if (!shown) {
        for (const auto& line : console.Lines()) {
            std::fprintf(stderr, "%s\n", line.text.c_str());
        }
    }
    ASSERT_TRUE(shown) << "no congratulation on the map";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ID_LEVEL_CLEAR", 0), 1);
    auto* logic = ui::WindowUIManager::Instance()
                      .windows.at(ui::WindowUIConfig::UI_ClearGameDialog)
                      ->GetComponent<ui::UIClearGameDialogLogic>();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(logic->closeButton);
    // Closes the window through its own button, so the button's wiring is tested along with the
    // window.
    logic->closeButton->Click();
    EXPECT_TRUE(StepUntil([] { return !Shown(); }));

    // Waits until the call log is idle before its file is read; an entry still on its way to the
    // file would otherwise be missed.
    engine::SdkCallLog::WaitIdle();
    int congratulations = 0;
    for (const auto& line : engine::SdkCallLog::ReadLines(engine::SdkCallLog::CurrentFile())) {
        // The empty defaults let entries that lack one of these fields be skipped like calls of
        // another name.
        if (line.value("sdk", "") != "analytics" || line.value("name", "") != "dialog_complete_all_pv") {
            continue;
        }
        ++congratulations;
        const auto& params = line.at("params");
        // The parameters are a list of name and value pairs. Searching for the pair ["level_id",
        // 240] leaves their order and any further parameters open.
        EXPECT_NE(std::find(params.begin(), params.end(), nlohmann::ordered_json::array({"level_id", ShippedLevels})),
                  params.end())
            << line.dump();
    }
    EXPECT_EQ(congratulations, 1) << "dialog_complete_all_pv once in the SDK call log";
}

} // namespace
} // namespace game::app::test
