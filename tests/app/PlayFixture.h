#pragma once

// The game as the start-up chain leaves it for a play, set up at once: the shipped settings, the
// hub, a catalogue given in code, the level records' archive and the game's scenes. Tests then
// open the play scene and let the scripted player play it on the manual clock.

#include "app/GameRoot.h"
#include "app/HeadlessPlayer.h"
#include "app/PlayScene.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "engine/tween/Tweens.h"
#include "game/effects/EffectsContext.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/FieldContext.h"
#include "game/field/motion/FallingSettings.h"
#include "game/field/rounds/RoundSingleDispatcher.h"
#include "game/foundation/board/BubbleData.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/Session.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/levels/SavesArchive.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/foundation/startup/Scenes.h"
#include "game/play/session/Session.h"
#include "runtime/archives/Archives.h"
#include "tutorials/inlevel/DragGuide.h"
#include "tutorials/inlevel/DragReflectionGuide.h"
#include "tutorials/inlevel/SwitchBubbleGuide.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace game::app::test {

using RecordArchive = runtime::IObjectArchive<SavesArchive>;

/// One cell of a layout in code: a plain colour.
inline BubbleData Cell(int colour) { return BubbleData{colour, 0, 0, 0, 0}; }

/// A level of rows given as colour numbers (0 = empty), odd rows of 10 seats padded with a 0.
inline Level MakeLevel(const std::vector<std::vector<int>>& rows, std::vector<int> bullets, int bulletCount,
                       int star3 = 90) {
    Level level;
    level.bulletCount = bulletCount;
    level.star1 = star3 / 3;
    level.star2 = star3 * 2 / 3;
    level.star3 = star3;
    level.bullets = std::move(bullets);
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < 11; ++column) {
            level.bubbles.push_back(Cell(column < row.size() ? row[column] : 0));
        }
    }
    return level;
}

struct PlayTest : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console;
    engine::Engine engine;
    std::ostringstream out;
    std::shared_ptr<RecordArchive> records;

    /// The process-wide state a play leaves behind, back to its start: the seams and dispatchers
    /// before the engine goes, as they point into it; the registered states also go before each test.
    static void ResetShared() {
        RoundSingleDispatcher::DetachAllDispatchers();
        FieldContext::Reset();
        EffectsContext::Reset();
        play::PlayServices::Get().Clear();
        Session::isIgnoreOneLine = false;
    }

    /// The first three levels' shot tutorials hold the shooter until a touch through their
    /// overlay; a test about the play itself goes without them, one about them keeps them.
    bool keepFirstShotGuides = false;

    static void SkipFirstShotGuides() {
        for (const auto& action : GuideManager::Instance().Actions(GuideTrigger::PLAY_LEVEL)) {
            if (dynamic_cast<tutorials::DragGuide*>(action.get()) != nullptr ||
                dynamic_cast<tutorials::DragReflectionGuide*>(action.get()) != nullptr ||
                dynamic_cast<tutorials::SwitchBubbleGuide*>(action.get()) != nullptr) {
                GuideManager::Instance().UnregisterGuideAction(GuideTrigger::PLAY_LEVEL, action);
            }
        }
    }

    void SetUp() override {
        ResetShared();
        GameRoot::Install(engine); // the seams, savers and scenes the game installs
        if (!keepFirstShotGuides) {
            SkipFirstShotGuides();
        }
        BubbleScreen::Configure(ScreenFacts{});
        LoadSettings();
        // The start-up's camera: interface objects' world positions are seen through it.
        GameManager::CreateMainCamera();
        GameManager::CreateHub();
        GameManager::GameData().Reset();
        HeadlessPlayer::SeedGame(1);
    }
    void TearDown() override {
        if (engine::Scene* scene = engine.Scenes().GetSceneByName(ScenesExtension::Name(Scenes::Playground))) {
            scene->DestroyAll();
        }
        Settle();
        engine::Tweens::KillAll();
        records.reset();
        ResetShared();
        FallingRandom::SetSource(nullptr);
    }

    /// The shipped settings asset (read once per process), flushed into the managers as the start-up
    /// does; the reset before each test empties them again.
    static void LoadSettings() {
        static std::unique_ptr<GameSettings> settings = [] {
            std::optional<GameSettings> loaded = GameSettings::Load();
            return loaded ? std::make_unique<GameSettings>(std::move(*loaded)) : nullptr;
        }();
        ASSERT_NE(settings, nullptr) << "the shipped settings asset did not load";
        Quenmark::LoadBubbleConfigs(settings.get());
    }

    /// The catalogue, and the records' archive as the record load step hands it over (which makes
    /// the first level without a record the player's current level).
    void Catalogue(std::vector<Level> levels) {
        LevelResources::Assets().SetLevels(std::move(levels));
        SavesArchive::TriggerDelegate();
        records = Await(runtime::Archives::GetArchiveAsync<RecordArchive>("levelRecord"));
        ASSERT_NE(records, nullptr);
        LevelResources::Assets().LoadLevelRecord(records);
    }

    /// Opens the play scene as the level map's play button does.
    play::Session& OpenPlay() {
        ScenesExtension::OpenScene(Scenes::Playground, nullptr, true);
        for (int i = 0; i < 10 && Current() == nullptr; ++i) {
            engine.Step();
        }
        EXPECT_NE(Current(), nullptr) << "no play scene";
        return *Current();
    }
    static play::Session* Current() {
        PlayScene* scene = PlayScene::Current();
        return scene != nullptr ? scene->session.Get() : nullptr;
    }

    HeadlessPlayer Player(std::uint32_t seed = 1) {
        HeadlessPlayer::Options options;
        options.seed = seed;
        options.out = &out;
        options.frameCap = 60 * 60 * 5;
        return HeadlessPlayer(options);
    }

    /// Runs the main queue until the task is done (workers post their results there).
    template <class T>
    T Await(engine::Task<T>&& task) {
        EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return task.IsDone(); })) << "task never finished";
        return task.Result();
    }
    /// Lets the background saves finish and post back.
    void Settle() {
        for (int i = 0; i < 10000 && !engine::ThreadPool::Shared().Idle(); ++i) {
            engine.MainQueue().DrainUntilIdle();
        }
        engine.MainQueue().DrainUntilIdle();
    }

    /// The record of a level as stored on disk: the archive opened anew from the data folder.
    std::optional<LevelMeta> StoredRecord(int level) {
        if (records != nullptr) {
            // A save started without waiting is joined by this one.
            EXPECT_TRUE(Await(records->Save())) << "the records were not saved";
        }
        Settle();
        records.reset();
        LevelResources::Assets().LevelRecord.reset();
        runtime::Archives::ResetForTests();
        SavesArchive::TriggerDelegate();
        auto reopened = Await(runtime::Archives::GetArchiveAsync<RecordArchive>("levelRecord"));
        if (reopened == nullptr || reopened->MemoryValue() == nullptr) {
            return std::nullopt;
        }
        return (*reopened->MemoryValue())[level];
    }
};

} // namespace game::app::test
