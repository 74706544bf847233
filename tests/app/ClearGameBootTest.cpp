// The all-levels-cleared window in the game booted through the composition root, for a player whose
// saved progress stands at the shipped catalogue's last level: the start-up lands on the map, which
// congratulates once, and the analytics call reaches the SDK call log.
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

constexpr int ShippedLevels = 240;

struct ClearGameBoot : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    std::unique_ptr<engine::Engine> owned;
    runtime::StartupRegistry registry;

    void SetUp() override { engine::ResetRegistry::ResetAll(); }
    void TearDown() override {
        if (owned) {
            GameRoot::Shutdown(*owned);
        }
        owned.reset();
        engine::ResetRegistry::ResetAll();
    }
    /// Every shipped level played: the records as a finished player's data folder holds them.
    void SeedRecords() {
        engine::Engine seeding;
        SavesArchive::TriggerDelegate();
        auto task = runtime::Archives::GetArchiveAsync<runtime::IObjectArchive<SavesArchive>>("levelRecord");
        ASSERT_TRUE(seeding.MainQueue().DrainUntil([&] { return task.IsDone(); }));
        auto archive = task.Result();
        ASSERT_NE(archive, nullptr);
        SavesArchive records;
        for (int i = 0; i < ShippedLevels; ++i) {
            records.Add(LevelMeta(3, 1000, 1'700'000'000'000 + i, 30));
        }
        archive->SetValue(std::move(records));
        auto saved = archive->Save();
        ASSERT_TRUE(seeding.MainQueue().DrainUntil([&] { return saved.IsDone(); }));
        ASSERT_TRUE(saved.Result());
        runtime::Archives::ResetForTests();
    }
    /// Answers the other windows on the way (the map's earlier guides) as a player who pays nothing:
    /// offers declined, free rewards such as the weekly sign-in taken.
    static void DeclineOthers() {
        auto* manager = ui::WindowUIManager::Existing();
        if (manager == nullptr || manager->isLock) {
            return;
        }
        for (const std::string& name : manager->OpenWindowsTopmostFirst()) {
            if (name == ui::WindowUIConfig::UI_ClearGameDialog) {
                continue;
            }
            auto* logic = manager->windows.at(name)->GetComponent<LogicBase>();
            const LogicBase::Answer answer = logic != nullptr ? logic->PayingNothingAnswer() : LogicBase::Answer{};
            const bool tapped =
                answer.kind == LogicBase::AnswerKind::Decline || answer.kind == LogicBase::AnswerKind::TakeReward;
            if (tapped && answer.control != nullptr) {
                if (auto* button = answer.control->GetComponent<engine::Button>()) {
                    button->Click();
                }
            }
            return;
        }
    }
    /// Steps as the executable does until the predicate holds (at most a minute of frames).
    template <class Until>
    bool StepUntil(Until until) {
        for (int i = 0; i < 3600; ++i) {
            if (until()) {
                return true;
            }
            if (i % 30 == 29) {
                DeclineOthers();
            }
            engine::StepAlongsideWorkers(*owned, 1.0 / 60);
            std::this_thread::yield();
        }
        return until();
    }
    static bool Shown() {
        auto* manager = ui::WindowUIManager::Existing();
        return manager != nullptr && manager->IsShow(ui::WindowUIConfig::UI_ClearGameDialog);
    }
};

TEST_F(ClearGameBoot, AFinishedPlayerIsCongratulatedOnTheMapAndTheCallIsLogged) {
    SeedRecords();
    engine::ResetRegistry::ResetAll();
    owned = std::make_unique<engine::Engine>();
    GameRoot::Boot(*owned, registry);
    engine::PlayerPrefs::SetInt("Privacy", 1);
    owned->Boot("Splash");

    const bool shown = StepUntil(Shown);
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
    logic->closeButton->Click();
    EXPECT_TRUE(StepUntil([] { return !Shown(); }));

    engine::SdkCallLog::WaitIdle();
    int congratulations = 0;
    for (const auto& line : engine::SdkCallLog::ReadLines(engine::SdkCallLog::CurrentFile())) {
        if (line.value("sdk", "") != "analytics" || line.value("name", "") != "dialog_complete_all_pv") {
            continue;
        }
        ++congratulations;
        const auto& params = line.at("params");
        EXPECT_NE(std::find(params.begin(), params.end(), nlohmann::ordered_json::array({"level_id", ShippedLevels})),
                  params.end())
            << line.dump();
    }
    EXPECT_EQ(congratulations, 1) << "dialog_complete_all_pv once in the SDK call log";
}

} // namespace
} // namespace game::app::test
