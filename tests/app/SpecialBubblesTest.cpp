// The special bubbles in the play scene as the game composes it: its templates, its pools and the
// follow operators it installs. Shots are landed by hand on the manual clock, as the shoot mode
// lands them, so each burst can be timed.

#include "BoardPlay.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/effects/follow/FollowOperators.h"
#include "game/effects/follow/IFollowOperator.h"
#include "game/effects/follow/LoopStateFollowOperator.h"
#include "game/effects/follow/SwitchArrowComponent.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/kinds/AirBubble.h"
#include "game/field/kinds/SpecialKinds.h"
#include "game/field/rounds/RoundManager.h"
#include "game/field/rounds/SwitchArrowDispatcher.h"
#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/signals/SyncSemaphore.h"
#include "game/play/session/ISessionPool.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace game::app::test {
namespace {

/// One cell of a board: a plain colour by letter, a special kind by sign; '.' is empty.
/// Arrows take their start direction (0 Left, 1 TopLeft, 2 TopRight, 3 Right) as a digit, and a
/// switch arrow a trailing 'c' when it turns clockwise.
BubbleData ParseCell(const std::string& token) {
    auto kind = [](BubbleColor colour) { return BubbleColorExtension::Value(colour); };
    int colour = 0;
    int flags = 0;
    switch (token[0]) {
    case '.': return {};
    case 'R': colour = kind(BubbleColor::RED); break;
    case 'Y': colour = kind(BubbleColor::YELLOW); break;
    case 'B': colour = kind(BubbleColor::BLUE); break;
    case 'G': colour = kind(BubbleColor::GREEN); break;
    case '*': colour = kind(BubbleColor::BOOM); break;
    case 'L': colour = kind(BubbleColor::HLASER); break;
    case 'T': colour = kind(BubbleColor::TIMEBOMB); break;
    case 'O': colour = kind(BubbleColor::SOIL_BLOCK); break;
    case 'A': colour = kind(BubbleColor::Air); break;
    case 'W': colour = kind(BubbleColor::HORIZONTAL_WIND); break;
    case 'F': colour = kind(BubbleColor::FREEZING); break;
    case 'E': colour = kind(BubbleColor::STATIC_ELECTRICITY); break;
    case '~': colour = kind(BubbleColor::RIPPLE); break;
    case 'D': colour = kind(BubbleColor::DirectionArrow); break;
    case 'S': colour = kind(BubbleColor::SWITCH_ARROW); break;
    case '3': colour = kind(BubbleColor::THREE_SHOOTS); break;
    // A mistyped board string ends the test with an exception instead of quietly leaving a gap in
    // the board.
    default: throw std::invalid_argument("unknown cell " + token);
    }
    // "S3c" gives start direction 3 and the Clockwise flag, "D0" direction 0 without it. A bare
    // "D" or "S" keeps all flags at zero.
    if ((token[0] == 'D' || token[0] == 'S') && token.size() > 1) {
        flags = BubbleFlagsExtension::SetDefaultArrow(0, token[1] - '0');
        if (token.size() > 2 && token[2] == 'c') {
            flags |= BubbleFlagsExtension::Value(BubbleFlags::Clockwise);
        }
    }
    return BubbleData{colour, 0, 0, 0, flags};
}

// Base of the tests below: it supplies the cell notation for the board strings, and set-up that
// gets the log writing so that warnings can be looked for in the console.
struct SpecialBubbles : BoardPlayTest {
    BubbleData ParseToken(const std::string& token) const override { return ParseCell(token); }

    void SetUp() override {
        PlayTest::SetUp();
        // The identifier has to be in place before the log is initialised again on the next line.
        engine::Application::SetIdentifier("com.bubble.shooter.test"); // the developer log writes
        Quenmark::Log::Reinitialize();
    }

    /// Lets the shot's round end.
    void Settle(const AsyncSemaphorePtr& signal, int row, int column) {
        // Takes the signal of the Fire call whose shot is still open. Callers name the first row
        // below their board, and the two seconds leave the cascade time to finish.
        Land(signal, row, column, BubbleColor::GREEN); // a miss
        Run(2.0f);
    }
    int Count(const std::vector<std::pair<int, int>>& cells) {
        int held = 0;
        for (auto [row, column] : cells) {
            held += At(row, column) != nullptr ? 1 : 0;
        }
        return held;
    }
};

// Operators by colour.

TEST_F(SpecialBubbles, BubblesTakeTheOperatorsOfTheirColour) {
    Start({"* * L R Y", "B 3 D0"});
    EXPECT_EQ(At(0, 0)->FollowOperator.size(), 1u);
    EXPECT_EQ(At(0, 2)->FollowOperator.size(), 1u); // the laser
    EXPECT_EQ(At(1, 2)->FollowOperator.size(), 1u); // the direction arrow
    EXPECT_TRUE(At(0, 3)->FollowOperator.empty());  // a plain colour has none
    EXPECT_EQ(At(1, 1)->FollowOperator.size(), 1u); // the three-shoot skill

    // Two bombs share one operator; a held skill has one of its own per bubble.
    EXPECT_NE(FollowOperators::Create(*At(0, 0)), nullptr);
    // These compare identity, not content. A shared operator must not keep anything about one
    // particular bubble, whereas a held skill is built anew even when the same bubble is asked
    // twice.
    EXPECT_EQ(FollowOperators::Create(*At(0, 0)), FollowOperators::Create(*At(0, 1)));
    EXPECT_NE(FollowOperators::Create(*At(1, 1)), FollowOperators::Create(*At(1, 1)));
    EXPECT_EQ(FollowOperators::Create(*At(0, 3)), nullptr);
}

TEST_F(SpecialBubbles, EachSpecialKindHasItsOwnBehaviour) {
    Start({"* L T O A", "S0 D0 3 W"});
    EXPECT_NE(KindAt<BombComponent>(0, 0), nullptr);
    EXPECT_NE(KindAt<HLaserBubble>(0, 1), nullptr);
    EXPECT_NE(KindAt<TimeBombBubble>(0, 2), nullptr);
    EXPECT_NE(KindAt<SoilBlockBubble>(0, 3), nullptr);
    EXPECT_NE(KindAt<AirBubble>(0, 4), nullptr);
    EXPECT_NE(KindAt<SwitchArrowComponent>(1, 0), nullptr);
    EXPECT_NE(KindAt<DirectionArrowComponent>(1, 1), nullptr);
    EXPECT_NE(KindAt<ThreeShootBubble>(1, 2), nullptr);
    EXPECT_EQ(At(0, 4)->gameObject()->layer(), BubbleScreen::LayerAir());
}

// Delayed bursts.

TEST_F(SpecialBubbles, ABombBurstsItsNeighboursOnANewChainAfterItsDelay) {
    Start({"R R R R R R R R R R R", "Y Y * Y Y Y Y Y Y Y", "B B B B B B B B B B B"});
    // Odd rows hold ten cells, set half a cell in from the eleven of the even rows. So (1,2)
    // touches columns 1 and 3 of its own row, and columns 2 and 3 of the rows above and below.
    const std::vector<std::pair<int, int>> around{{1, 1}, {1, 3}, {0, 2}, {0, 3}, {2, 2}, {2, 3}};
    AsyncSemaphorePtr signal = Fire();
    BubbleComponent* bomb = At(1, 2);
    Burst(bomb);

    EXPECT_EQ(At(1, 2), nullptr); // off the field at once
    EXPECT_EQ(bomb->State, BubbleState::BOOM);
    // The bomb leaves its cell at once, but its blast is queued on an extra chain. That is why the
    // default chain's follow event is empty here.
    EXPECT_EQ(LoopManager::Instance().CurrentLoop().ExtraChainCount(), 1);
    EXPECT_TRUE(LoopManager::Instance().CurrentLoop().DefaultChain().Transaction().FollowEvent.Empty())
        << "the chain the bomb burst on gets nothing back";
    Run(0.01f);
    // All six still stand just after the burst, which shows that the blast waits and isn't carried
    // out inside Burst.
    EXPECT_EQ(Count(around), 6);
    Run(0.2f); // the wait, then the new chain's first step
    EXPECT_EQ(Count(around), 0);
    EXPECT_EQ(At(1, 0)->ColorType, BubbleColor::YELLOW); // two cells away: untouched
    Settle(signal, 3, 5);
}

TEST_F(SpecialBubbles, AShallowBurstOfAnIcedBombOnlyTakesTheIce) {
    Start({"R R R R R R R R R R R", "Y * Y Y Y Y Y Y Y Y"});
    AsyncSemaphorePtr signal = Fire();
    BubbleComponent* bomb = At(1, 1);
    // The board string has no sign for ice, so it is put on here. Were this to fail, the burst
    // below would hit a bare bomb and the test would prove nothing.
    ASSERT_TRUE(bomb->FreezingIce());
    Burst(bomb);
    // The same bubble must still be in the cell: the hit is used up by the ice, and the bomb is
    // neither removed nor replaced.
    EXPECT_EQ(At(1, 1), bomb);
    EXPECT_FALSE(bomb->ContainsAttachment(BubbleAttachment::ICE));
    Settle(signal, 2, 5);
}

TEST_F(SpecialBubbles, ALaserClearsItsWholeRowAndADirectionArrowItsSide) {
    Start({"R R R R R R R R R R R", "Y Y Y Y Y Y Y Y Y L", "B B B B D0 B B B B B B", "G G G G G G G G G G"});
    AsyncSemaphorePtr signal = Fire();
    Burst(At(1, 9));
    Burst(At(2, 4));
    // 0.15 s is still inside the laser's 0.2 s wait. The 0.3 s that follow bring the clock to 0.45
    // s, when both effects must be done.
    Run(0.15f);
    EXPECT_NE(At(1, 0), nullptr) << "the laser waits 0.2 s";
    EXPECT_NE(At(2, 0), nullptr);
    Run(0.3f);
    // Row 1 is odd and has ten cells, row 2 is even and has eleven. The arrow stood at column 4,
    // so columns 0 to 3 lie on its side and 5 to 10 must survive.
    for (int column = 0; column < 10; ++column) {
        EXPECT_EQ(At(1, column), nullptr) << "column " << column;
    }
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(At(2, column), nullptr) << "column " << column;
    }
    for (int column = 5; column < 11; ++column) {
        EXPECT_NE(At(2, column), nullptr) << "the arrow points left; column " << column;
    }
    Settle(signal, 4, 5);
}

// Two hits.

TEST_F(SpecialBubbles, AnArmedTimeBombGoesOffAtTheNextRoundReady) {
    Start({"R R R R R R R R R R R", "Y Y Y Y Y T Y Y Y Y", "B B B B B B B B B B B", "G G G G G G G G G G",
           "R R R R R R R R R R R"});
    AsyncSemaphorePtr signal = Fire();
    auto* bomb = KindAt<TimeBombBubble>(1, 5);
    Burst(bomb);
    EXPECT_TRUE(bomb->IsActive());
    EXPECT_EQ(At(1, 5), bomb) << "the first hit only arms it";
    // The whole round of the arming shot passes first, to show that the bomb doesn't go off in the
    // round that armed it.
    Settle(signal, 5, 5);
    ASSERT_EQ(At(1, 5), bomb);
    // Counted before the explosion and checked to be 4 further down, so that the final 0 is known
    // to be the bomb's work and not an earlier loss. The sample reaches from one row above the
    // bomb to two rows below.
    const int before = Count({{0, 5}, {3, 5}, {2, 4}, {1, 4}});

    // A new shot is opened before the round state is sent by hand, so the explosion has a running
    // loop to join. No further Burst is called: the RoundReady state alone sets the bomb off.
    signal = Fire();
    static_cast<void>(RoundManager::Instance().SyncRoundState(RoundLifecycle::RoundReady));
    EXPECT_EQ(At(1, 5), nullptr) << "it goes off by itself";
    Land(signal, 5, 5, BubbleColor::GREEN);
    Run(1.0f);
    EXPECT_EQ(before, 4);
    EXPECT_EQ(Count({{0, 5}, {3, 5}, {2, 4}, {1, 4}}), 0) << "cells up to two rows away burst";
    Run(1.0f);
}

TEST_F(SpecialBubbles, ASoilBlockCracksOnTheFirstHitAndBurstsOnTheSecond) {
    Start({"R R O R R"});
    AsyncSemaphorePtr signal = Fire();
    auto* soil = KindAt<SoilBlockBubble>(0, 2);
    Burst(soil);
    EXPECT_EQ(At(0, 2), soil);
    // The first hit is only counted and shown by switching on a child object; the block itself
    // keeps its cell.
    EXPECT_EQ(soil->HitCount(), 1);
    EXPECT_TRUE(soil->gameObject()->FindChild(SoilBlockBubble::BoomEffectName)->activeSelf());
    Burst(soil, Eliminate::SkillNotDeepBoom); // a blast: a second hit in the same cascade
    EXPECT_EQ(At(0, 2), nullptr);
    Settle(signal, 1, 5);
}

// Air.

TEST_F(SpecialBubbles, AirBurstsOnlyForTheFlyingBulletInTheShootingStage) {
    Start({"R R R A R R R R R R R", "Y Y Y Y Y Y Y Y Y Y"});
    auto* air = KindAt<AirBubble>(0, 3);
    // A hand-made bullet: the tag is all that sets it apart from the other object. The trigger
    // method is called directly with each collider, so this test depends on no physics step.
    engine::SceneObject* bullet = engine::SceneObject::Create("bullet");
    bullet->SetTag(AirBubble::BulletTag);
    auto* collider = bullet->AddComponent<engine::CircleCollider2D>();
    engine::SceneObject* other = engine::SceneObject::Create("other");
    auto* otherCollider = other->AddComponent<engine::CircleCollider2D>();

    RoundManager::Instance().CurrentCycle = RoundLifecycle::Shooting;
    air->OnTriggerEnter2D(*collider);
    EXPECT_TRUE(console.Contains(AirBubble::NoLoopWarning)) << "no loop runs before the shot";

    AsyncSemaphorePtr signal = Fire();
    // Three refusals follow, each with one condition wrong: the right bullet in the wrong stage,
    // an untagged object in the right stage, and the right bullet while the air has MetalState.
    // The single check after them covers all three.
    RoundManager::Instance().CurrentCycle = RoundLifecycle::RoundReady;
    air->OnTriggerEnter2D(*collider);
    RoundManager::Instance().CurrentCycle = RoundLifecycle::Shooting;
    air->OnTriggerEnter2D(*otherCollider);
    air->AddFlag(BubbleFlags::MetalState);
    air->OnTriggerEnter2D(*collider);
    EXPECT_EQ(At(0, 3), air);

    // With the flag cleared, stage, tag and running loop all fit, and the same call now bursts the
    // air.
    air->ClearFlag(BubbleFlags::MetalState);
    air->OnTriggerEnter2D(*collider);
    EXPECT_EQ(At(0, 3), nullptr);
    Settle(signal, 2, 5);
}

// The counterpart of the test above: here the shooter's own bullet meets the air through an engine
// step, not through a direct call.
TEST_F(SpecialBubbles, TheFlyingBulletSetsOffTheAirItPassesThrough) {
    Start({"R R R A R R R R R R R", "Y Y Y Y Y Y Y Y Y Y"});
    BubbleComponent* air = At(0, 3);
    AsyncSemaphorePtr signal = Fire();
    RoundManager::Instance().CurrentCycle = RoundLifecycle::Shooting;
    engine::SceneObject* bullet = session->Shooter()->TargetBullet()->gameObject();
    const engine::Vector3 home = bullet->position();
    bullet->SetPosition(air->WorldPosition());
    // One frame is enough for the overlap to be noticed. Setting the position moves nothing
    // through the cells between, so only the air's own cell is tested.
    engine.Step(HeadlessPlayer::FrameSeconds);
    EXPECT_EQ(At(0, 3), nullptr);
    EXPECT_NE(At(0, 2), nullptr) << "the bullet takes nothing else";
    // The bullet goes back to where it was before the shot is landed by hand.
    bullet->SetPosition(home);
    Settle(signal, 2, 5);
}

// Arrows.

TEST_F(SpecialBubbles, SwitchArrowsTurnInTheirOwnDirection) {
    // The first arrow starts at Right and turns clockwise. The second has no 'c', so it starts at
    // Left and turns the other way.
    Start({"S3c R S0 R", "Y Y Y Y Y"});
    auto* clockwise = KindAt<SwitchArrowComponent>(0, 0);
    auto* counter = KindAt<SwitchArrowComponent>(0, 2);
    EXPECT_EQ(clockwise->Angle, HitAngle::Right);
    EXPECT_FLOAT_EQ(clockwise->ArrowRotation(), -90);
    EXPECT_TRUE(clockwise->gameObject()->FindChild(SwitchArrowComponent::ClockwiseName)->activeSelf());
    EXPECT_FALSE(clockwise->gameObject()->FindChild(SwitchArrowComponent::CounterClockwiseName)->activeSelf());

    clockwise->SwitchAngle();
    counter->SwitchAngle();
    // Gives the turn time to finish before the rotation is read.
    Run(0.3f);
    EXPECT_EQ(clockwise->Angle, HitAngle::Left);
    // Rotation adds up in the direction of the turn and isn't brought back into one circle: -90
    // goes on to -270, which points the same way as 90. The other arrow ends at 270, the same way
    // as -90.
    EXPECT_FLOAT_EQ(clockwise->ArrowRotation(), -270) << "Right to Left through straight down";
    EXPECT_EQ(counter->Angle, HitAngle::Right);
    EXPECT_FLOAT_EQ(counter->ArrowRotation(), 270);

    clockwise->SwitchAngle();
    // Read without running the clock: the logical angle changes inside SwitchAngle, ahead of the
    // drawn rotation.
    EXPECT_EQ(clockwise->Angle, HitAngle::TopLeft);
}

TEST_F(SpecialBubbles, TheDispatcherTurnsOnlyTheArrowsOnScreen) {
    std::vector<std::string> rows{"S0c R R R R R R R R R R"};
    // Fills rows 1 to 29, with eleven cells in even rows and ten in odd ones, so the second arrow
    // lands in row 30. The board must be this tall to push row 0 off the screen.
    for (int row = 1; row < 30; ++row) {
        rows.emplace_back(row % 2 == 0 ? "R R R R R R R R R R R" : "Y Y Y Y Y Y Y Y Y Y");
    }
    rows.emplace_back("S0c B B");
    Start(rows);
    ASSERT_GT(Table().FirstVisibleRow(), 0) << "the top of this board is off screen";
    auto* hidden = KindAt<SwitchArrowComponent>(0, 0);
    auto* shown = KindAt<SwitchArrowComponent>(30, 0);
    LoopManager::Instance().SaveLoopSession(); // as at a shot
    static_cast<void>(SwitchArrowDispatcher::Instance().Dispatch(RoundLifecycle::PostEffect));
    EXPECT_EQ(shown->Angle, HitAngle::TopLeft);
    EXPECT_EQ(hidden->Angle, HitAngle::Left);
}

// Wind.

TEST_F(SpecialBubbles, WindBlowsTheOutermostBubblesAwayAndSlidesTheRestToTheWalls) {
    struct Case {
        const char* name;
        const char* row; ///< the wind's row (an even row between full ones)
        int wind;        ///< the wind's column
        const char* after;
    };
    // In the first case the left side is R, Y, B. The outermost, R, is blown away, and Y and B
    // close up against the left wall. On the right G, R, Y, B lose the last B, and the rest end at
    // columns 8 to 10. A wind at a wall has only one side to blow, and a side with a single bubble
    // ends up empty.
    const Case cases[] = {
        {"both sides", "R . Y B W . G R . Y B", 4, "Y B . . . . . . G R Y"},
        {"at the left wall", "W R . Y . B R Y . B R", 0, ". . . . . R Y B R Y B"},
        {"at the right wall", "R Y . B R . Y B . R W", 10, "Y B R Y B R . . . . ."},
        {"one bubble a side", ". . R . W . . . B . .", 4, ". . . . . . . . . . ."},
    };
    const char* full = "G G G G G G G G G G";
    Start({"G G G G G G G G G G G", full, cases[0].row, full, cases[1].row, full, cases[2].row, full, cases[3].row});
    AsyncSemaphorePtr signal = Fire();
    // The case rows sit at 2, 4, 6 and 8 with a full row on either side, so one shot can test all
    // four at once.
    for (int i = 0; i < 4; ++i) {
        Burst(At(2 + 2 * i, cases[i].wind));
    }
    Land(signal, 9, 5, BubbleColor::GREEN); // the blows wait for the chain's next step
    Run(0.5f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string after;
        for (int column = 0; column < 11; ++column) {
            BubbleComponent* bubble = At(2 + 2 * i, column);
            after += column > 0 ? " " : "";
            // Uses the first letter of the kind's name, which tells the four colours of these rows
            // apart and matches the letters of the expected string.
            after += bubble == nullptr ? '.' : BubbleColorExtension::Find(bubble->ColorType)->name[0];
        }
        EXPECT_EQ(after, cases[i].after);
    }
    Run(2.0f);
}

// Neighbourhoods.

TEST_F(SpecialBubbles, FreezingIcesAndStaticElectricityChargesTheNeighboursAtTheNextStep) {
    Start({"R R R R R R R R R R R", "Y F Y Y Y Y Y E Y Y", "B B B B B B B B B B B"});
    AsyncSemaphorePtr signal = Fire();
    // The two neighbourhoods span columns 0 to 2 and 6 to 8 and don't meet, so neither effect can
    // be mistaken for the other.
    Burst(At(1, 1));
    Burst(At(1, 7));
    EXPECT_FALSE(At(1, 0)->ContainsAttachment(BubbleAttachment::ICE)) << "not before the next step";
    Land(signal, 3, 5, BubbleColor::GREEN);
    Run(0.3f);
    // The six cells touching (1,1), by the same half-cell shift as for the bomb. (1,3), checked
    // after them, is two cells away and must stay free of ice.
    for (auto [row, column] : std::vector<std::pair<int, int>>{{1, 0}, {1, 2}, {0, 1}, {0, 2}, {2, 1}, {2, 2}}) {
        EXPECT_TRUE(At(row, column)->ContainsAttachment(BubbleAttachment::ICE)) << row << "," << column;
    }
    EXPECT_FALSE(At(1, 3)->ContainsAttachment(BubbleAttachment::ICE));
    for (auto [row, column] : std::vector<std::pair<int, int>>{{1, 6}, {1, 8}, {0, 7}, {0, 8}, {2, 7}, {2, 8}}) {
        EXPECT_NE(At(row, column)->FindDecorator(BubbleDecorator::Electricity), nullptr) << row << "," << column;
    }
    Run(2.0f);
}

TEST_F(SpecialBubbles, ARippleDyesThePlainBubblesAroundItInTheNextBulletsColour) {
    Start({"Y Y Y Y Y Y Y Y Y Y Y", "Y Y Y Y Y Y Y Y Y Y", "Y Y Y Y Y ~ Y Y Y Y Y", "B B B B B B B B B B"});
    // Read before the shot is fired, since it is this colour that the ripple is expected to use,
    // whatever the shooter holds afterwards.
    const int next = session->Shooter()->GetNextBulletColor();
    ASSERT_TRUE(BubbleColorExtension::SimpleColorBubble(next));
    AsyncSemaphorePtr signal = Fire();
    Burst(At(2, 5));
    // Landed at column 0, well away from the ripple at column 5, so that the landing itself
    // doesn't touch the cells checked below.
    Land(signal, 4, 0, BubbleColor::GREEN);
    Run(0.3f);
    EXPECT_EQ(BubbleColorExtension::Value(At(2, 4)->ColorType), next);
    EXPECT_EQ(BubbleColorExtension::Value(At(0, 5)->ColorType), next) << "two rows up";
    EXPECT_EQ(At(2, 1)->ColorType, BubbleColor::YELLOW) << "four cells away";
    Run(2.0f);
}

// Shooter effects.

TEST_F(SpecialBubbles, IceBallAndBoundChargeActOnTheShooterAtOnce) {
    Start({"R R R R R"});
    AsyncSemaphorePtr signal = Fire();
    // Both are placed by hand because the board notation has no sign for them. No time runs
    // between the bursts and the checks, so the shooter must have changed within Burst itself.
    BubbleComponent* ice = Place(1, 0, BubbleColor::ICE_BALL);
    BubbleComponent* charge = Place(1, 1, BubbleColor::BOUND_CHARGE);
    Burst(ice);
    Burst(charge);
    EXPECT_FALSE(session->Shooter()->CanSwitchBullet());
    EXPECT_TRUE(session->Shooter()->IsHalfShooterAngle());
    Settle(signal, 2, 5);
}

// Held skills.

/// A held skill that counts what the cascade asks of it.
struct CountingSkill final : LoopStateFollowOperator {
    // The number of Sync calls the skill says its result waits for. Zero is an invalid answer that
    // one test gives on purpose.
    int count = 1;
    // When true, the show ends inside StartShownAnimation. When false, its callback is kept in
    // finishShow, so the test can end the show late.
    bool showAtOnce = true;
    std::function<void()> finishShow;
    // One entry for each run of the skill. The test holds the semaphores and decides when the
    // skill is done by calling Sync.
    std::vector<std::shared_ptr<SyncSemaphore>> ready;
    int canceled = 0;

    int GetSemaphoreCount() override { return count; }
    void StartShownAnimation(play::Session&, BubbleComponent&, std::function<void()> completed) override {
        if (showAtOnce) {
            completed();
        } else {
            finishShow = std::move(completed);
        }
    }
    void OnEverythingReady(play::Session&, LoopTransaction&, std::shared_ptr<SyncSemaphore> semaphore) override {
        ready.push_back(std::move(semaphore));
    }
    void OnCanceled() override { ++canceled; }
};

TEST_F(SpecialBubbles, AHeldSkillRunsAtItsReleaseAndACancelCompletesIt) {
    Start({"R R R R R"});
    AsyncSemaphorePtr signal = Fire();
    LoopTransaction& transaction = LoopManager::Instance().CurrentLoop().DefaultChain().Transaction();
    auto skill = std::make_shared<CountingSkill>();
    // The follow action hands nothing back to the chain; the skill is merely held until
    // ExecuteHangSkillRelease is called for the transaction.
    EXPECT_TRUE(skill->DoFollowAction(nullptr, At(0, 0)).Empty());
    EXPECT_TRUE(skill->Continued());

    // A show that ended at once lets the skill run inside the release.
    SemaphorePtr result = LoopManager::Instance().ExecuteHangSkillRelease(transaction);
    ASSERT_EQ(skill->ready.size(), 1u);
    // Running isn't finishing: the result stays open until the skill has synced its semaphore, and
    // with a count of 1 a single Sync closes it.
    EXPECT_FALSE(result->IsCompleted());
    skill->ready[0]->Sync();
    EXPECT_TRUE(result->IsCompleted());

    // A skill whose show is still running is cancelled after its release: its result completes.
    auto slow = std::make_shared<CountingSkill>();
    slow->showAtOnce = false;
    slow->DoFollowAction(nullptr, At(0, 1));
    result = LoopManager::Instance().ExecuteHangSkillRelease(transaction);
    EXPECT_FALSE(result->IsCompleted());
    // The cancel must complete the result by itself, or whoever waits on it would hang on a show
    // that may never end.
    LoopManager::Instance().CancelEvent.Invoke();
    EXPECT_TRUE(result->IsCompleted());
    EXPECT_EQ(slow->canceled, 1);
    // The callback can still arrive after the cancel and must then have no effect.
    slow->finishShow();
    EXPECT_TRUE(slow->ready.empty()) << "a cancelled skill does not run";
    Settle(signal, 1, 5);
}

TEST_F(SpecialBubbles, AReleaseAfterACancelAnswersAtOnceAndABadCountStopsNothing) {
    Start({"R R R R R"});
    AsyncSemaphorePtr signal = Fire();
    LoopTransaction& transaction = LoopManager::Instance().CurrentLoop().DefaultChain().Transaction();
    auto cancelled = std::make_shared<CountingSkill>();
    cancelled->DoFollowAction(nullptr, At(0, 0));
    // Cancelled while held, before its release. It must neither run nor keep the shared result
    // from completing.
    cancelled->Cancel();
    auto broken = std::make_shared<CountingSkill>();
    // A count of zero could never be synced down, so it is reported and taken as one. The single
    // Sync below is then enough.
    broken->count = 0;
    broken->DoFollowAction(nullptr, At(0, 1));
    // Registered last on purpose, behind the cancelled and the broken skill, to show that neither
    // breaks off the release.
    auto after = std::make_shared<CountingSkill>();
    after->DoFollowAction(nullptr, At(0, 2));

    SemaphorePtr result = LoopManager::Instance().ExecuteHangSkillRelease(transaction);
    EXPECT_TRUE(cancelled->ready.empty());
    EXPECT_TRUE(console.Contains("Semaphore must >0"));
    ASSERT_EQ(broken->ready.size(), 1u) << "counted as one";
    ASSERT_EQ(after->ready.size(), 1u) << "the later skills are still released";
    // Both remaining skills report in before the result is checked, since it covers everything
    // released together.
    broken->ready[0]->Sync();
    after->ready[0]->Sync();
    EXPECT_TRUE(result->IsCompleted());
    Settle(signal, 1, 5);
}

} // namespace
} // namespace game::app::test
