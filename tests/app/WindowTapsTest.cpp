/*
 * Sends scripted taps to a named button of a named window and checks what reaches that button's
 * click handler. The windows are built from layout text, opened through the shared window manager
 * and advanced in fixed 1/60 s frames. A tap shows its effect in the frame stepped after it, so
 * click counts are read after a step. One test taps again during the close clip, the other keeps
 * trying a button that lies under an image.
 */
#include "app/WindowTaps.h"

#include "../ui/windows/UiFixture.h"
#include "engine/io/Layout.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/LogicBase.h"
#include "ui/windows/WindowUIManager.h"

namespace game::app::test {
namespace {

/// A window whose close button counts its clicks and closes the window.
class TappedLogic : public LogicBase {
public:
    // Static, so the tests can read it without holding the logic object the layout creates. It
    // also carries over from one test to the next, which is why SetUp zeroes it.
    static inline int clicks = 0;

protected:
    void OnLoad(LogicData&) override {
        GetUIButton("CloseButton")->onClick.AddListener([this] {
            ++clicks;
            CloseWindow();
        });
    }
};

struct WindowTapsTest : ui::test::UiTest {
    void SetUp() override {
        UiTest::SetUp();
        // The layouts name this type as a string, so it is registered before a window that uses it
        // opens.
        engine::ComponentRegistry::Register<TappedLogic>("TappedLogic");
        TappedLogic::clicks = 0;
        WriteLayout("UI-Lock", R"({"name": "UI-Lock", "components": [{"type": "engine::Canvas"}]})");
        WriteLayout("UI-Tapped", R"({"name": "UI-Tapped", "components": [
            {"type": "engine::Canvas", "sortingLayerName": "UI"}, {"type": "engine::RectTransform", "stretch": true},
            {"type": "TappedLogic"},
            {"type": "RefDicObj", "Refs": [{"type": "engine::Button", "keys": ["CloseButton"], "values": ["root/CloseButton"]}]}],
          "children": [{"name": "root", "components": [{"type": "engine::RectTransform", "stretch": true},
              {"type": "LogicAnimation", "OnClose": {"length": 0.5}}],
            "children": [{"name": "CloseButton", "tag": "ExposedReference", "components": [
              {"type": "engine::RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [200, 300], "sizeDelta": [200, 100]},
              {"type": "engine::Image"}, {"type": "engine::Button"}]}]}]})");
    }
};

TEST_F(WindowTapsTest, TapsTheNamedButtonAtItsCentreOnceDuringTheClose) {
    EXPECT_FALSE(TapWindowButton("UI-Tapped", "CloseButton")) << "not open";
    ui::WindowUIManager::Instance().OpenWindow("UI-Tapped");
    engine.StepFrames(2, 1.0 / 60.0);
    const auto centre = WindowButtonCentre("UI-Tapped", "CloseButton");
    ASSERT_TRUE(centre.has_value());
    // The button is anchored to the middle of a stretched root and moved by (200, 300), so its
    // centre must lie beyond half the screen on both axes.
    EXPECT_GT(centre->x, engine::Application::screenWidth() / 2.0f);
    EXPECT_GT(centre->y, engine::Application::screenHeight() / 2.0f);
    EXPECT_FALSE(TapWindowButton("UI-Tapped", "NoSuchButton"));

    ASSERT_TRUE(TapWindowButton("UI-Tapped", "CloseButton"));
    engine.StepFrames(1, 1.0 / 60.0);
    EXPECT_EQ(TappedLogic::clicks, 1);
    // The tap still reports success here; the unchanged count below is what shows that the click
    // was ignored.
    ASSERT_TRUE(TapWindowButton("UI-Tapped", "CloseButton")); // a double tap while the close clip plays
    engine.StepFrames(1, 1.0 / 60.0);
    EXPECT_EQ(TappedLogic::clicks, 1) << "a closing window takes no taps";
    // 40 frames are about 0.67 s, enough to outlast the 0.5 s close clip.
    engine.StepFrames(40, 1.0 / 60.0);
    EXPECT_FALSE(ui::WindowUIManager::Instance().IsShow("UI-Tapped"));
}

TEST_F(WindowTapsTest, AButtonAPlayerCannotSeeIsWaitedForAndThenFailsTheRunWithOneLine) {
    // Cover is the later sibling and its 400 x 400 image spans the whole 200 x 100 button, so the
    // button is open and active yet hidden.
    WriteLayout("UI-Covered", R"({"name": "UI-Covered", "components": [
        {"type": "engine::Canvas", "sortingLayerName": "UI"}, {"type": "engine::RectTransform", "stretch": true},
        {"type": "TappedLogic"},
        {"type": "RefDicObj", "Refs": [{"type": "engine::Button", "keys": ["CloseButton"], "values": ["CloseButton"]}]}],
      "children": [
        {"name": "CloseButton", "tag": "ExposedReference", "components": [
          {"type": "engine::RectTransform", "sizeDelta": [200, 100]}, {"type": "engine::Image"}, {"type": "engine::Button"}]},
        {"name": "Cover", "components": [
          {"type": "engine::RectTransform", "sizeDelta": [400, 400]}, {"type": "engine::Image"}]}]})");
    ui::WindowUIManager::Instance().OpenWindow("UI-Covered");
    engine.StepFrames(2, 1.0 / 60.0);
    int frames = 0;
    // The bound ends the loop even if no failure is ever reported; normally the failure text stops
    // it.
    for (; frames <= UnseenGraceFrames + 1 && UnseenFailure().empty(); ++frames) {
        EXPECT_FALSE(TapWindowButton("UI-Covered", "CloseButton")) << "nothing is fed under the cover";
        engine.StepFrames(1, 1.0 / 60.0);
    }
    EXPECT_GE(frames, UnseenGraceFrames) << "the player waits a while first";
    EXPECT_EQ(UnseenFailure(), "the player cannot see CloseButton in UI-Covered (reason: covered by Cover)");
    EXPECT_EQ(TappedLogic::clicks, 0);
}

} // namespace
} // namespace game::app::test
