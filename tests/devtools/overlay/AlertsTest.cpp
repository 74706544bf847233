/*
 * Raises alerts through the debug box and checks which one is drawn, how a tapped button dismisses
 * it and when the next appears. Messages sit on a stack, so the newest is shown first, and a 0.2 s
 * pause separates a dismissal from the next alert. Time moves only when a test steps the engine,
 * so the step lengths decide which side of the pause a check falls on.
 */
#include "devtools/DevtoolsFixture.h"
#include "devtools/overlay/AlertWindow.h"
#include "devtools/overlay/DebugBox.h"
#include "engine/core/Console.h"

namespace devtools::test {

namespace {

struct AlertsTest : DevtoolsTest {
    // Alerts wait 0.2 s after the last dismissal, and the first counts from the start.
    AlertsTest() { Step(1, 0.25); }
    // Valid only while an alert window is open: the lookup gives null once the emptied window has
    // closed.
    AlertsManager& Manager() { return DebugBox::Get()->FindWindow<AlertWindow>()->Manager(); }
    /// The message the last pass showed, or none.
    std::optional<std::string> Shown() const {
        // Title and button captions are skipped, so what remains in the alert's window is its
        // message text.
        for (const auto& control : engine::Gui::Controls()) {
            if (control.windowId == 667 && control.caption != "提示" && control.caption != "确定" &&
                control.caption != "继续" && control.caption != "取消") {
                return control.caption;
            }
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(AlertsTest, TheNewestShowsFirstAndTheNextComesBackAtTheDefaultPlaceAfterAPause) {
    DebugBox::Alert("A", MessageType::Info);
    DebugBox::Alert("B", MessageType::Error);
    EXPECT_TRUE(console.Contains("[ODB] alert Error B"));
    Step(2);
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(Manager().Messages().top().Type, MessageType::Error);
    EXPECT_EQ(AlertsManager::ColorOf(MessageType::Error), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(AlertsManager::ColorOf(MessageType::Info), engine::Color(1, 1, 1, 1));
    Tap("确定");
    // 0.05 s is still inside the pause; the 0.2 s step further down carries the clock past it.
    Step(1, 0.05);
    EXPECT_EQ(Shown(), std::nullopt) << "nothing for 0.2 s after a dismissal";
    EXPECT_EQ(Manager().Messages().size(), 1u);
    Step(1, 0.2);
    Step();
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(Manager().AlertRect().x, 100);
    EXPECT_EQ(Manager().AlertRect().y, 400);
    Tap("确定");
    Step(2, 0.2);
    EXPECT_EQ(DebugBox::Get()->FindWindow<AlertWindow>(), nullptr) << "the empty window closes";
}

TEST_F(AlertsTest, AButtonPopsItsMessageBeforeItsActionRuns) {
    // 99 is a marker for "the action never ran", as no test here stacks that many messages.
    std::size_t leftWhenRun = 99;
    MessageSlice slice(MessageType::Warning, "sure?", "继续", [&] { leftWhenRun = Manager().Messages().size(); });
    slice.AddMenu("取消", {});
    DebugBox::Message(slice);
    // An empty message adds nothing: the count seen by the action below is 0, not 1.
    DebugBox::Message(std::nullopt);
    Step(2);
    ASSERT_EQ(Shown(), "sure?");
    Tap("继续");
    EXPECT_EQ(leftWhenRun, 0u);

    DebugBox::Message(slice);
    leftWhenRun = 99;
    Step(2, 0.25);
    Tap("取消");
    EXPECT_EQ(leftWhenRun, 99u) << "取消 has no action";
    EXPECT_TRUE(Manager().Messages().empty());
}

TEST_F(AlertsTest, AnAlertRaisedByAnActionShowsAfterThePause) {
    // With no button text given, the slice gets the default 确定 button, which still runs the
    // action.
    MessageSlice slice(MessageType::Info, "first", std::nullopt,
                       [] { DebugBox::Alert("second", MessageType::Warning); });
    DebugBox::Message(slice);
    Step(2);
    Tap("确定");
    // The first message was popped before its action pushed the second, so one is left.
    ASSERT_EQ(Manager().Messages().size(), 1u);
    EXPECT_EQ(Manager().Messages().top().Message, "second");
    Step();
    EXPECT_EQ(Shown(), std::nullopt);
    Step(1, 0.25);
    Step();
    EXPECT_EQ(Shown(), "second");
}

TEST_F(AlertsTest, ABlankAlertOpensAWindowThatClosesWithoutShowing) {
    DebugBox::Alert("  \t", MessageType::Warning);
    ASSERT_NE(DebugBox::Get()->FindWindow<AlertWindow>(), nullptr);
    EXPECT_TRUE(Manager().Messages().empty());
    // One pass is enough for the window to find its stack empty and close.
    Step();
    EXPECT_EQ(DebugBox::Get()->FindWindow<AlertWindow>(), nullptr);
    EXPECT_EQ(Shown(), std::nullopt);
}

TEST_F(AlertsTest, TheOpenAlertWindowSwallowsTouches) {
    DebugBox::Alert("A", MessageType::Info);
    // The point lies left of the alert's default place at x = 100, so touches are caught outside
    // the box too.
    EXPECT_EQ(engine::EventSystem::TargetAt({10, 10}, 1080, 1920), DebugBox::Get()->gameObject());
}

} // namespace devtools::test
