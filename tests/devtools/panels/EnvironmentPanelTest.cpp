/*
 * Tests the environment page of the overlay and the small text helpers of its tabs. OpenPage()
 * brings the page up through the real overlay; the tests then tap tabs and buttons by caption and
 * check both the text drawn and the engine state behind it. Frames are stepped between taps so
 * that the next caption is on screen.
 */
#include "devtools/panels/EnvironmentPanel.h"

#include "devtools/DevtoolsFixture.h"
#include "devtools/panels/EnvironmentTabs.h"
#include "engine/ui/EventSystem.h"

namespace devtools::test {

namespace {

struct EnvironmentPanelTest : DevtoolsTest {
    /// The overlay expanded on the environment page (the console comes first).
    void OpenPage() {
        DebugBox::Run();
        Scanned();
        Step(2);
        Tap("FPS");
        Step();
        Tap("开发环境");
        Step();
        ASSERT_TRUE(Drawn("设备信息"));
    }
};

} // namespace

TEST(EnvironmentTabs, MegabytesAreDecimalAndTruncated) {
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    // A megabyte is 1000000 bytes and the rest is cut: 1999999 gives 1MB. The last case lies above
    // the signed 32-bit range.
    for (const Case& c : {Case{0, "0MB"}, Case{999999, "0MB"}, Case{1999999, "1MB"}, Case{2500000000ull, "2500MB"}}) {
        EXPECT_EQ(Megabytes(c.bytes), c.text) << c.bytes;
    }
}

TEST(EnvironmentTabs, QualityMarksTheEnds) {
    EXPECT_EQ(QualityMark(0, 3), " [最低]");
    EXPECT_EQ(QualityMark(1, 3), "");
    EXPECT_EQ(QualityMark(2, 3), " [最高]");
    // With one level, index 0 is both ends at once, and the lowest mark wins.
    EXPECT_EQ(QualityMark(0, 1), " [最低]") << "a single level is the lowest";
}

TEST_F(EnvironmentPanelTest, TheSwitchDecidesWhetherTouchesStopAtTheOverlay) {
    OpenPage();
    auto* host = DebugBox::Get()->gameObject();
    EXPECT_NE(engine::EventSystem::TargetAt({540, 300}, 1080, 1920), host);
    // The page starts with the switch off, so the first tap makes the host the touch target and
    // the second one frees the game again.
    Tap("当前页卡拦截事件");
    EXPECT_EQ(engine::EventSystem::TargetAt({540, 300}, 1080, 1920), host);
    Tap("当前页卡拦截事件");
    EXPECT_NE(engine::EventSystem::TargetAt({540, 300}, 1080, 1920), host);
}

TEST_F(EnvironmentPanelTest, TabsShowTheirFactsAndRunTheirActions) {
    OpenPage();
    EXPECT_TRUE(Drawn("System Information"));
    Step();
    Tap("屏幕信息");
    Step();
    EXPECT_TRUE(Drawn("分辨率：1080x1920"));
    EXPECT_TRUE(Drawn("Density:3"));
    // Read first because the starting mode is not fixed; the test checks a change and a return,
    // not a certain value.
    const bool fullScreen = engine::Application::fullScreen();
    Tap("全屏");
    EXPECT_NE(engine::Application::fullScreen(), fullScreen);
    Step();
    Tap("全屏");
    EXPECT_EQ(engine::Application::fullScreen(), fullScreen) << "twice is back where it started";

    Tap("美术品质");
    // Sets a known start at the lowest of the levels 0 to 2.
    engine::Application::SetQualityLevel(0);
    Step();
    EXPECT_TRUE(Drawn("图形质量：Low [最低]"));
    Tap("降低一级图形质量");
    EXPECT_EQ(engine::Application::qualityLevel(), 0) << "the lowest stays";
    Step();
    Tap("提升一级图形质量");
    Step();
    Tap("提升一级图形质量");
    Step();
    // The third raise finds level 2 already reached: 0, 1, 2, and 2 again.
    Tap("提升一级图形质量");
    Step();
    EXPECT_EQ(engine::Application::qualityLevel(), 2);
    EXPECT_TRUE(Drawn("图形质量：High [最高]"));

    Tap("项目信息");
    Step();
    EXPECT_TRUE(Drawn("开发构建：True"));
    // Comes last, since the engine is quitting from here on.
    Tap("退出程序");
    EXPECT_TRUE(engine->IsQuitting());
}

} // namespace devtools::test
