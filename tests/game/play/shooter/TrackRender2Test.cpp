/*
 * Draws aiming paths with the track renderer and checks its start, end, node and line objects, how
 * it reuses them, and the markers it shows on cells. Maker supplies templates that record what
 * they create, so tests can count the objects made, alive and shown. CountingPool does the same
 * for markers lent and returned. A test builds its looks, calls MakeTrack to add them and run
 * Start, selects a mode, and then draws.
 */
#include "game/play/shooter/TrackRender2.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/ISelectionPool.h"
#include "game/play/shooter/TrackMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

using engine::SceneObject;
using engine::Vector3;

/// Makes named objects and remembers each one it made.
struct Maker {
    // Template hands out a callable that keeps this object's address, so a Maker must stay in
    // place for as long as the track can create objects.
    explicit Maker(std::string objectName) : name(std::move(objectName)) {}
    std::string name;
    // Handles, not raw pointers, because the track may destroy what it was given, and a destroyed
    // object must still be countable as gone.
    std::vector<engine::Handle<SceneObject>> made;
    SceneObjectTemplate Template() {
        return [this] {
            auto* object = SceneObject::Create(name);
            // Differs from 1 in x and y, so a test can tell a scale the track has set from one it
            // left alone.
            object->localScale = {2, 2, 1}; // the template's own scale
            made.emplace_back(object);
            return object;
        };
    }
    int Alive() const {
        int alive = 0;
        for (const auto& object : made) {
            alive += object.IsAlive() ? 1 : 0;
        }
        return alive;
    }
    int Shown() const {
        int shown = 0;
        for (const auto& object : made) {
            // The alive check comes first, so a destroyed object is never asked whether it is
            // active.
            shown += object.IsAlive() && object->activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

/// A marker pool that counts what goes out and comes back.
struct CountingPool : ISelectionPool {
    // A returned marker is not handed out again, so this counts requests, each of which creates a
    // new object.
    int retrieved = 0;
    std::vector<SceneObject*> returned;
    SceneObject* RetrieveSelection() override {
        ++retrieved;
        auto* marker = SceneObject::Create("Selection");
        marker->AddComponent<engine::SpriteRenderer>();
        return marker;
    }
    void RecycleSelection(SceneObject* marker) override {
        // Hides the marker without destroying it, so the returned pointers remain usable in a
        // test.
        marker->SetActive(false);
        returned.push_back(marker);
    }
};

struct TrackRender2Test : ::testing::Test {
    engine::Engine engine;
    Maker start{"Start"}, node{"Node"}, line{"Line"}, end{"End"};
    TrackRender2* track = nullptr;

    void SetUp() override { BubbleScreen::Configure(ScreenFacts{}); }
    void TearDown() override {
        // The lookups are static and tests give them callables that refer to local objects, so
        // they must be cleared before the next test.
        play::PlayServices::Get().SelectionPool = nullptr;
        play::PlayServices::Get().BigCoinLookup = nullptr;
    }

    // Passing false for withLine leaves the line template empty, which the missing template test
    // relies on.
    TrackConfig Look(TrackMode mode, bool withLine = true) {
        TrackConfig config;
        config.trackMode = mode;
        config.startNode = start.Template();
        config.connectNode = node.Template();
        if (withLine) {
            config.connectLine = line.Template();
        }
        config.endNoe = end.Template();
        return config;
    }
    template <typename... Looks>
    void MakeTrack(Looks... looks) {
        auto* object = SceneObject::Create("Track");
        // The looks are added after the component is created but before the step, so that Start
        // finds them.
        track = object->AddComponent<TrackRender2>();
        (track->trackConfigs.push_back(std::move(looks)), ...);
        engine.Step(); // Start
    }
    // A seat of -1 means that no cell is targeted. The colour is plain red, which the ghost test
    // expects to find on the marker.
    void Draw(std::vector<Vector3> points, int seat = -1) { track->UpdatePosition(points, seat, {1, 0, 0, 1}); }
};

TEST(TrackModeExtension, ColoursAndBoostersMapToTheirLooks) {
    using TrackModeExtension::ToTrackMode;
    EXPECT_EQ(ToTrackMode(BubbleColor::RED), TrackMode::Red);
    EXPECT_EQ(ToTrackMode(BubbleColor::YELLOW), TrackMode::Yellow);
    EXPECT_EQ(ToTrackMode(BubbleColor::BLUE), TrackMode::Blue);
    EXPECT_EQ(ToTrackMode(BubbleColor::PINK), TrackMode::Pink);
    EXPECT_EQ(ToTrackMode(BubbleColor::ORANGE), TrackMode::Orange);
    EXPECT_EQ(ToTrackMode(BubbleColor::CYAN), TrackMode::Cyan);
    EXPECT_EQ(ToTrackMode(BubbleColor::GREEN), TrackMode::Green);
    // Paint has no look of its own. Kill and the plain Bubble mode below give Invalidate as well,
    // which makes the track draw nothing.
    EXPECT_EQ(ToTrackMode(BubbleColor::PAINT), TrackMode::Invalidate);
    EXPECT_EQ(ToTrackMode(ShooterMode::Bomb), TrackMode::Bomb);
    EXPECT_EQ(ToTrackMode(ShooterMode::Nectar), TrackMode::Nectar);
    EXPECT_EQ(ToTrackMode(ShooterMode::Laser), TrackMode::Laser);
    EXPECT_EQ(ToTrackMode(ShooterMode::Rocket), TrackMode::Rocket);
    EXPECT_EQ(ToTrackMode(ShooterMode::Kill), TrackMode::Invalidate);
    EXPECT_EQ(ToTrackMode(ShooterMode::Bubble), TrackMode::Invalidate);
}

TEST_F(TrackRender2Test, APathOfKReflectionsHasKNodesAndKPlusOneLines) {
    MakeTrack(Look(TrackMode::Red));
    track->SetTrackMode(TrackMode::Red);
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        int nodes;
    };
    // n points give n - 1 lines and n - 2 nodes, so four points make three lines and two nodes.
    // The cases share one track, so the last one also shows that the extra objects of the second
    // are put away.
    const Case cases[] = {
        {"straight", {{0, 0}, {0, 10}}, 0},
        {"two reflections", {{0, 0}, {0, 10}, {-3, 6}, {-3, 1}}, 2},
        {"straight again", {{1, 1}, {1, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.points);
        const TrackConfig* look = track->CurrentConfig();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(static_cast<int>(look->UsingConnectNodes().size()), c.nodes);
        EXPECT_EQ(look->UsingConnectLines().size(), c.points.size() - 1);
        EXPECT_EQ(node.Shown(), c.nodes);
        EXPECT_EQ(line.Shown(), static_cast<int>(c.points.size()) - 1);
        ASSERT_NE(look->StartNodeInstance(), nullptr);
        EXPECT_EQ(look->StartNodeInstance()->position(), c.points.front());
        EXPECT_EQ(look->EndNodeInstance()->position(), c.points.back());
        for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
            SceneObject* leg = look->UsingConnectLines()[i].Get();
            EXPECT_EQ(leg->position(), c.points[i]);
            const float length = (c.points[i + 1] - c.points[i]).magnitude();
            // Length is stretched along y. The straight path of length 10 with a unit of 5 gives a
            // y scale of 2, and x goes to 1 in place of the template's 2.
            EXPECT_FLOAT_EQ(leg->localScale.y, length / TrackRender2::UnitLength);
            EXPECT_FLOAT_EQ(leg->localScale.x, 1);
        }
    }
}

TEST_F(TrackRender2Test, LinesTurnFromUpTowardsTheirLegAndTheStartNodeFollowsTheFirst) {
    MakeTrack(Look(TrackMode::Red));
    track->SetTrackMode(TrackMode::Red);
    // The first leg runs up and left, 45 degrees counterclockwise from up; the second runs up and
    // right, -45. The third points straight down, where 180 and -180 are the same direction, so
    // its absolute value is compared.
    Draw({{0, 0}, {-3, 3}, {0, 6}, {0, 1}});
    const auto& lines = track->CurrentConfig()->UsingConnectLines();
    EXPECT_NEAR(lines[0]->rotationZ(), 45, 1e-4f);
    EXPECT_NEAR(lines[1]->rotationZ(), -45, 1e-4f);
    EXPECT_NEAR(std::abs(lines[2]->rotationZ()), 180, 1e-4f);
    EXPECT_NEAR(track->CurrentConfig()->StartNodeInstance()->rotationZ(), 45, 1e-4f);
    // The first leg runs from (0, 0) to (-3, 3), so its length is the root of 9 + 9, divided by
    // the unit length of 5.
    EXPECT_FLOAT_EQ(lines[0]->localScale.y, std::sqrt(18.0f) / 5);
}

TEST_F(TrackRender2Test, RocketLinesKeepTheirTemplateScale) {
    MakeTrack(Look(TrackMode::Rocket));
    track->SetTrackMode(TrackModeExtension::ToTrackMode(ShooterMode::Rocket));
    Draw({{0, 0}, {0, 10}});
    // The leg is 10 long, so the stretching used for colours would have set x to 1; the template's
    // 2 has to survive.
    EXPECT_EQ(track->CurrentConfig()->UsingConnectLines()[0]->localScale, (Vector3{2, 2, 1}));
}

TEST_F(TrackRender2Test, FewerLegsReturnTheSurplusAndEachPoolKeepsThree) {
    MakeTrack(Look(TrackMode::Red));
    track->SetTrackMode(TrackMode::Red);
    Draw({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}); // 4 nodes, 5 lines
    ASSERT_EQ(node.made.size(), 4u);
    ASSERT_EQ(line.made.size(), 5u);
    // Four nodes and four lines become surplus. Three of each stay idle and the fourth is
    // destroyed, which with the one line still in use leaves 3 nodes and 4 lines alive.
    Draw({{0, 0}, {0, 5}});
    engine.Step(); // deferred destroys
    const TrackConfig* look = track->CurrentConfig();
    EXPECT_EQ(look->IdleConnectNodes(), 3);
    EXPECT_EQ(node.Alive(), 3);
    EXPECT_EQ(node.Shown(), 0);
    EXPECT_EQ(look->IdleConnectLines(), 3);
    EXPECT_EQ(line.Alive(), 4); // one in use, three idle
    EXPECT_EQ(line.Shown(), 1);
    // The next drawing reuses the idle objects before making new ones.
    Draw({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    // Two nodes and three lines are needed now. The three idle nodes cover the first, and the line
    // in use plus the idle ones cover the second, so nothing new is made.
    EXPECT_EQ(node.made.size(), 4u);
    EXPECT_EQ(line.made.size(), 5u);
    EXPECT_EQ(node.Shown(), 2);
    EXPECT_EQ(line.Shown(), 3);
}

TEST_F(TrackRender2Test, ModesChooseLooksAndAChangeClearsTheOldOne) {
    // The three looks share the same makers, so the shown counts cover whichever look is active.
    MakeTrack(Look(TrackMode::Red), Look(TrackMode::Pink), Look(TrackMode::Pink_2));
    track->SetTrackMode(TrackMode::Red);
    Draw({{0, 0}, {0, 1}, {0, 2}});
    EXPECT_EQ(line.Shown(), 2);
    track->SetTrackMode(TrackModeExtension::ToTrackMode(BubbleColor::PINK));
    // The pink colour maps to Pink, yet the track picks the Pink_2 look even though a Pink look is
    // present.
    EXPECT_EQ(track->CurrentConfig()->trackMode, TrackMode::Pink_2);
    EXPECT_EQ(line.Shown(), 0);
    EXPECT_EQ(start.Shown(), 0);
    // The same look again changes nothing.
    Draw({{0, 0}, {0, 1}});
    // Pink resolves to the look already in use, so the drawn line must not be cleared.
    track->SetTrackMode(TrackMode::Pink);
    EXPECT_EQ(line.Shown(), 1);
    // No look: nothing is drawn until a valid mode comes.
    track->SetTrackMode(TrackMode::Invalidate);
    EXPECT_EQ(track->CurrentConfig(), nullptr);
    EXPECT_EQ(line.Shown(), 0);
    Draw({{0, 0}, {0, 1}});
    EXPECT_EQ(line.Shown(), 0);
    track->SetTrackMode(TrackMode::Laser); // a mode without a look
    EXPECT_EQ(track->CurrentConfig(), nullptr);
}

TEST_F(TrackRender2Test, ALookWithoutALineTemplateFailsOnceAPathHasALeg) {
    MakeTrack(Look(TrackMode::Red, false));
    track->SetTrackMode(TrackMode::Red);
    // One point has no leg, so the missing template goes unnoticed until a path with two points
    // needs a line.
    EXPECT_NO_THROW(Draw({{0, 0}}));
    try {
        Draw({{0, 0}, {0, 1}});
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& error) {
        // The exact text is checked, so rewording the message breaks this test.
        EXPECT_STREQ(error.what(), "请先配置连接点的预制体！");
    }
}

TEST_F(TrackRender2Test, TheSeatGhostComesFromThePoolAndShowsOnTheSeat) {
    CountingPool pool;
    // Set before MakeTrack, so the pool can be reached when Start runs.
    play::PlayServices::Get().SelectionPool = [&pool]() -> ISelectionPool* { return &pool; };
    MakeTrack(Look(TrackMode::Red));
    track->SetTrackMode(TrackMode::Red);
    engine::SpriteRenderer* ghost = track->TrackSelection();
    ASSERT_NE(ghost, nullptr);
    // The ghost exists before anything is drawn but stays hidden until a drawing names a seat.
    EXPECT_FALSE(ghost->gameObject()->activeSelf());
    Draw({{0, 0}, {0, 5}}, CellExtension::RowId(3, 4));
    EXPECT_TRUE(ghost->gameObject()->activeSelf());
    // The cell id is turned back into row 3, column 4 to place the ghost on its cell.
    EXPECT_EQ(ghost->gameObject()->localPosition, BubbleComponent::GetLocalPosition(3, 4));
    EXPECT_EQ(ghost->color, (engine::Color{1, 0, 0, 1}));
    Draw({{0, 0}, {0, 5}}, -1); // a booster mode passes no seat
    EXPECT_FALSE(ghost->gameObject()->activeSelf());
    // Shows the ghost again, so the check after ClearPositions proves that clearing hides it along
    // with the lines.
    Draw({{0, 0}, {0, 5}}, 7);
    track->ClearPositions();
    EXPECT_FALSE(ghost->gameObject()->activeSelf());
    EXPECT_EQ(line.Shown(), 0);
}

TEST_F(TrackRender2Test, WithoutASessionThereIsNoGhostAndMarkersAreDestroyed) {
    MakeTrack(Look(TrackMode::Red));
    // No pool lookup is set in this test, so the track goes without a ghost instead of failing.
    EXPECT_EQ(track->TrackSelection(), nullptr);
    CountingPool pool;
    const int cells[] = {3, 15};
    track->DisplaySelections(&pool, cells);
    ASSERT_EQ(track->SelectionObjects().size(), 2u);
    engine::Handle<SceneObject> marker = track->SelectionObjects()[1];
    // Row 0 takes up 11 ids, so cell 15 is 15 - 11 = 4, that is row 1, column 4.
    EXPECT_EQ(marker->localPosition, BubbleComponent::GetLocalPosition(1, 4));
    // Without a pool to return to, the markers are destroyed. That is deferred, hence the step
    // before the handle is checked.
    track->HideSelections(nullptr);
    engine.Step();
    EXPECT_FALSE(marker.IsAlive());
    EXPECT_TRUE(track->SelectionObjects().empty());
}

TEST_F(TrackRender2Test, MarkersGoBackToThePoolAndTheBigCoinShowsItsOwn) {
    MakeTrack(Look(TrackMode::Bomb));
    auto* coinSelection = SceneObject::Create("CoinSelection");
    coinSelection->SetActive(false);
    play::PlayServices::Get().BigCoinLookup = [coinSelection] {
        // Cell 16 belongs to the coin, which shows its own selection object there in place of a
        // pooled marker.
        return TrackRender2::BigCoinSelection{16, coinSelection, {}};
    };
    CountingPool pool;
    const int cells[] = {5, 16, 17};
    track->DisplaySelections(&pool, cells);
    EXPECT_TRUE(coinSelection->activeSelf());
    // Three cells are given, but the one under the coin takes no marker from the pool.
    EXPECT_EQ(pool.retrieved, 2);
    // Showing again first takes the previous markers back.
    track->DisplaySelections(&pool, cells);
    EXPECT_EQ(pool.returned.size(), 2u);
    // The second showing asks for two more, 2 + 2 = 4, after the first two have gone back. Hiding
    // then returns the last two, so lent and returned both end at 4.
    EXPECT_EQ(pool.retrieved, 4);
    track->HideSelections(&pool);
    EXPECT_FALSE(coinSelection->activeSelf());
    EXPECT_EQ(pool.returned.size(), 4u);
    EXPECT_TRUE(track->SelectionObjects().empty());
}

} // namespace
} // namespace game
