/*
 * Checks where a control can be tapped on a 1080 by 1920 screen, and which reason is given when it
 * cannot be. The fixture builds a small scene under one canvas, and each test adds pictures or
 * buttons and asks Visibility about a control or a bare point. Creation order matters, because a
 * later sibling lies over an earlier one. The parameterised cases share one test body: make a
 * button, apply one change, compare the reason.
 */
#include "engine/ui/Visibility.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;

struct VisibilityTest : ::testing::Test {
    // Declared before the canvas and so constructed first: the constructor body already creates
    // scene objects.
    engine::Engine engine;
    engine::SceneObject* canvas = nullptr;

    VisibilityTest() {
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    /// A picture of `size` at `at` from the parent's centre (canvas units, which are pixels here).
    engine::SceneObject* Picture(const std::string& name, engine::SceneObject* parent, engine::Vector2 at,
                                 engine::Vector2 size) {
        auto* object = engine::SceneObject::Create(name);
        object->SetParent(parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        object->AddComponent<engine::Image>();
        return object;
    }
    engine::SceneObject* Button(const std::string& name, engine::Vector2 at = {0, 0}) {
        // Centred by default, the button spans x 440 to 640 and y 910 to 1010 on screen.
        engine::SceneObject* object = Picture(name, canvas, at, {200, 100});
        object->AddComponent<engine::Button>();
        return object;
    }
    engine::TapVisibility Of(const engine::SceneObject* control) {
        return engine::Visibility::OfControl(*control, Width, Height);
    }
};

TEST_F(VisibilityTest, AVisibleButtonIsTappedAtItsCentre) {
    const engine::TapVisibility seen = Of(Button("Play"));
    EXPECT_TRUE(seen.Visible()) << seen.Why();
    EXPECT_FLOAT_EQ(seen.point.x, 540);
    EXPECT_FLOAT_EQ(seen.point.y, 960);
}

TEST_F(VisibilityTest, ACoveredCentreIsTappedWhereTheButtonShows) {
    engine::SceneObject* button = Button("Next");
    // The badge hides x 510 to 570 and y 930 to 990, which leaves a rim of the button free on
    // every side; the tap point has to fall there.
    Picture("Badge", canvas, {0, 0}, {60, 60}); // over the centre only
    const engine::TapVisibility seen = Of(button);
    ASSERT_TRUE(seen.Visible()) << seen.Why();
    EXPECT_FALSE(seen.point.x > 510 && seen.point.x < 570 && seen.point.y > 930 && seen.point.y < 990);
}

TEST_F(VisibilityTest, AButtonTakesTouchesThroughItsOwnChildren) {
    engine::SceneObject* button = Button("Buy");
    Picture("Label", button, {0, 0}, {200, 100}); // a raycast-target child over the whole button
    EXPECT_TRUE(Of(button).Visible());
}

TEST_F(VisibilityTest, AnOpenSpotIsFreeOfTargets) {
    // Screen y grows upwards from the bottom: 960 + 800 puts the button's centre at 1760, and it
    // spans 1710 to 1810. So y 500 is free and y -5 lies below the screen.
    Button("Pause", {0, 800});
    EXPECT_TRUE(engine::Visibility::OfOpenPoint({540, 500}, Width, Height).Visible());
    EXPECT_EQ(engine::Visibility::OfOpenPoint({540, 1760}, Width, Height).Why(), "covered by Pause");
    EXPECT_EQ(engine::Visibility::OfOpenPoint({540, -5}, Width, Height).Why(), "off screen");
}

using Change = void (*)(VisibilityTest&, engine::SceneObject*);

struct Unseen {
    // Doubles as the test's name suffix, so it must be unique among the cases and hold only
    // letters, digits or underscores.
    const char* what;
    // A plain function pointer: the lambdas given for it cannot capture, so they reach the scene
    // through the fixture argument.
    Change change;
    const char* why;
};

struct VisibilityUnseen : VisibilityTest, ::testing::WithParamInterface<Unseen> {};

TEST_P(VisibilityUnseen, GivesItsReason) {
    engine::SceneObject* button = Button("Button");
    // Runs after the button exists, so a picture the change adds to the same canvas comes later
    // and lies on top.
    GetParam().change(*this, button);
    EXPECT_EQ(Of(button).Why(), GetParam().why);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VisibilityUnseen,
    ::testing::Values(
        Unseen{"MovedOffScreen",
               [](VisibilityTest&, engine::SceneObject* b) {
                   // The centre lands at y 960 - 1200 = -240, so even the top edge, at -190, is
                   // below the screen.
                   b->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -1200};
               },
               "off screen"},
        Unseen{"ClippedByAMask",
               [](VisibilityTest& t, engine::SceneObject* b) {
                   engine::SceneObject* mask = t.Picture("Viewport", t.canvas, {0, 400}, {400, 200});
                   mask->AddComponent<engine::RectMask2D>();
                   b->SetParent(mask);
                   // Measured from the mask's centre at y 1360, this puts the button back at the
                   // middle of the screen, spanning 910 to 1010. The mask shows only 1260 to 1460,
                   // so being clipped away counts as off screen too.
                   b->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -400};
               },
               "off screen"},
        Unseen{"TransparentGraphic",
               [](VisibilityTest&, engine::SceneObject* b) { b->GetComponent<engine::Image>()->color.a = 0; },
               "not drawn"},
        Unseen{
            "FadedCanvasGroup",
            [](VisibilityTest& t, engine::SceneObject*) { t.canvas->AddComponent<engine::CanvasGroup>()->alpha = 0; },
            "not drawn"},
        Unseen{"Inactive", [](VisibilityTest&, engine::SceneObject* b) { b->SetActive(false); }, "not drawn"},
        Unseen{"CatchesNoTouch",
               [](VisibilityTest&, engine::SceneObject* b) { b->GetComponent<engine::Image>()->raycastTarget = false; },
               "not drawn"},
        Unseen{"CoveredByALaterPicture",
               [](VisibilityTest& t, engine::SceneObject*) {
                   t.Picture("Veil", t.canvas, {0, 0}, {1080, 1920});
               },
               "covered by Veil"},
        Unseen{"CoveredByATransparentBlocker",
               [](VisibilityTest& t, engine::SceneObject*) {
                   // Zero alpha does not let touches through: the blocker still covers the button,
                   // although the same alpha on the button's own image makes it "not drawn".
                   t.Picture("Blocker", t.canvas, {0, 0}, {1080, 1920})->GetComponent<engine::Image>()->color.a = 0;
               },
               "covered by Blocker"},
        Unseen{"UnderACanvasSortedAbove",
               [](VisibilityTest& t, engine::SceneObject*) {
                   auto* top = engine::SceneObject::Create("Popup");
                   // The panel is on another canvas, so the sorting order decides here, not the
                   // order among siblings. Its 600 by 600 area covers the whole button.
                   top->AddComponent<engine::Canvas>()->sortingOrder = 10;
                   t.Picture("PopupPanel", top, {0, 0}, {600, 600});
               },
               "covered by PopupPanel"}),
    [](const ::testing::TestParamInfo<Unseen>& info) { return std::string(info.param.what); });

} // namespace
