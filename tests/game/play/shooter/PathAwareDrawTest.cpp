/*
 * Checks the draw that takes into account what the shooter can reach. The aiming scene supplies
 * the field, the shooter and its ray mask, and newProductBubble returns the next colour while
 * correcting the current one. Integer draws give their lowest value, so each outcome is fixed.
 */
#include "AimFixture.h"
#include "game/field/board/FieldRandom.h"
#include "game/play/shooter/BulletFactory.h"

namespace game::test {
namespace {

using C = BubbleColor;

struct PathAwareDrawTest : AimScene {
    void SetUp() override {
        // The base comes first because it prepares the scene that the lines below rely on;
        // TearDown undoes the steps in reverse.
        AimScene::SetUp();
        FieldContext::SetCurrentTable(&table);
        // Passing true switches presets off, so the field alone decides.
        BulletFactory::OnNewLevelLoaded(true);
        FieldRandom::SetSource([](int min, int) { return min; });
    }
    void TearDown() override {
        FieldRandom::SetSource({});
        BulletFactory::OnNewLevelLoaded(false);
        FieldContext::SetCurrentTable(nullptr);
        AimScene::TearDown();
    }
    int Draw(int& current, int next) {
        return BulletFactory::newProductBubble(current, next, ShooterPosition().xy(), shooter->RaycastLayerMask(),
                                               90 - BubbleShooter::DefaultAimLimit);
    }
};

TEST_F(PathAwareDrawTest, PrefersAColourThatJoinsAGroupAndAvoidsTheCurrentOne) {
    struct Case {
        const char* name;
        std::vector<Cell> field;
        int current;
        int expectedCurrent;
        int expectedNext;
    };
    // In the last case pink (4) is absent and becomes blue. The next is blue as well, although red
    // would differ: joining a pair outranks avoiding the current colour.
    const std::vector<Case> cases{
        {"a reachable pair beats a single", {{0, 0, C::RED}, {0, 4, C::BLUE}, {0, 5, C::BLUE}}, 1, 1, 3},
        {"another matching colour than the current",
         {{0, 1, C::BLUE}, {0, 2, C::BLUE}, {0, 7, C::GREEN}, {0, 8, C::GREEN}},
         3,
         3,
         7},
        {"a current colour not on the field is replaced", {{0, 4, C::BLUE}, {0, 5, C::BLUE}, {0, 0, C::RED}}, 4, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpField(c.field);
        int current = c.current;
        EXPECT_EQ(Draw(current, 0), c.expectedNext);
        EXPECT_EQ(current, c.expectedCurrent);
    }
}

TEST_F(PathAwareDrawTest, AWaitingNextColourOnTheFieldIsKeptAndAnEmptyFieldDrawsOneToSix) {
    SetUpField({{0, 0, C::RED}, {0, 4, C::BLUE}, {0, 5, C::BLUE}});
    int current = 3;
    // Red is a single and blue a pair, yet the waiting red stays.
    EXPECT_EQ(Draw(current, 1), 1);
    SetUpField({});
    std::vector<std::pair<int, int>> ranges;
    FieldRandom::SetSource([&](int min, int maxExclusive) {
        ranges.emplace_back(min, maxExclusive);
        return min;
    });
    EXPECT_EQ(Draw(current, 0), 1);
    // One draw replaces the current blue and one picks the next, both from 1 to 6.
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 7}, {1, 7}})) << "green is not drawn here";
}

} // namespace
} // namespace game::test
