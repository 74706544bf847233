/*
 * Checks how a screen's size and dpi become the field's geometry: visible rows, world size, canvas
 * units and the position of each cell. Most tests pass made-up facts to Compute and inspect the
 * returned value, which leaves no state behind. The others go through Configure, which sets the
 * geometry for the whole process and is what the static accessors and the cell functions of
 * BubbleComponent read. The fixture therefore configures default facts again after each test.
 */
#include "game/field/board/BubbleScreen.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Makes the resolution equal to the screen size. The default of 480 dpi gives a density of 3, as
// 480 / 160.
ScreenFacts Screen(int width, int height, float dpi = 480.0f) {
    ScreenFacts facts;
    facts.width = width;
    facts.height = height;
    facts.resolutionWidth = width;
    facts.resolutionHeight = height;
    facts.dpi = dpi;
    return facts;
}

struct BubbleScreenTest : ::testing::Test {
    // Without this, a screen configured by one test would still be in force for the next.
    void TearDown() override { BubbleScreen::Configure(ScreenFacts{}); }
};

// The f in the table is 9 × height / width, so 1080x2040 gives 17. The cases sit on both sides of
// a step: 16.95 still has 9 rows and 17 has 10. From 19 on the row count stays at 12, and at 20
// only the bottom margin drops to 0.
TEST_F(BubbleScreenTest, RowsAndWorldSizeByScreenShape) {
    struct Case {
        int width, height;
        float layoutLines;
        int visibleLines;
        float bottomLines;
        bool pad;
        float physicWidth, physicHeight;
    };
    // About 12.9067, the world height of a 9:16 screen. Phones keep the width of 7.26 and grow in
    // height; the tablet keeps this height and widens to 9.68.
    const float design = 7.26f / 0.5625f;
    const Case cases[] = {
        {1080, 1920, 9, 9, 1.2f, false, 7.26f, design},                // 9:16, f = 16
        {1080, 2034, 9, 9, 1.2f, false, 7.26f, 7.26f * 2034 / 1080},   // f = 16.95
        {1080, 2040, 10, 10, 0.8f, false, 7.26f, 7.26f * 2040 / 1080}, // f = 17
        {1080, 2160, 11, 11, 0.6f, false, 7.26f, 7.26f * 2160 / 1080}, // f = 18
        {1080, 2280, 12, 12, 0.4f, false, 7.26f, 7.26f * 2280 / 1080}, // f = 19
        {1080, 2340, 12, 12, 0.4f, false, 7.26f, 7.26f * 2340 / 1080}, // f = 19.5
        {1080, 2400, 12, 12, 0.0f, false, 7.26f, 7.26f * 2400 / 1080}, // f = 20
        {1536, 2048, 9, 9, 1.2f, true, design * 0.75f, design},        // a tablet, f = 12
    };
    for (const Case& c : cases) {
        // Names the screen in a failure message, since all cases share the same checks.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const auto g = BubbleScreen::Compute(Screen(c.width, c.height));
        EXPECT_FLOAT_EQ(g.LayoutLines, c.layoutLines);
        EXPECT_EQ(g.VisibleLines, c.visibleLines);
        EXPECT_FLOAT_EQ(g.UIBottomLines, c.bottomLines);
        EXPECT_EQ(g.PadDevice, c.pad);
        EXPECT_NEAR(g.PhysicWidth, c.physicWidth, 1e-4);
        EXPECT_NEAR(g.PhysicHeight, c.physicHeight, 1e-4);
        EXPECT_FLOAT_EQ(g.CameraSize, g.PhysicHeight * 0.5f);
        EXPECT_FLOAT_EQ(g.MoveSpeed, g.PhysicHeight * 0.4f);
        // The playground, the design height and the row spacing don't depend on the screen. The
        // spacing is 0.66 × √3 / 2, the row distance of tightly packed circles 0.66 wide.
        EXPECT_FLOAT_EQ(g.PlaygroundWidth, 7.26f);
        EXPECT_NEAR(g.DesignPlaygroundHeight, 12.9067f, 1e-4);
        EXPECT_NEAR(g.BubbleVerticalOffset, 0.5715768f, 1e-6);
    }
}

// Pins the boundary itself: a ratio of exactly 0.5625 must not count as a pad.
TEST_F(BubbleScreenTest, NineBySixteenIsAPhone) {
    const auto g = BubbleScreen::Compute(Screen(1080, 1920));
    EXPECT_FLOAT_EQ(g.ActualRatio, 0.5625f);
    EXPECT_FALSE(g.PadDevice);
    EXPECT_FLOAT_EQ(g.Density, 3.0f);
}

TEST_F(BubbleScreenTest, CanvasUnits) {
    const auto phone = BubbleScreen::Compute(Screen(1080, 1920, 480));
    EXPECT_FLOAT_EQ(phone.Dp2CanvasDimension(60), 242.0f); // n = 180, 1452 × 180 / 1080
    EXPECT_FLOAT_EQ(phone.BannerHeight, 242.0f);
    // One canvas unit is 7.26 / 1452 = 0.005 world units on a phone, so 270 units come to 1.35.
    EXPECT_NEAR(phone.BubbleContainerVerticalOffset, 270 * 7.26f / 1452, 1e-6);
    EXPECT_FLOAT_EQ(phone.GetCanvasSize().x, 1452.0f);
    EXPECT_NEAR(phone.GetCanvasSize().y, 1452 / 0.5625f, 1e-3);

    const auto pad = BubbleScreen::Compute(Screen(1536, 2048, 264));
    // A pad scales by height, not width: density is 264 / 160 = 1.65, so 60 dp are 99 pixels, or
    // about 124.8 canvas units of 2581.
    EXPECT_FLOAT_EQ(pad.Dp2CanvasDimension(60), 2581.0f * 99 / 2048); // n = int(1.65 × 60 + 0.5)
    EXPECT_NEAR(pad.CanvasDimension2PhysicSize(2581), pad.DesignPlaygroundHeight, 1e-4);
    EXPECT_FLOAT_EQ(pad.GetCanvasSize().x, 0.75f * 2581);

    ScreenFacts tablet = Screen(1080, 1920);
    // The flag alone changes the banner: the same phone-shaped screen now gets about 403.3 units
    // where it had 242.
    tablet.adTabletDevice = true;
    EXPECT_FLOAT_EQ(BubbleScreen::Compute(tablet).BannerHeight, 1452.0f * 300 / 1080);

    for (const auto& g : {phone, pad}) {
        for (float x : {0.0f, 1.0f, 270.0f, 2581.0f}) {
            // The tolerance grows with the value, from 0.001 at 0 to about 2.6 at 2581, to allow
            // for float rounding.
            EXPECT_NEAR(g.PhysicSize2Dimension(g.CanvasDimension2PhysicSize(x)), x, 1e-3f * (1 + x));
        }
    }
}

TEST_F(BubbleScreenTest, ProcessGeometryFollowsTheConfiguredScreen) {
    BubbleScreen::Configure(Screen(1080, 2400));
    EXPECT_EQ(BubbleScreen::VisibleLines(), 12);
    // Half of the playground width of 7.26 on either side of the centre.
    EXPECT_FLOAT_EQ(BubbleScreen::PlaygroundLeft(), -3.63f);
    EXPECT_FLOAT_EQ(BubbleScreen::PlaygroundRight(), 3.63f);
    // These facts carry no layerByName, so this is the layer number used without a lookup.
    EXPECT_EQ(BubbleScreen::LayerDefault(), 0);
    EXPECT_NE(BubbleScreen::LayerIgnoreRaycast(), BubbleScreen::LayerDefault());
    EXPECT_NE(BubbleScreen::LayerIdUI(), BubbleScreen::LayerIDDefault());

    ScreenFacts named = Screen(1080, 1920);
    // Returns 9 for "Air" and 1 for any other name, so the checks below show that the lookup is
    // used and replaces the default of 0.
    named.layerByName = [](std::string_view name) { return name == "Air" ? 9 : 1; };
    BubbleScreen::Configure(named);
    EXPECT_EQ(BubbleScreen::LayerAir(), 9);
    EXPECT_EQ(BubbleScreen::LayerDefault(), 1);
}

TEST_F(BubbleScreenTest, InitializeWritesTheStartupLineToTheDebugLog) {
    BubbleScreen::Configure(Screen(1080, 1920));
    engine::ConsoleCapture console;
    engine::Application::SetIdentifier("com.bubble.shooter");
    // Needed after each change of identifier, so that the log takes up the new package name before
    // Initialize writes.
    Quenmark::Log::Reinitialize();
    BubbleScreen::Initialize();
    EXPECT_TRUE(console.Lines().empty()); // a release package writes nothing

    engine::Application::SetIdentifier("com.bubble.shooter.test");
    Quenmark::Log::Reinitialize();
    BubbleScreen::Initialize();
    // The capture spans both Initialize calls, so one line in total also confirms that the first
    // call added none.
    ASSERT_EQ(console.Lines().size(), 1u);
    const std::string line = console.Lines()[0].text;
    // Finding the text at position 0 makes this a prefix check. The height is 12.90666..., and the
    // text stops at 12.9066 so that the digits after it are left open.
    EXPECT_EQ(line.rfind("BubbleSize = 0.66,Screen[1080x1920],Physics[7.26x12.9066", 0), 0u) << line;
    EXPECT_NE(line.find("],Resolution[1080x1920],Playground = 7.26"), std::string::npos) << line;
}

TEST_F(BubbleScreenTest, ApplicationScreenIsTheEngineScreen) {
    engine::Application::SetScreen(1440, 3200, 560);
    const ScreenFacts facts = BubbleScreen::ApplicationScreen();
    EXPECT_EQ(facts.width, 1440);
    EXPECT_EQ(facts.height, 3200);
    EXPECT_FLOAT_EQ(facts.dpi, 560);
    // 9 × 3200 / 1440 is 20, which falls in the 12-row range.
    EXPECT_EQ(BubbleScreen::Compute(facts).VisibleLines, 12);
}

TEST_F(BubbleScreenTest, ZeroSizedScreenFallsBackToTheDesignShape) {
    // With both sides 0 there is no ratio to compute, so the 9:16 shape and its 9 rows are
    // expected.
    const auto g = BubbleScreen::Compute(Screen(0, 0));
    EXPECT_FLOAT_EQ(g.ActualRatio, 0.5625f);
    EXPECT_EQ(g.VisibleLines, 9);
}

TEST_F(BubbleScreenTest, CellPositions) {
    BubbleScreen::Configure(Screen(1080, 1920));
    // The centre of row 0 lies half a bubble below the top edge, at about 6.12 on this screen.
    const float top = (BubbleScreen::PhysicHeight() - 0.66f) / 2;
    const engine::Vector3 oddRow = BubbleComponent::GetLocalPosition(1, 0);
    // An odd row is shifted right by half a bubble: -3.63 + 0.33 + 0.33 = -2.97.
    EXPECT_NEAR(oddRow.x, -2.97f, 1e-5);
    EXPECT_NEAR(oddRow.y, top - 0.5715768f, 1e-5);
    EXPECT_EQ(oddRow.z, 0.0f);
    // Column 0 and column 10 of an even row touch the walls; row 0 the top of the world.
    EXPECT_NEAR(BubbleComponent::GetLocalPosition(0, 0).x - 0.33f, BubbleScreen::PlaygroundLeft(), 1e-5);
    // Eleven bubbles of 0.66 fill the 7.26 exactly, so column 10 is centred at 3.3 and ends at
    // 3.63.
    EXPECT_NEAR(BubbleComponent::GetLocalPosition(0, 10).x + 0.33f, BubbleScreen::PlaygroundRight(), 1e-5);
    EXPECT_NEAR(BubbleComponent::GetLocalPosition(0, 0).y + 0.33f, BubbleScreen::PhysicHeight() / 2, 1e-5);

    // Every seat's centre maps back to its own cell.
    for (int row = 0; row < 14; ++row) {
        // Odd rows have one seat fewer, so the last column depends on the row.
        for (int column = 0; column <= CellExtension::LastColumn(row); ++column) {
            const engine::Vector3 p = BubbleComponent::GetLocalPosition(row, column);
            EXPECT_EQ(BubbleComponent::GetIDByLocationPosition(p.x, p.y), CellExtension::RowId(row, column));
            EXPECT_EQ(BubbleComponent::GetColumnByX(p.x, row), column);
        }
    }
    // On an odd row the right wall never gives column 10.
    EXPECT_EQ(BubbleComponent::GetColumnByX(3.62f, 1), 9);
    // The same x lies inside column 10 on an even row, which covers 2.97 to 3.63. On the odd row
    // above, column 9 ends at 3.3, so the result is held at the last seat.
    EXPECT_EQ(BubbleComponent::GetColumnByX(3.62f, 2), 10);
}

} // namespace
} // namespace game
