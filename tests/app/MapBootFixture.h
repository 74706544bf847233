// A game booted through the composition root onto the level map, for a player whose saved records
// hold a number of won levels: the fixture the map's boot tests share.
#pragma once

#include "app/GameRoot.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/levels/LevelMeta.h"
#include "game/foundation/levels/SavesArchive.h"
#include "runtime/archives/Archives.h"
#include "runtime/core/StartupRegistry.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace game::app::test {

struct MapBootFixture : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    std::unique_ptr<engine::Engine> owned;
    runtime::StartupRegistry registry;
    /// The window under test: the scripted answers leave it to the test.
    std::string windowUnderTest;

    void TearDown() override {
        if (owned) {
            GameRoot::Shutdown(*owned);
        }
        owned.reset();
        engine::ResetRegistry::ResetAll();
    }

    /// The logic of the open window `name`, or nullptr while it is not open.
    template <typename Logic>
    static Logic* OpenLogic(const std::string& name) {
        auto* manager = ui::WindowUIManager::Existing();
        if (manager == nullptr) {
            return nullptr;
        }
        const auto it = manager->windows.find(name);
        return it != manager->windows.end() && it->second ? it->second->GetComponent<Logic>() : nullptr;
    }

    /// The first `count` levels won: the records as that player's data folder holds them.
    void SeedRecords(int count) {
        engine::Engine seeding;
        SavesArchive::TriggerDelegate();
        auto task = runtime::Archives::GetArchiveAsync<runtime::IObjectArchive<SavesArchive>>("levelRecord");
        ASSERT_TRUE(seeding.MainQueue().DrainUntil([&] { return task.IsDone(); }));
        auto archive = task.Result();
        ASSERT_NE(archive, nullptr);
        SavesArchive records;
        for (int i = 0; i < count; ++i) {
            records.Add(LevelMeta(3, 1000, 1'700'000'000'000 + i, 30));
        }
        archive->SetValue(std::move(records));
        auto saved = archive->Save();
        ASSERT_TRUE(seeding.MainQueue().DrainUntil([&] { return saved.IsDone(); }));
        ASSERT_TRUE(saved.Result());
        runtime::Archives::ResetForTests();
    }

    /// Boots the game as an install that accepted the privacy window before.
    void Boot() {
        engine::ResetRegistry::ResetAll();
        owned = std::make_unique<engine::Engine>();
        GameRoot::Boot(*owned, registry);
        engine::PlayerPrefs::SetInt("Privacy", 1);
        owned->Boot("Splash");
    }

    /// Answers the other windows on the way as a player who pays nothing: offers declined, free
    /// rewards such as the weekly sign-in taken.
    void DeclineOthers() const {
        auto* manager = ui::WindowUIManager::Existing();
        if (manager == nullptr || manager->isLock) {
            return;
        }
        for (const std::string& name : manager->OpenWindowsTopmostFirst()) {
            if (name == windowUnderTest) {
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
};

} // namespace game::app::test
