// The daily tasks in the game booted through the composition root, for a player whose records hold
// the first seven levels won: back on the map the tasks unlock, the task window opens once by itself
// and closes by its close button, the banner slides in, and the record and its report are stored.
#include "MapBootFixture.h"
#include "app/GameRoot.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/SdkCallLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/levels/LevelMeta.h"
#include "game/foundation/levels/SavesArchive.h"
#include "progression/tasks/TaskBanner.h"
#include "progression/tasks/TaskGuideActions.h"
#include "progression/tasks/TaskSystemManager.h"
#include "progression/tasks/UITaskDialogLogic.h"
#include "runtime/archives/Archives.h"
#include "runtime/core/StartupRegistry.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace game::app::test {
namespace {

struct DailyTaskBoot : MapBootFixture {
    DailyTaskBoot() { windowUnderTest = ui::WindowUIConfig::UI_TaskDialog; }
    static progression::UITaskDialogLogic* Dialog() {
        return OpenLogic<progression::UITaskDialogLogic>(ui::WindowUIConfig::UI_TaskDialog);
    }
};

TEST_F(DailyTaskBoot, TheTasksUnlockOnTheMapWithTheirWindowOnceAndTheRecordIsStored) {
    SeedRecords(7);
    Boot();

    const bool shown = StepUntil([] { return Dialog() != nullptr; });
    if (!shown) {
        for (const auto& line : console.Lines()) {
            std::fprintf(stderr, "%s\n", line.text.c_str());
        }
    }
    ASSERT_TRUE(shown) << "no task window on the map";
    progression::TaskBanner* banner = progression::TaskBanner::Ins->Get();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->gameObject()->activeSelf()) << "the banner waits for the window";
    Dialog()->closeBtn->Click();
    EXPECT_TRUE(StepUntil([] { return Dialog() == nullptr; }));
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_TRUE(banner->TaskNormal->activeSelf());
    EXPECT_TRUE(StepUntil([] { return engine::ThreadPool::Shared().Idle(); }));

    engine::Engine& engine = *owned;
    const auto today = engine.Zone().ToLocalMs(engine.Wall().UtcNowMs()) / 86'400'000;
    std::ifstream file(dataDir.Path() / "ObjectFiles" / "taskuserdata.json");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(),
              "{\"currentDay\":" + std::to_string(today) +
                  ",\"rank\":1,\"taskType\":0,\"indexTask\":0,\"count\":0,\"isUnLock\":true,\"isTaskFinish\":false}");
    // Later returns to the map show the window no more.
    EXPECT_FALSE(progression::TaskUnLockAction::isUnLock);

    engine::SdkCallLog::WaitIdle();
    int views = 0;
    for (const auto& line : engine::SdkCallLog::ReadLines(engine::SdkCallLog::CurrentFile())) {
        views += line.value("sdk", "") == "analytics" && line.value("name", "") == "daily_task_pv" ? 1 : 0;
    }
    EXPECT_EQ(views, 1) << "the unlock's report";
    int opened = 0;
    for (const auto& line : console.Lines()) {
        opened += line.text == "[WindowUIManager] opened UI-TaskDialog" ? 1 : 0;
    }
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace game::app::test
