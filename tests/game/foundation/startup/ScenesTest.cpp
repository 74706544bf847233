/*
 * Covers the start-up decisions around scenes: opening and switching them, mapping them to
 * performance annotations, choosing the first one, migrating old preference keys, and applying an
 * experiment group. Opening a scene loads it once under a timed recording, then makes it active
 * and hides the roots of the others; a scene that is already loaded is only switched to. Loads
 * need stepped frames, whereas switches, failures and the migration finish within the call. Much
 * of the state is static, such as the tuner's counts, the guide flags and the experiment switches,
 * so tests set it to known values or start from a fresh fixture.
 */
#include "game/foundation/startup/Scenes.h"

#include "engine/core/ResetRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/HubFixture.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/foundation/startup/LoadModules.h"
#include "game/foundation/startup/PerformanceEngine.h"
#include "runtime/async/OrvanSyncContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::Scenes;
using game::ScenesExtension;

// Starts the performance plug-in, so that recordings are counted, and registers two scenes. Splash
// is left out, and the test for a failing switch relies on that.
struct ScenesTest : game::testing::HubTest {
    ScenesTest() {
        game::PerformanceServiceModule::StartPlugin();
        engine.Scenes().RegisterScene("Level_B", [](engine::Scene&) { engine::SceneObject::Create("Map"); });
        engine.Scenes().RegisterScene("Playground", [](engine::Scene&) {
            engine::SceneObject::Create("Board");
            engine::SceneObject::Create("Tip")->SetTag("DefaultOff");
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(1.0 / 60.0);
        }
    }
};

TEST(ScenesExtension, ToPerformanceSceneMapsEveryScene) {
    struct Case {
        Scenes scenes;
        int annotation;
    };
    for (const Case& c : {Case{Scenes::Splash, 1}, Case{Scenes::Level_B, 1001}, Case{Scenes::Playground, 1000}}) {
        SCOPED_TRACE(static_cast<int>(c.scenes));
        EXPECT_EQ(ScenesExtension::ToPerformanceScene(c.scenes), c.annotation);
    }
    // The value 3 matches none of the three scenes above and must throw rather than yield an
    // annotation.
    EXPECT_THROW(ScenesExtension::ToPerformanceScene(static_cast<Scenes>(3)), game::ArgumentOutOfRangeError);
}

TEST_F(ScenesTest, SceneAskedForTwiceWhileLoadingIsLoadedOnce) {
    int loads = 0;
    // The comparison adds 1 only for Playground, so loads of other scenes do not count.
    engine.Scenes().AddSceneLoaded(
        [&](engine::Scene& scene, engine::LoadSceneMode) { loads += scene.name() == "Playground"; });
    int first = 0;
    int second = 0;
    ScenesExtension::OpenScene(
        Scenes::Playground, [&] { ++first; }, true);
    // No frame has run since the first request, so its load is still pending. The second request
    // joins it: both actions run, but there is one load and one recording.
    ScenesExtension::OpenScene(
        Scenes::Playground, [&] { ++second; }, true);
    Frames(10);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(game::PerformanceEngine::Tuner().StartedRecordings(), 1);
    // One recording was started and none is open, so it was also stopped.
    EXPECT_EQ(game::PerformanceEngine::Tuner().OpenCount(), 0);

    // Once loaded, opening only switches: no recording, the action at once.
    int third = 0;
    ScenesExtension::OpenScene(
        Scenes::Playground, [&] { ++third; }, true);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(game::PerformanceEngine::Tuner().StartedRecordings(), 1);
}

TEST_F(ScenesTest, SwitchingShowsOnlyTheActiveScenesRoots) {
    ScenesExtension::OpenScene(Scenes::Playground, nullptr, true);
    Frames(5);
    ScenesExtension::OpenScene(Scenes::Level_B, nullptr, true);
    Frames(5);
    ASSERT_EQ(engine.Scenes().ActiveScene()->name(), "Level_B");
    for (engine::SceneObject* root : engine.Scenes().GetSceneByName("Playground")->GetRootGameObjects()) {
        EXPECT_FALSE(root->activeSelf()) << root->name();
    }
    // Both scenes are loaded by now, so the switch takes effect within the call and no frames are
    // needed before the checks.
    ScenesExtension::OpenScene(Scenes::Playground, nullptr, true);
    ASSERT_EQ(engine.Scenes().ActiveScene()->name(), "Playground");
    for (engine::SceneObject* root : engine.Scenes().GetSceneByName("Playground")->GetRootGameObjects()) {
        // "Tip" carries the "DefaultOff" tag and must stay hidden. Showing a scene again therefore
        // cannot simply activate all of its roots.
        EXPECT_EQ(root->activeSelf(), root->name() == "Board") << root->name();
    }
    for (engine::SceneObject* root : engine.Scenes().GetSceneByName("Level_B")->GetRootGameObjects()) {
        EXPECT_FALSE(root->activeSelf()) << root->name();
    }
}

TEST_F(ScenesTest, UnknownSceneFailsTheSwitchAndClosesItsRecording) {
    // This fixture has no splash scene.
    bool ran = false;
    auto task = ScenesExtension::OpenSceneAsync(
        Scenes::Splash, [&] { ran = true; }, true);
    // The failure is known without stepping a frame. The task keeps the exception until Result
    // rethrows it, so a caller who never asks for the result would not see it.
    ASSERT_TRUE(task.IsDone());
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(ScenesExtension::isExist(Scenes::Splash));
    // The recording has to be closed on the failing path too, or it would stay open with no load
    // behind it.
    EXPECT_EQ(game::PerformanceEngine::Tuner().OpenCount(), 0);
}

TEST_F(ScenesTest, FirstSceneFollowsTheProfile) {
    // The hub has to exist first, because the profile is reached through GameManager::Role()
    // below.
    CreateHub();
    struct Case {
        bool appFirstOpen;
        int topest;
        Scenes expected;
    };
    // Of the four cases only a false flag together with level 0 leads to Playground. Changing the
    // level to -1 or 4, or setting the flag, leads to Level_B.
    for (const Case& c : {Case{false, 0, Scenes::Playground}, Case{false, -1, Scenes::Level_B},
                          Case{false, 4, Scenes::Level_B}, Case{true, 0, Scenes::Level_B}}) {
        SCOPED_TRACE(std::to_string(c.appFirstOpen) + " " + std::to_string(c.topest));
        game::GameManager::Role()->SetAppFirstOpen(c.appFirstOpen);
        game::GameManager::Role()->SetTopestLevel(c.topest);
        EXPECT_EQ(game::SceneLoaderModule::ChooseScene(), c.expected);
    }
}

TEST(PrefsMigrateModule, MovesOldFlagsIntoTheGuideWordsAndDropsSpentActionScores) {
    // Declared before the engine, so the temporary directory exists when the engine starts and is
    // removed only after the engine is gone.
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    engine::PlayerPrefs::DeleteAll();
    // The furnace's flag was set; its old key's 0 clears it.
    game::GuideComponent::OverrideFlags(std::vector<int>{0, 0x1000});
    for (auto [key, value] : {std::pair{"SetUserActionScore_3", 1},
                              {"SetUserActionScore_4", 1},
                              {"SetUserActionScore_5", 2},
                              {"FURNACE_guide", 0},
                              {"CLOUD_guide", 1},
                              {"Energy_guide", 1},
                              {"StartPiggyBank", 1},
                              {"ReviveFree", 1},
                              {"IsPurchased", 1},
                              {"ShowStarterPack19", 1}}) {
        engine::PlayerPrefs::SetInt(key, value);
    }
    auto module = std::make_shared<game::PrefsMigrateModule>();
    auto task = module->LoadModule();
    // The module completes inside LoadModule, without a frame being stepped.
    EXPECT_TRUE(module->IsCompleted());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SetUserActionScore_3"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SetUserActionScore_4"));
    // Scores of 1 are dropped, as for 3 and 4 above, while a score of 2 is kept under its old key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SetUserActionScore_5"), 2);
    // FURNACE_guide held 0 and must be gone as well: an old key is migrated because it is present,
    // and its value only decides whether the flag is set or cleared.
    for (const char* old : {"FURNACE_guide", "CLOUD_guide", "Energy_guide", "StartPiggyBank", "ReviveFree",
                            "IsPurchased", "ShowStarterPack19"}) {
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(old)) << old;
    }
    // Word 1: CLOUD 0x1, Energy 0x40000, StartPiggyBank 0x400000, ShowStarterPack19 0x8000000,
    // IsPurchased 0x10000000, ReviveFree 0x20000000; FURNACE's 0x1000 cleared.
    const int word1 = 0x1 | 0x40000 | 0x400000 | 0x8000000 | 0x10000000 | 0x20000000;
    // The combined bits make 0x38440001. Word 0 stays 0, since none of the migrated keys has its
    // flag there.
    EXPECT_EQ(game::GuideComponent::GetAllFlags(), (std::vector<int>{0, word1}));
    // The stored key counts from 1, so the word at index 1 is saved under the suffix 2.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideFlags_2"), word1);
    EXPECT_FALSE(game::GuideComponent::HasFlag(game::BubbleColor::FURNACE));
    EXPECT_TRUE(game::GuideComponent::ReviveFree());

    // A second start finds nothing left to move and changes nothing.
    auto again = std::make_shared<game::PrefsMigrateModule>();
    auto task2 = again->LoadModule();
    // The old keys are gone, so a repeated run must not clear or rewrite the flags that were moved
    // before.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideFlags_2"), word1);
}

TEST(ExperimentModule, HardLevelGroupFollowsInstallVersion) {
    struct Case {
        game::ExperimentGroup group;
        int version;
        bool levelIndexModify;
        bool newDdaBulletCount;
    };
    using G = game::ExperimentGroup;
    // Below version 109 both switches end up false whatever the group, as with D at 108 and C at
    // -1. From 109 on, A clears both, B keeps only the bullet count, C keeps only the level index,
    // and D, E and Invalidate keep both.
    for (const Case& c : {Case{G::D, 108, false, false}, Case{G::C, -1, false, false}, Case{G::A, 109, false, false},
                          Case{G::B, 109, false, true}, Case{G::C, 109, true, false}, Case{G::D, 110, true, true},
                          Case{G::Invalidate, 109, true, true}, Case{G::E, 109, true, true}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.group)) + " v" + std::to_string(c.version));
        // Both switches are set to true before each call, so a false result must come from the
        // call itself, and no case inherits the outcome of the one before.
        game::ExperimentModule::isLevelIndexModify = true;
        game::ExperimentModule::isNewDDABulletCount = true;
        game::ExperimentModule::ApplyHardLevelGroup(c.group, c.version);
        EXPECT_EQ(game::ExperimentModule::isLevelIndexModify, c.levelIndexModify);
        EXPECT_EQ(game::ExperimentModule::isNewDDABulletCount, c.newDdaBulletCount);
    }
    // The switches are static and outlive the test, so they are left at true and not at the last
    // case's result.
    game::ExperimentModule::isLevelIndexModify = true;
    game::ExperimentModule::isNewDDABulletCount = true;
}

} // namespace
