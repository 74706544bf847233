/*
 * Checks how screen shakes start, outrank each other, time out and move the camera. The first
 * request after a reset obtains the camera and shakes nothing, so most tests call FetchCamera
 * before the request they study. Time passes when a test steps the engine; meanwhile Session
 * describes the running shake and becomes empty when it ends. Camera positions also go out over
 * the event bus and are collected in synced.
 */
#include "game/foundation/hub/ShakeManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/SettingsFixture.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/MissingReferenceError.h"
#include "game/foundation/hub/GameManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using engine::Vector3;
using testing::ErrorOf;
using testing::MinimalAsset;
using testing::ParseAsset;

constexpr const char* kDashes = "--------------------------------------------------------";

/// Shake levels 0 (0.2 s), 1 (0.3 s), an empty level 2 and 3 (0.5 s); a camera off its rest place.
struct ShakeManagerTest : testing::SettingsTest {
    // Declared before the camera because members are initialised in this order, so the engine
    // exists when the camera object is created.
    engine::Engine engine;
    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    std::vector<Vector3> synced;
    ScopedEventConnection follower;

    void SetUp() override {
        SettingsTest::SetUp();
        camera->SetPosition({1, 2, -10});
        ShakeManager::SetCameraSource([this] { return camera; });
        // gs ends with SetUp while later shakes still need the settings, so the manager must not
        // depend on its address.
        GameSettings gs = ParseAsset(MinimalAsset());
        ShakeManager::SaveSettings(&gs);
        follower = EventBus::Instance().Register<Vector3>(
            Events::ID_CAMERA_SYNC, EventCallback<Vector3>::From([this](Vector3 p) { synced.push_back(p); }));
    }
    void TearDown() override {
        // The source captures this fixture and must be gone before the fixture is.
        ShakeManager::SetCameraSource(nullptr);
        SettingsTest::TearDown();
    }
    /// The first request of a process only fetches the camera.
    void FetchCamera() { ShakeManager::ShakeScreen(0); }
    int RunningLevel() const { return ShakeManager::Session() ? ShakeManager::Session()->Level : -1; }
};

TEST_F(ShakeManagerTest, FirstRequestOnlyFetchesTheCamera) {
    ShakeManager::ShakeScreen(1);
    EXPECT_FALSE(ShakeManager::Session().has_value());
    EXPECT_EQ(camera->position(), (Vector3{1, 2, -10}));
    EXPECT_TRUE(synced.empty());
    EXPECT_TRUE(console.Contains(std::string("尝试启动震屏1") + kDashes));
    EXPECT_TRUE(console.Contains(std::string("震屏1失败，未获取到相机") + kDashes));

    ShakeManager::ShakeScreen(1);
    EXPECT_EQ(RunningLevel(), 1);
    EXPECT_EQ(camera->position(), ShakeManager::RestPosition);
    // The camera starts at {1, 2, -10}, so a first event at the rest position shows that it is put
    // there before it starts to swing.
    ASSERT_FALSE(synced.empty());
    EXPECT_EQ(synced.front(), ShakeManager::RestPosition);
    EXPECT_TRUE(console.Contains(std::string("震屏1成功") + kDashes));
}

TEST_F(ShakeManagerTest, WithoutASourceTheGameManagersCameraShakes) {
    ShakeManager::SetCameraSource(nullptr);
    GameManager::MainCamera = camera;
    ShakeManager::ShakeScreen(0);
    ShakeManager::ShakeScreen(0);
    // MainCamera is static, so it is emptied here to keep this test's camera from reaching later
    // ones.
    GameManager::MainCamera->Reset();
    EXPECT_EQ(RunningLevel(), 0);
    EXPECT_EQ(camera->position(), ShakeManager::RestPosition);
}

// Level 1 over 0 and level 1 over 1 replace the running shake, while level 0 against 1 is refused
// and leaves it untouched.
TEST_F(ShakeManagerTest, ARunningShakeGivesWayOnlyToTheSameOrAHigherLevel) {
    struct Case {
        int running;
        int request;
        bool accepted;
    };
    const Case cases[] = {{3, 0, false}, {0, 3, true}, {1, 1, true}, {1, 0, false}, {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.running << " then " << c.request);
        // Ends the shake of the row before, but drops settings and camera as well, so both have to
        // be supplied again.
        ShakeManager::ResetForTests();
        GameSettings gs = ParseAsset(MinimalAsset());
        ShakeManager::SaveSettings(&gs);
        FetchCamera();
        ShakeManager::ShakeScreen(c.running);
        // Kept to tell a restart from a shake that goes on: when level 1 follows level 1, the
        // level number looks the same either way.
        const engine::Tween first = ShakeManager::Session()->Tween;
        // 0.05 s is less than the shortest shake, 0.2 s, so the first one is still running when
        // the second request comes.
        engine.Step(0.05);
        console.Clear();

        ShakeManager::ShakeScreen(c.request);
        EXPECT_EQ(RunningLevel(), c.accepted ? c.request : c.running);
        EXPECT_EQ(first.IsActive(), !c.accepted);
        EXPECT_EQ(console.Contains("取消！当前有更高震屏正在进行中"), !c.accepted);
        if (c.accepted) {
            EXPECT_NE(ShakeManager::Session()->Tween, first);
        }
    }
}

// True means that a shake of the given level may start, either because none runs or because the
// running one was not higher and has been ended. A refusal changes nothing.
TEST_F(ShakeManagerTest, AbortAnswersWhetherThereIsRoom) {
    EXPECT_TRUE(ShakeManager::AbortShakeScreen(0));
    FetchCamera();
    ShakeManager::ShakeScreen(1);
    EXPECT_FALSE(ShakeManager::AbortShakeScreen(0));
    EXPECT_EQ(RunningLevel(), 1);
    EXPECT_TRUE(ShakeManager::AbortShakeScreen(1));
    EXPECT_FALSE(ShakeManager::Session().has_value());
}

// A duration of 0 or below selects the level's own, 0.3 s for level 1. A positive one wins over
// it: level 3 runs for 1 s instead of 0.5 s.
TEST_F(ShakeManagerTest, DurationIsTheGivenOneOrTheLevels) {
    FetchCamera();
    ShakeManager::ShakeScreen(1, 0);
    EXPECT_FLOAT_EQ(ShakeManager::Session()->Tween.Duration(), 0.3f);
    ShakeManager::ShakeScreen(1, -2);
    EXPECT_FLOAT_EQ(ShakeManager::Session()->Tween.Duration(), 0.3f);
    ShakeManager::ShakeScreen(3, 1);
    EXPECT_FLOAT_EQ(ShakeManager::Session()->Tween.Duration(), 1.0f);

    engine.StepFrames(45, 0.02); // 0.9 s
    EXPECT_EQ(RunningLevel(), 3);
    // Ten more frames bring the total to 1.1 s, past the end at 1 s.
    engine.StepFrames(10, 0.02);
    EXPECT_FALSE(ShakeManager::Session().has_value());
}

TEST_F(ShakeManagerTest, FollowersSeeTheShakeAndTheCameraComesBackToRest) {
    FetchCamera();
    ShakeManager::ShakeScreen(0);
    // Level 0 lasts 0.2 s: five frames reach 0.1 s, the middle of the shake, and the ten further
    // down reach 0.3 s, after its end.
    engine.StepFrames(5, 0.02);
    bool moved = false;
    for (const Vector3& p : synced) {
        moved = moved || !(p == ShakeManager::RestPosition);
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(synced.size(), 3u);

    engine.StepFrames(10, 0.02);
    EXPECT_FALSE(ShakeManager::Session().has_value());
    EXPECT_EQ(camera->position(), ShakeManager::RestPosition);
    EXPECT_EQ(synced.back(), ShakeManager::RestPosition);

    // A follower that left hears nothing more.
    follower.Disconnect();
    synced.clear();
    ShakeManager::ShakeScreen(0);
    engine.StepFrames(3, 0.02);
    EXPECT_TRUE(synced.empty());
}

// Level 2 exists but is empty, so a request for it is passed over quietly. A level outside the
// list, 4 or -1, throws instead.
TEST_F(ShakeManagerTest, LevelsWithoutAConfiguration) {
    FetchCamera();
    ShakeManager::ShakeScreen(2);
    EXPECT_FALSE(ShakeManager::Session().has_value());
    EXPECT_THROW(ShakeManager::ShakeScreen(4), ArgumentOutOfRangeError);
    EXPECT_EQ(ErrorOf([] { ShakeManager::ShakeScreen(-1); }),
              "Specified argument was out of the range of valid values. (Parameter 'level[$-1] out of range[0,4].')");

    ShakeSettings none;
    EXPECT_EQ(ErrorOf([&] { none.GetConfig(0); }), "未配置ShakeConfigs");
    EXPECT_THROW(none.GetConfig(0), MissingReferenceError);
}

// The settings are checked before the camera: even a second request neither moves it nor logs that
// it is missing.
TEST_F(ShakeManagerTest, WithoutSettingsNothingHappens) {
    ShakeManager::ResetForTests(); // the fixture's settings go
    ShakeManager::ShakeScreen(3);
    ShakeManager::ShakeScreen(3);
    EXPECT_FALSE(ShakeManager::Session().has_value());
    EXPECT_EQ(camera->position(), (Vector3{1, 2, -10}));
    EXPECT_FALSE(console.Contains("未获取到相机"));

    auto asset = MinimalAsset();
    asset.erase("shakeSettings");
    GameSettings gs = ParseAsset(asset);
    EXPECT_EQ(ErrorOf([&] { ShakeManager::SaveSettings(&gs); }), "参数错误！ShakeSettings 不可为空!");
    EXPECT_EQ(ErrorOf([] { ShakeManager::SaveSettings(nullptr); }), "参数错误！GameSettings 不可为空!");
}

TEST_F(ShakeManagerTest, ADestroyedCameraIsFetchedAgainAndItsShakeNoLongerBlocks) {
    FetchCamera();
    ShakeManager::ShakeScreen(3);
    // The shake has run for 0.02 s of its 0.5 s. If it still counted after its camera was gone,
    // the level 0 request below would be refused as lower.
    engine::Object::Destroy(camera);
    engine.Step(0.02);

    // The source lambda reads this member when it is called, so assigning it is enough to offer
    // the new camera.
    camera = engine::SceneObject::Create("New Camera");
    ShakeManager::ShakeScreen(0); // fetches the new camera
    EXPECT_TRUE(console.Contains("震屏0失败，未获取到相机"));
    ShakeManager::ShakeScreen(0);
    EXPECT_EQ(RunningLevel(), 0);
    EXPECT_EQ(camera->position(), ShakeManager::RestPosition);
}

} // namespace
} // namespace game
