/*
 * Flies a RocketController through the field in small steps and watches what happens at each
 * height. Put builds bubbles and adds them to the selection, and Launch hands that selection over
 * before it starts Shoot, so bubbles have to be put before the launch. In flight the controller
 * empties the slot of each bubble it passes and places pooled explosions along the path. The
 * flight ends at full length, or outside the view once the selection is done; the tests then
 * notify the signal themselves.
 */
#include "game/play/boosters/RocketController.h"

#include "BoosterFixture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::play::test {
namespace {

struct RocketTest : BoosterTest {
    RocketController* rocket = nullptr;
    std::vector<BubbleComponent*> selection;
    int arrivals = 0;

    void SetUp() override {
        BoosterTest::SetUp();
        Play({". . . . . . . . . . Y"});
        rocket = Make<RocketController>();
    }

    /// A real bubble object at (x, y) in cell (row, column), hanging in the field.
    BubbleComponent* Put(int row, int column, float y, BubbleColor colour = BubbleColor::RED) {
        engine::SceneObject* object = engine::SceneObject::Create("Bubble");
        auto* bubble = object->AddComponent<BubbleComponent>();
        bubble->ID = CellExtension::RowId(row, column);
        bubble->ColorType = colour;
        bubble->State = BubbleState::HANG;
        // The height does not follow from the cell: x is 0 and y is the caller's choice, so
        // bubbles of one row can lie at exactly the same point of a vertical path.
        object->SetPosition({0, y, 0});
        session->DataSet().AddBubble(bubble);
        selection.push_back(bubble);
        return bubble;
    }

    /// Fires from (0, 0) towards `towards` (straight up by default) at 10 units per second.
    AsyncSemaphorePtr Launch(engine::Vector3 towards = {0, 1, 0}) {
        const AsyncSemaphorePtr signal = Fire();
        rocket->SetResults(selection);
        rocket->Shoot({{0, 0, 0}, towards}, 10, [this] { ++arrivals; });
        return signal;
    }
    // Counts the slots whose handle still resolves. A drop between two frames is the number of
    // selected bubbles passed in that frame, including those that do not burst.
    int Left() const {
        int left = 0;
        for (const auto& slot : rocket->BubbleComponents()) {
            left += slot.Get() != nullptr ? 1 : 0;
        }
        return left;
    }
    float Height() const { return rocket->_entryLoop->position().y; }
};

TEST_F(RocketTest, EachBubbleBurstsOnceOnTheFrameTheRocketReachesItsHeight) {
    camera->orthographicSize = 100; // a view too large to leave: the full flight
    Put(3, 0, 2.5f);
    Put(3, 1, 2.5f); // the same row: one haptic for both
    Put(1, 0, 5.5f);
    Put(1, 1, 5.5f, BubbleColor::QUICK_SAND); // passed, never burst
    const AsyncSemaphorePtr signal = Launch();
    std::vector<std::string> log;
    // At 10 units per second a step of 0.01 s moves the rocket 0.1 units, so the heights before
    // and after a step show whether it crossed 2.5 or 5.5 in that very frame. A slot emptied in
    // another frame is logged as late.
    while (rocket->IsFlying()) {
        const float before = Height();
        const int left = Left();
        engine.Step(0.01);
        if (Left() != left) {
            log.push_back(std::to_string(left - Left()) + (before < 2.5f && Height() >= 2.5f   ? " at 2.5"
                                                           : before < 5.5f && Height() >= 5.5f ? " at 5.5"
                                                                                               : " late"));
        }
        ASSERT_LT(engine::Time::frameCount(), 100000);
    }
    // The second pair includes the quicksand: its slot is emptied as the rocket passes, but it
    // earns no +1, so four emptied slots go with three of those entries.
    EXPECT_EQ(log, (std::vector<std::string>{"2 at 2.5", "2 at 5.5"}));
    EXPECT_EQ(arrivals, 1) << "the flight calls back once, and its tween is gone";
    EXPECT_NEAR(Height(), 20, 0.01);
    EXPECT_EQ(Haptics(), (std::vector<int>{1, 1})) << "one medium haptic per row and frame";
    const int plusOnes = static_cast<int>(std::count(calls.begin(), calls.end(), "miss +1"));
    EXPECT_EQ(plusOnes, 3);
    signal->Notify();
    Run(1.0f);
    EXPECT_FALSE(Holds(3, 0));
    EXPECT_FALSE(Holds(1, 0));
}

TEST_F(RocketTest, AnEmptySelectionStillFliesAndLeavesExplosionsEveryTwoUnits) {
    camera->orthographicSize = 100;
    const AsyncSemaphorePtr signal = Launch();
    std::vector<float> placed; // the rocket's height at each explosion placed
    std::map<const engine::SceneObject*, engine::Vector3> shown;
    while (rocket->IsFlying()) {
        engine.Step(0.01);
        std::map<const engine::SceneObject*, engine::Vector3> now;
        for (const auto& child : rocket->gameObject()->children()) {
            if (child->name() == "rocket_boom" && child->activeSelf()) {
                now[child.get()] = child->position();
                // Explosions are reused, so a new one need not be a new object. One counts as
                // placed if it was not shown in the frame before or now stands somewhere else.
                auto found = shown.find(child.get());
                if (found == shown.end() || !(found->second == child->position())) {
                    placed.push_back(child->position().y);
                }
            }
        }
        shown = std::move(now);
        ASSERT_LT(engine::Time::frameCount(), 100000);
    }
    EXPECT_EQ(arrivals, 1);
    // A flight of 20 units with an explosion every 2 gives 10; 9 is accepted too, as the tenth
    // falls right at the end of the flight.
    ASSERT_GE(placed.size(), 9u);
    EXPECT_LE(placed.size(), 10u);
    for (std::size_t i = 1; i < placed.size(); ++i) {
        EXPECT_GE(placed[i] - placed[i - 1], 1.99f) << i;
    }
    std::size_t made = 0;
    for (const auto& child : rocket->gameObject()->children()) {
        made += child->name() == "rocket_boom" ? 1 : 0;
    }
    // An explosion stays for 0.8 s, in which the rocket covers 8 units and places about four more,
    // so five objects can serve the whole flight.
    EXPECT_LE(made, 5u) << "explosions back in the pool are reused";
    Run(1.0f);
    std::size_t shownExplosions = 0;
    for (const auto& child : rocket->gameObject()->children()) {
        shownExplosions += child->name() == "rocket_boom" && child->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shownExplosions, 0u) << "each goes back after 0.8 s";
    signal->Notify();
}

TEST_F(RocketTest, ARocketLeavingTheViewStopsThereAndCallsBackOnce) {
    // The test camera sits at the origin with half a height of 5: the top edge is at y = 5.
    const AsyncSemaphorePtr signal = Launch();
    // The top edge is reached after 0.5 s, while the full 20 units would take 2 s, so a rocket
    // that has stopped after 1 s was stopped by the view.
    Run(1.0f);
    EXPECT_FALSE(rocket->IsFlying());
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(Height(), 5, 0.2);
    EXPECT_FALSE(rocket->_entryLoop->activeSelf());
    // Runs past the end of the full flight, when a tween that was still alive would call back a
    // second time.
    Run(2.0f);
    EXPECT_EQ(arrivals, 1);
    signal->Notify();
}

TEST_F(RocketTest, ARocketLeavingThroughASideStillBurstsTheSelectionAboveIt) {
    // The view is 2.8 units wide each side of the origin: at 45 degrees the rocket leaves it at a
    // height of 2.8, below a bubble its box met near the wall.
    Put(1, 10, 4.0f);
    // On this path x equals the height. The rocket crosses the side at 2.8 with the bubble at 4.0
    // still in its selection, so it has to fly on unseen until it has passed that height.
    const AsyncSemaphorePtr signal = Launch({1, 1, 0});
    Run(2.0f);
    EXPECT_EQ(Left(), 0) << "the rocket stopped at the side below a bubble of its selection";
    EXPECT_FALSE(rocket->IsFlying());
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(Height(), 4.0f, 0.2f) << "once the selection is done, outside the view it stops";
    signal->Notify();
    Run(1.0f);
    EXPECT_FALSE(Holds(1, 10));
}

TEST(RocketController, StopsOutsideTheViewOnEveryEdge) {
    struct Case {
        engine::Vector3 viewport;
        bool outside;
    };
    // Viewport coordinates run from 0 to 1 and the edges count as inside, as the corner (0, 1)
    // shows; a hundredth beyond a side is outside.
    const Case cases[] = {{{0.5f, 0.5f, 0}, false}, {{0, 1, 0}, false},        {{-0.01f, 0.5f, 0}, true},
                          {{1.01f, 0.5f, 0}, true}, {{0.5f, -0.01f, 0}, true}, {{0.5f, 1.01f, 0}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(RocketController::OutsideView(c.viewport), c.outside) << c.viewport.x << "," << c.viewport.y;
    }
}

} // namespace
} // namespace game::play::test
