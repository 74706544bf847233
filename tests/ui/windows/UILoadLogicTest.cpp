/*
 * Tests the loading curtain, which fades in with PlayLoop and out with CloseUI and runs its action
 * at the end of each, and the splash screen with the camera it is drawn by. The fades follow game
 * time and are stepped by 0.05 s, with checks just before and just after 0.5 s. The action is a
 * single slot that is refilled before the close, so a fade cut short must not run it twice.
 */
#include "ui/windows/UILoadLogic.h"

#include "UiFixture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/hub/GameManager.h"
#include "ui/windows/LoadSplashUI.h"

namespace game::ui::test {
namespace {

// Holds the shipped curtain with its logic and its canvas group, whose alpha shows how far a fade
// has come. Both stay reachable while the object is inactive, so a test has to activate it before
// playing.
struct UILoadLogicTest : UiTest {
    UILoadLogic* logic = nullptr;
    engine::CanvasGroup* group = nullptr;
    int calls = 0;

    void SetUp() override {
        UiTest::SetUp();
        UseShippedData();
        engine::SceneObject* load = ResourceLoad::Instance().Instantiate("UI-Load");
        logic = load->GetComponent<UILoadLogic>();
        group = load->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(logic, nullptr);
        ASSERT_NE(group, nullptr);
        load->SetActive(false); // the window manager makes it hidden
    }
    // Ten steps make 0.5 s, so counts of 9 and 11 stand for just before and just after a full
    // fade.
    void Steps(int frames) { engine.StepFrames(frames, 0.05); }
};

// After 9 steps, 0.45 s, the curtain is more than half opaque but has not called back; after 11 it
// has, and at full alpha, so the scene behind can change unseen.
TEST_F(UILoadLogicTest, OpeningCallsBackOpaqueAndClosingHidesAfterTheCallback) {
    logic->gameObject()->SetActive(true);
    logic->action = [this] {
        ++calls;
        EXPECT_FLOAT_EQ(group->alpha, 1);
    };
    logic->PlayLoop();
    Steps(9);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(group->alpha, 0.5f);
    Steps(2);
    EXPECT_EQ(calls, 1);

    // Refilled before closing: the first action expects an alpha of 1 and would fail at the end of
    // the fade-out.
    logic->action = [this] {
        ++calls;
        EXPECT_TRUE(logic->gameObject()->activeSelf()) << "hidden only after the callback";
    };
    logic->CloseUI();
    Steps(11);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(logic->gameObject()->activeSelf());
}

// The close comes at 0.2 s, in the middle of the fade-in. The 20 steps after it give a full
// second, in which a fade-in still running would have made a second call.
TEST_F(UILoadLogicTest, ACloseDuringTheFadeInRunsTheCallbackOnce) {
    logic->gameObject()->SetActive(true);
    logic->action = [this] { ++calls; };
    logic->PlayLoop();
    Steps(4);
    logic->CloseUI(); // the manager refilled the slot with its close step
    Steps(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(logic->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

// The 40 steps would be 2 s, four times the fade, but count for nothing at scale zero. The fade
// then runs its normal length from the start, so the pause is not made up for.
TEST_F(UILoadLogicTest, NothingAdvancesWithTheTimeScaleAtZero) {
    logic->gameObject()->SetActive(true);
    logic->action = [this] { ++calls; };
    engine.SetTimeScale(0);
    logic->PlayLoop();
    Steps(40);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    engine.SetTimeScale(1);
    Steps(11);
    EXPECT_EQ(calls, 1);
}

// Uses the plain fixture, as the curtain is not needed here.
TEST_F(UiTest, CreateCameraAsTabled) {
    engine::Camera* camera = LoadSplashUI::CreateCamera();
    engine::SceneObject* object = camera->gameObject();
    EXPECT_EQ(object->name(), "MainCamera");
    EXPECT_EQ(object->tag(), "MainCamera");
    // The camera sits in the scene that survives scene changes, so it is still there when the next
    // scene has loaded.
    EXPECT_EQ(object->scene(), &engine.Scenes().DontDestroyOnLoadScene());
    EXPECT_EQ(object->localPosition, (engine::Vector3{0, 0, -10}));
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(camera->cameraType, engine::CameraType::Game);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, BubbleScreen::CameraSize());
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 20);
    EXPECT_FLOAT_EQ(camera->depth, -1);
    EXPECT_FALSE(camera->allowMSAA);
    EXPECT_NE(object->GetComponent<engine::AudioListener>(), nullptr);
}

TEST_F(UiTest, TheSplashComesUpWithTheMainCameraOnTheUiLayer) {
    UseShippedData();
    // Set before the component is added, because the splash canvas takes this camera as its world
    // camera while it is being created.
    GameManager::MainCamera = LoadSplashUI::CreateCamera()->gameObject();
    engine::SceneObject::Create("Splash")->AddComponent<LoadSplashUI>();
    engine::SceneObject* splash = nullptr;
    // LoadSplashUI returns no pointer to what it makes, so the splash is looked for by name among
    // the root objects, without a frame having been stepped.
    for (engine::SceneObject* root : engine.Scenes().ActiveScene()->GetRootGameObjects()) {
        splash = root->name() == "UI-Splash" ? root : splash;
    }
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->activeSelf());
    auto* canvas = splash->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    EXPECT_EQ(canvas->worldCamera.Get()->gameObject(), GameManager::MainCamera->Get());
    // The reference is static and would otherwise still name this test's camera when the next test
    // runs.
    GameManager::MainCamera->Reset();
}

} // namespace
} // namespace game::ui::test
