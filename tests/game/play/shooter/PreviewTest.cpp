/*
 * Checks which cells the shooter marks as a booster's preview while the player aims, and the
 * sweeps that try many aims in one call. Most tests fill a field, set the shooter's mode, aim
 * through Redraw and compare SkillHitCache or SkillEffects with cells worked out by hand. The
 * plain bomb tests skip the trace: they set the track seat and call CollectBomb themselves. Static
 * switches and PlayServices hooks are set inside the test that needs them, before the call that
 * reads them.
 */
#include "AimFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Session.h"
#include "game/play/boosters/NectarController.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace game::test {
namespace {

// Works on a copy, so the shooter's own set keeps its order. Expected lists must therefore be
// written in ascending id order, which runs row by row.
std::vector<int> Sorted(const IntSet& set) {
    std::vector<int> cells = set.Items();
    std::sort(cells.begin(), cells.end());
    return cells;
}

/// Markers the track takes from a pool that only counts them.
struct CountingPool final : ISelectionPool {
    // Markers taken and not yet given back, so it equals the markers on show and returns to 0 once
    // the preview is cleared.
    int out = 0;
    engine::SceneObject* RetrieveSelection() override {
        ++out;
        return engine::SceneObject::Create("Marker");
    }
    void RecycleSelection(engine::SceneObject* marker) override {
        --out;
        engine::Object::DestroyImmediate(marker);
    }
};

struct PreviewTest : AimScene {
    // Draws over the last target record, which is how a test sees whether an unchanged seat keeps
    // its old preview.
    void Aim(float degrees) { shooter->DrawBulletTrack(TouchAt(degrees)); }
    /// A drag redraw: the record is reset before the trace.
    void Redraw(float degrees) {
        shooter->ResetTarget();
        Aim(degrees);
    }
};

TEST_F(PreviewTest, TheBombMarksTwoRingsClippedByTheEdgeAndTheFirstVisibleRow) {
    SetUpField({});
    shooter->SetTrackSeat(Id(2, 0));
    shooter->CollectBomb();
    // In open field the two rings span 3, 4, 5, 4 and 3 cells over five rows. Around (2, 0) the
    // left edge cuts these to 2, 2, 3, 2 and 2, which makes 11.
    const std::vector<int> edge{Id(0, 0), Id(0, 1), Id(1, 0), Id(1, 1), Id(2, 0), Id(2, 1),
                                Id(2, 2), Id(3, 0), Id(3, 1), Id(4, 0), Id(4, 1)};
    EXPECT_EQ(Sorted(shooter->SkillHitCache()), edge);

    shooter->SetTrackSeat(Id(3, 5));
    shooter->CollectBomb();
    EXPECT_EQ(shooter->SkillHitCache().Count(), 19) << "two full rings in open field";

    Session::isIgnoreOneLine = true; // row 0 is above the first visible row
    shooter->SetTrackSeat(Id(2, 0));
    shooter->CollectBomb();
    std::vector<int> visible(edge.begin() + 2, edge.end());
    EXPECT_EQ(Sorted(shooter->SkillHitCache()), visible);

    shooter->SetTrackSeat(-1);
    shooter->CollectBomb();
    EXPECT_TRUE(shooter->SkillHitCache().Empty()) << "no seat, no cells";
}

TEST_F(PreviewTest, ABombAimedWhereNoSeatExistsShowsNothing) {
    CountingPool pool;
    play::PlayServices::Get().SelectionPool = [&pool]() -> ISelectionPool* { return &pool; };
    auto* trackObject = engine::SceneObject::Create("Track");
    shooter->trackRender = trackObject->AddComponent<TrackRender2>();
    shooter->mode = ShooterMode::Bomb;
    SetUpField({{2, 5}});
    Redraw(0);
    const int marked = shooter->SkillHitCache().Count();
    EXPECT_GT(marked, 0);
    EXPECT_EQ(pool.out, marked) << "each cell is a marker through the track";
    SetUpField({});
    Redraw(40); // a wall, then the empty top reflects the bomb away: no seat
    EXPECT_EQ(shooter->Target().trackSeat, -1);
    EXPECT_TRUE(shooter->SkillHitCache().Empty());
    EXPECT_EQ(pool.out, 0);
}

// The six edges surround (1, 5). The bomb's rings around (3, 5) cover the coin's main cell and
// four of the edges, (1, 4), (1, 6), (2, 5) and (2, 6); those hits must fold into the main cell,
// listed once.
TEST_F(PreviewTest, TheBigCoinsEdgesMarkItsOwnCellOnce) {
    const int main = Id(1, 5);
    const std::vector<int> edges{Id(1, 4), Id(1, 6), Id(2, 5), Id(2, 6), Id(0, 5), Id(0, 6)};
    play::PlayServices::Get().BigCoinLookup = [main, edges] { return BigCoinSelection{main, {}, edges}; };
    SetUpField({});
    shooter->SetTrackSeat(Id(3, 5));
    shooter->CollectBomb();
    const IntSet& cells = shooter->SkillHitCache();
    EXPECT_TRUE(cells.Contains(main));
    for (int edge : edges) {
        EXPECT_FALSE(cells.Contains(edge)) << edge;
    }
    EXPECT_EQ(std::count(cells.begin(), cells.end(), main), 1);
}

TEST_F(PreviewTest, TheRocketSelectsAirAndVisibleBubblesUpToItsCap) {
    shooter->mode = ShooterMode::Rocket;
    Session::isIgnoreOneLine = true; // row 0 is not on screen
    SetUpField({});
    PutOnObject(0, 5);
    PutOnObject(2, 5);
    PutOnObject(3, 5, BubbleColor::Air);
    Redraw(0);
    std::vector<int> selected;
    // SkillEffects keeps the order of the hits, so it is compared unsorted; SkillHitCache is
    // sorted first because only its content counts.
    for (const BubbleComponent* bubble : shooter->SkillEffects()) {
        selected.push_back(bubble->ID);
    }
    EXPECT_EQ(selected, (std::vector<int>{Id(3, 5), Id(2, 5)})) << "nearest first, air included, row 0 left out";
    EXPECT_EQ(Sorted(shooter->SkillHitCache()), (std::vector<int>{Id(2, 5), Id(3, 5)}));

    // 45 things on the line before the bubbles use up the cast's hits.
    const float gunY = ShooterPosition().y;
    // The decoys stand from 1.0 to 1.0 + 44 * 0.05 = 3.2 above the gun. With a radius of 0.01 they
    // do not overlap, so the cast meets them as separate hits.
    for (int i = 0; i < 45; ++i) {
        auto* decoy = engine::SceneObject::Create("Decoy");
        decoy->SetTag("Untagged");
        decoy->localPosition = {0, gunY + 1.0f + 0.05f * static_cast<float>(i), 0};
        decoy->AddComponent<engine::CircleCollider2D>()->radius = 0.01f;
    }
    Redraw(0);
    EXPECT_TRUE(shooter->SkillEffects().empty());
    EXPECT_TRUE(shooter->SkillHitCache().Empty());
}

TEST_F(PreviewTest, TheRainbowFollowsItsSeatAndKeepsItWhileTheSeatStays) {
    shooter->mode = ShooterMode::Nectar;
    // Cells given without a colour are red, so the reds here are (0, 5) and (0, 9).
    SetUpField({{0, 0, BubbleColor::BLUE}, {0, 5}, {0, 9}, {1, 2, BubbleColor::YELLOW}});
    Redraw(0);
    ASSERT_GE(shooter->Target().trackSeat, 0);
    std::vector<BubbleComponent*> components;
    std::vector<int> ids;
    NectarController::Rainbow(components, ids, table, shooter->Target().trackSeat, -1);
    EXPECT_EQ(shooter->SkillEffects(), components) << "the preview is the rainbow's own selection";
    EXPECT_TRUE(shooter->SkillHitCache().Contains(Id(0, 9))) << "every red on the board";
    EXPECT_FALSE(shooter->SkillHitCache().Contains(Id(0, 0)));

    Put(0, 8); // one more red
    Aim(0);    // the tutorial's finger: no reset, the same seat
    EXPECT_FALSE(shooter->SkillHitCache().Contains(Id(0, 8))) << "the same seat keeps its preview";
    Redraw(0); // a drag recomputes
    EXPECT_TRUE(shooter->SkillHitCache().Contains(Id(0, 8)));
}

// Of the bubbles in row 0 only (0, 5) touches the hit cell (1, 4), so the preview is that one plus
// the two bubbles of row 1. Both (0, 0) and (0, 10) are too far away.
TEST_F(PreviewTest, TheLaserMarksTheHitRowAndItsOffRowNeighbours) {
    shooter->mode = ShooterMode::Laser;
    SetUpField({{0, 0}, {0, 5}, {0, 10}, {1, 4}, {1, 7}});
    Redraw(0);
    ASSERT_EQ(shooter->Target().seat, Id(1, 4)) << "the laser hits row 1";
    // Row 1 and the neighbours of the hit cell in rows 0 and 2 that hold a bubble.
    EXPECT_EQ(Sorted(shooter->SkillHitCache()), (std::vector<int>{Id(0, 5), Id(1, 4), Id(1, 7)}));
    Put(1, 1);
    Aim(0); // the tutorial's finger: no reset, the same row is hit
    EXPECT_EQ(shooter->SkillHitCache().Count(), 3) << "the same row keeps its preview";
    Redraw(0);
    EXPECT_EQ(shooter->SkillHitCache().Count(), 4);
}

TEST_F(PreviewTest, AModeWithoutAPreviewIsOutOfRange) {
    shooter->mode = ShooterMode::MultiShot;
    EXPECT_THROW(shooter->RunDrawLines(), std::out_of_range);
    for (ShooterMode none : {ShooterMode::Bubble, ShooterMode::Kill}) {
        shooter->mode = none;
        EXPECT_NO_THROW(shooter->RunDrawLines());
    }
}

TEST_F(PreviewTest, ThePreviewOfAModeMatchesWhatTheArmedAimShows) {
    SetUpField({});
    for (Cell cell : std::vector<Cell>{{0, 3}, {0, 4, BubbleColor::BLUE}, {1, 4}, {1, 5, BubbleColor::BLUE}, {2, 6}}) {
        PutOnObject(cell.row, cell.column, cell.color);
    }
    for (ShooterMode mode : {ShooterMode::Bomb, ShooterMode::Rocket, ShooterMode::Nectar, ShooterMode::Laser}) {
        SCOPED_TRACE(static_cast<int>(mode));
        shooter->mode = mode;
        Redraw(10);
        // Taken as a sorted copy before PreviewSelection runs, so the later call cannot change the
        // armed result.
        const std::vector<int> armed = Sorted(shooter->SkillHitCache());
        // Back to the bubble mode, so the simulated set can come only from the mode passed in, not
        // from the one that is armed.
        shooter->mode = ShooterMode::Bubble;
        const std::vector<int> simulated = Sorted(shooter->PreviewSelection(mode, TouchAt(10)));
        EXPECT_FALSE(armed.empty());
        EXPECT_EQ(simulated, armed);
    }
    EXPECT_TRUE(shooter->PreviewSelection(ShooterMode::Bubble, TouchAt(10)).Empty());
}

TEST_F(PreviewTest, TheSweepsCover47And140AimsAndFewerWhenNarrowed) {
    SetUpField({{0, 2}, {0, 3}, {1, 3}, {0, 8}});
    shooter->GetMaxConnectionCount(false);
    EXPECT_EQ(shooter->simulatedAims, 47);
    EXPECT_TRUE(shooter->Points().empty()) << "the sweep ends the gesture";
    const IntSet& seats = shooter->DrawVirtualTrack();
    // One aim per degree over the default range: 2 * 70 = 140.
    EXPECT_EQ(shooter->virtualAims, 140);
    EXPECT_FALSE(seats.Empty());
    EXPECT_FALSE(seats.Contains(-1));
    for (int seat : seats) {
        EXPECT_EQ(table.LiveBubble(seat), nullptr) << "a landing seat is free: " << seat;
    }

    shooter->SetShooterAngleHalf(1);
    const float narrowed = shooter->AimLimit();
    ASSERT_LT(narrowed, BubbleShooter::DefaultAimLimit);
    shooter->simulatedAims = shooter->virtualAims = 0;
    shooter->GetMaxConnectionCount(true);
    shooter->DrawVirtualTrack();
    EXPECT_LT(shooter->simulatedAims, 47);
    // A limit that is not whole rounds the count up: 30.2 degrees would give 60.4 and so 61 aims.
    EXPECT_EQ(shooter->virtualAims, static_cast<int>(std::ceil(2 * narrowed)));
}

TEST_F(PreviewTest, TheVirtualSweepLogsItsRangeAndSeats) {
    SetUpField({});
    // The identifier has to change before Reinitialize, so that the log sets itself up for the
    // debug package.
    engine::Application::SetIdentifier("com.bubble.shooter.test"); // a debug package logs
    Quenmark::Log::Reinitialize();
    {
        engine::ConsoleCapture console;
        const IntSet& seats = shooter->DrawVirtualTrack();
        EXPECT_TRUE(console.Contains("start angle is -70"));
        EXPECT_TRUE(console.Contains("end angle is 70"));
        ASSERT_FALSE(seats.Empty()) << "the empty top takes the straight aims";
        EXPECT_TRUE(console.Contains("Raycast seats are:\n" + std::to_string(seats.Items().front()) + ", "));
    }
}

// The count starts at the neighbours of the seat, which itself stays empty. Red finds (1, 5) and
// from there (0, 5) and (0, 6), which makes 3; blue finds only (1, 4). A seat of -1 gives 0.
TEST_F(PreviewTest, GroupCountsFollowOnlyTheColourFromTheSeatsNeighbours) {
    // Reds linked to the seat (2, 5) through (1, 5); a red apart and a blue between are not.
    SetUpField({{1, 5}, {0, 5}, {0, 6}, {0, 0}, {1, 4, BubbleColor::BLUE}});
    const int red = BubbleColorExtension::Value(BubbleColor::RED);
    EXPECT_EQ(shooter->GetConnectionCount(Id(2, 5), red), 3);
    EXPECT_EQ(shooter->GetConnectionCount(Id(2, 5), BubbleColorExtension::Value(BubbleColor::BLUE)), 1);
    EXPECT_EQ(shooter->GetConnectionCount(-1, red), 0);
}

TEST_F(PreviewTest, SweepsBetweenEndlessWallsStillEnd) {
    for (float x : {-2.0f, 2.0f}) {
        auto* wall = engine::SceneObject::Create("Endless");
        wall->SetTag(BubbleShooter::SideWallTag);
        // The walls rise to 1e6, far past the ray length of 100 set below, so it is the length
        // that ends a bouncing shot and not the top of a wall.
        wall->AddComponent<engine::EdgeCollider2D>()->SetPoints({{x, -10}, {x, 1e6f}});
    }
    Quenmark::RaycastMaxLength = 100.0f;
    // Both roots are switched off so that the usual field does not stop a shot before its length
    // runs out.
    for (auto* name : {"Boundaries", "Board"}) {
        for (auto* root : engine.Scenes().ActiveScene()->GetRootGameObjects()) {
            if (root->name() == name) {
                root->SetActive(false);
            }
        }
    }
    EXPECT_EQ(shooter->GetMaxConnectionCount(false), 0);
    EXPECT_TRUE(shooter->DrawVirtualTrack().Empty());
}

} // namespace
} // namespace game::test
