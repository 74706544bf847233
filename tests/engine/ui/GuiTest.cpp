/*
 * Runs interface listeners through a real engine and inspects the result: controls found by
 * caption and triangles in the ImGui draw data. A test registers a listener, steps frames so that
 * it is called, and only then looks up controls or vertices, since both come from frames already
 * drawn. Listeners capture locals of the test body by reference, so no frame may run once the body
 * has returned.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>
#include <stdexcept>

namespace {

struct GuiTest : ::testing::Test {
    GuiTest() { engine.emplace(); }
    std::optional<engine::Engine> engine;
};

TEST_F(GuiTest, AFingerDownAndUpWithinOneFrameStillClicks) {
    int clicks = 0;
    engine::GuiRect rect{0, 0, 200, 100};
    engine::Gui::AddOnGUI([&] {
        // The returned rectangle is fed back as the next frame's request, so the window keeps its
        // laid-out size from pass to pass.
        rect = engine::Gui::Window(1, rect, [&](int) { clicks += engine::Gui::Button("Go", nullptr, 150, 60) ? 1 : 0; },
                                   std::nullopt, {});
    });
    engine->StepFrames(2);
    const auto go = engine::Gui::FindControl("Go");
    ASSERT_TRUE(go);
    // Identity matrix: interface units are pixels from the top; touches count from the bottom.
    const engine::Vector2 at{go->rect.x + 10, 1920 - (go->rect.y + 10)};
    // Both phases are queued before one step, so the press and the release must be spread over two
    // frames: the first step shows the button held, the second releases it and reports the click.
    engine::Input::FeedTouch({0, at, engine::TouchPhase::Began});
    engine::Input::FeedTouch({0, at, engine::TouchPhase::Ended});
    engine->Step();
    EXPECT_EQ(clicks, 0) << "held down through the first pass";
    engine->Step();
    EXPECT_EQ(clicks, 1);
    engine->StepFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, TheCallersRectangleMovesTheWindowAndTheLaidOutOneKeepsIt) {
    engine::GuiRect asked{30, 40, 120, 80};
    engine::GuiRect returned;
    engine::Gui::AddOnGUI(
        [&] { returned = engine::Gui::Window(7, asked, [](int) { engine::Gui::Label("x"); }, "T", {}); });
    engine->StepFrames(2);
    EXPECT_EQ(returned.x, 30);
    EXPECT_EQ(returned.y, 40);
    EXPECT_GE(returned.width, 120) << "at least the asked size";
    EXPECT_GE(returned.height, 80);
    // The listener reads this variable by reference on each pass, so the move takes effect at the
    // very next step.
    asked = {300, 500, 120, 80};
    engine->Step();
    EXPECT_EQ(returned.x, 300);
    EXPECT_EQ(returned.y, 500);
}

TEST_F(GuiTest, TheMatrixMapsTrianglesAndControlsToPixels) {
    engine::Gui::AddOnGUI([] {
        // Scale by 2, then shift by (10, 20): the window's corner (5, 5) lands on pixel (20, 30).
        engine::Gui::SetMatrix({2, 10, 20});
        engine::Gui::Window(3, {5, 5, 50, 50}, [](int) { engine::Gui::Label("here"); }, std::nullopt, {});
        engine::Gui::SetMatrix({});
    });
    engine->StepFrames(2);
    ImDrawData* data = engine::Gui::DrawData();
    ASSERT_NE(data, nullptr);
    ASSERT_GT(data->CmdListsCount, 0);
    float minX = 1e9f, minY = 1e9f;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        for (const ImDrawVert& v : data->CmdLists[n]->VtxBuffer) {
            minX = std::min(minX, v.pos.x);
            minY = std::min(minY, v.pos.y);
        }
        for (const ImDrawCmd& cmd : data->CmdLists[n]->CmdBuffer) {
            // The interface origin maps to (10, 20), so a clip edge left of or above that point
            // would still be in unmapped units.
            EXPECT_GE(cmd.ClipRect.x, 10) << "clip rectangles are mapped too";
            EXPECT_GE(cmd.ClipRect.y, 20);
        }
    }
    // The window's border lies one unit outside its rectangle.
    EXPECT_NEAR(minX, 5 * 2 + 10, 2.5);
    // One unit of border is 2 pixels at this scale, so the top edge is expected near 28, which the
    // tolerance of 2.5 around 30 covers.
    EXPECT_NEAR(minY, 5 * 2 + 20, 2.5);
    EXPECT_EQ(data->DisplaySize.x, 1080);
    const auto label = engine::Gui::FindControl("here");
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->screenRect.x, label->rect.x * 2 + 10, 1e-3);
    // Positions take the scale and the shift, sizes the scale alone.
    EXPECT_NEAR(label->screenRect.width, label->rect.width * 2, 1e-3);
}

TEST_F(GuiTest, ACaptionLargerThanItsFixedButtonIsDrawnWholeInsideIt) {
    engine::GuiStyle big;
    big.fontSize = 60;
    big.textColor = {1, 0, 0, 1}; // picks the glyphs out of the frame's triangles
    engine::Gui::AddOnGUI([&] {
        engine::Gui::Window(4, {100, 100, 120, 120}, [&](int) { engine::Gui::Button("+", &big, 40, 40); }, std::nullopt,
                            {});
    });
    engine->StepFrames(2);
    const auto plus = engine::Gui::FindControl("+");
    ASSERT_TRUE(plus);
    ImDrawData* data = engine::Gui::DrawData();
    ASSERT_NE(data, nullptr);
    // The bounds start inverted: if no red vertex is found, the minimum stays above the maximum
    // and the assertion below stops the test.
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        for (const ImDrawVert& v : data->CmdLists[n]->VtxBuffer) {
            if (v.col == IM_COL32(255, 0, 0, 255)) {
                minX = std::min(minX, v.pos.x);
                maxX = std::max(maxX, v.pos.x);
                minY = std::min(minY, v.pos.y);
                maxY = std::max(maxY, v.pos.y);
            }
        }
    }
    ASSERT_LT(minY, maxY) << "the glyph is drawn";
    // Whole and centred: a clipped glyph is cut at the box's edge, off its middle.
    const float middleX = plus->screenRect.x + plus->screenRect.width / 2;
    const float middleY = plus->screenRect.y + plus->screenRect.height / 2;
    EXPECT_NEAR((minX + maxX) / 2, middleX, 3);
    EXPECT_NEAR((minY + maxY) / 2, middleY, 3);
    EXPECT_NEAR(maxX - minX, maxY - minY, 3) << "the plus is as wide as it is high";
}

TEST_F(GuiTest, AListenerThatThrowsInsideAWindowLeavesTheOthersDrawing) {
    engine::ConsoleCapture console;
    engine::Gui::AddOnGUI([] {
        engine::Gui::Window(1, {0, 0, 50, 50},
                            [](int) {
                                // The throw leaves this row and the window around it open, so that
                                // state must be unwound before the second listener draws.
                                engine::Gui::BeginHorizontal();
                                throw std::runtime_error("broken panel");
                            },
                            std::nullopt, {});
    });
    engine::Gui::AddOnGUI([] {
        engine::Gui::Window(2, {100, 100, 50, 50}, [](int) { engine::Gui::Label("still here"); }, std::nullopt, {});
    });
    engine->StepFrames(3);
    EXPECT_TRUE(engine::Gui::FindControl("still here"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "broken panel"));
}

TEST_F(GuiTest, AFrameWithoutElapsedTimeStillDraws) {
    int passes = 0;
    engine::Gui::AddOnGUI([&] { ++passes; });
    engine->Step(0);
    // Dear ImGui asserts on a zero time step from its second frame on, so it is the repeated step
    // that exercises the case.
    engine->Step(0);
    EXPECT_EQ(passes, 2);
}

} // namespace
