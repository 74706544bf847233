#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EventSystemTest : ::testing::Test {
    engine::Engine engine; // the application's screen: 1080 x 1920
    std::vector<std::string> clicks;

    engine::SceneObject* ButtonCanvas(const std::string& name, int order, engine::Vector2 at, engine::Vector2 size) {
        auto* root = engine::SceneObject::Create(name);
        root->AddComponent<engine::Canvas>()->sortingOrder = order;
        auto* object = engine::SceneObject::Create(name + "Button");
        object->SetParent(root);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
        return root;
    }
    /// A tap at screen pixels (origin bottom-left): down one frame, up the next.
    void Tap(float x, float y) {
        engine::Input::FeedTouch({0, {x, y}, engine::TouchPhase::Began});
        engine.Step();
        engine::Input::FeedTouch({0, {x, y}, engine::TouchPhase::Ended});
        engine.Step();
    }
};

TEST_F(EventSystemTest, OverlappingCanvasesOnlyTheTopOneIsClicked) {
    // Created top first, so hierarchy order alone would pick the wrong one.
    ButtonCanvas("Top", 5, {0, 0}, {400, 400});
    ButtonCanvas("Bottom", 1, {0, 0}, {800, 800});
    Tap(540, 960); // both cover the centre
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
    Tap(540 + 300, 960); // only the bottom one is there
    EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Bottom"}));
    Tap(10, 10); // nothing there
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, GroupsDecideWhatBlocksAndWhatClicks) {
    engine::SceneObject* top = ButtonCanvas("Top", 5, {0, 0}, {400, 400});
    ButtonCanvas("Bottom", 1, {0, 0}, {800, 800});
    auto* group = top->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    Tap(540, 960); // the top one still catches the touch, but does not click
    EXPECT_TRUE(clicks.empty());
    group->blocksRaycasts = false;
    Tap(540, 960); // now the touch goes through
    EXPECT_EQ(clicks, std::vector<std::string>{"Bottom"});
}

TEST_F(EventSystemTest, ADragOffTheButtonDoesNotClick) {
    ButtonCanvas("Only", 0, {0, 0}, {200, 200});
    engine::Input::FeedTouch({0, {540, 960}, engine::TouchPhase::Began});
    engine.Step();
    engine::Input::FeedTouch({0, {100, 100}, engine::TouchPhase::Ended});
    engine.Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject());
}

} // namespace
