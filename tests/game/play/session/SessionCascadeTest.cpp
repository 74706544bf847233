/*
 * Drives a whole cascade on the manual clock, from a fired shot through ring bursts, held skills,
 * falling checks and board moves to the end of the round. Most cascade tests load a layout with
 * Play, open the loop with Fire, and pass the same signal to Land, because the loop stays parked
 * until the shot has been resolved on it. Run then advances time, and the results are read from
 * the board, the stage log and the round counter. The managers and service hooks are shared
 * singletons, so tests that loop over cases reload the layout or reset what the previous case left
 * behind.
 */
#include "CascadeFixture.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/IHittable.h"
#include "game/field/cascade/FollowEvent.h"
#include "game/field/cascade/LoopTransaction.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game::play::test {
namespace {

using Stages = std::vector<int>;

// A column of reds hanging from (1, 0) down to (4, 0); a red shot at (5, 0) bursts (5, 0) with
// (4, 0), then (3, 0), (2, 0) and (1, 0), one ring per step.
const std::vector<std::string> Column{
    "Y Y Y Y Y Y Y Y Y Y Y", "R B B B B B B B B B", "R", "R", "R",
};

// Counts the listed cells that are empty now, whatever emptied them. A cell that never held a
// bubble counts too, so with ColumnCells the shot must have landed at (5, 0) before a result of 0
// is possible.
int Gone(const Session& session, const std::vector<std::pair<int, int>>& cells) {
    int gone = 0;
    for (auto [row, column] : cells) {
        gone += session.DataSet().GetBubble(row, column) == nullptr ? 1 : 0;
    }
    return gone;
}

// Listed in burst order from the shot upwards. The layout leaves (5, 0) empty; Land fills it.
const std::vector<std::pair<int, int>> ColumnCells{{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};

// With a ring delay of 0.1 s the samples fall between the bursts: nothing at 0.05 s, the shot and
// (4, 0) by 0.15 s, (3, 0) by 0.25 s, and the last two within the next 0.3 s. Sampling off the
// exact multiples keeps the counts independent of which frame a delay expires in.
TEST_F(CascadeTest, AMatchBurstsRingByRingAfterTheChainSignalThenEndsTheRound) {
    Play(Column);
    std::vector<int> tasks;
    FieldServices::Get().AddTaskCount = [&](int count, EnumTaskType) { tasks.push_back(count); };
    std::vector<int> hits;
    // The 5 expected below is the shot plus the four reds of the column, and the 0 shows that the
    // round end's check does not report the same burst again.
    PlayServices::Get().InspireEliminate = [&](int count) { hits.push_back(count); };
    const AsyncSemaphorePtr signal = Fire();
    Run(0.5f);
    EXPECT_EQ(stages->stages, (Stages{4})); // the loop waits for the shot

    Land(signal, 5, 0, BubbleColor::RED);
    EXPECT_EQ(session->CurrentShooterBubbleID(), CellExtension::RowId(5, 0));
    Run(0.05f);
    EXPECT_EQ(Gone(*session, ColumnCells), 0); // the first ring waits one ring delay
    Run(0.1f);
    EXPECT_EQ(Gone(*session, ColumnCells), 2);
    Run(0.1f);
    EXPECT_EQ(Gone(*session, ColumnCells), 3); // one ring per step, a ring delay apart
    Run(0.3f);
    EXPECT_EQ(Gone(*session, ColumnCells), 5);
    // (1, 1) is blue and touches the burst red at (1, 0), but it still hangs from the yellow row,
    // so neither the match nor the falling check may take it.
    EXPECT_TRUE(Holds(1, 1));
    Run(0.5f);

    EXPECT_EQ(stages->stages, (Stages{4, 8, 7, 9, 11}));
    EXPECT_EQ(roundsCompleted, 1);
    EXPECT_EQ(tasks, (std::vector<int>{-1}));            // the shot's own bubble is no elimination
    EXPECT_EQ(hits, (std::vector<int>{5, 0}));           // the loop's falling check, then the round end's
    EXPECT_EQ(loopCommands, (std::vector<int>{-1, -1})); // no words service: no encouragement
    // The shot opened a sixth row, row 5. Rows 2 to 5 held nothing but the reds, so rows 0 and 1
    // are what remains.
    EXPECT_EQ(session->DataSet().Count(), 2);            // the emptied rows are gone
    EXPECT_FALSE(LoopManager::Instance().CurrentLoop().IsStarted());
}

// The shot misses, so the first loop closes without a burst. The held skill then brings a second
// 4, 8 pair into the log before the 7, 9, 11 that end the round. The skill runs once although two
// loops close, and the round is still completed once.
TEST_F(CascadeTest, AHeldSkillRunsALoopOfItsOwnBeforeThePostSkills) {
    Play(Column);
    int released = 0;
    const AsyncSemaphorePtr signal = Fire();
    // A null semaphore gives the loop nothing to wait for, and the cascade must carry on past it.
    LoopManager::Instance().AddHangSkillRelease(LoopExplosionEvent::From([&](LoopTransaction&) -> SemaphorePtr {
        ++released;
        return nullptr;
    }));
    Land(signal, 5, 0, BubbleColor::GREEN); // a miss
    Run(0.5f);
    EXPECT_EQ(stages->stages, (Stages{4, 8, 6, 4, 8, 7, 9, 11}));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(roundsCompleted, 1);
}

// Pausing is tested at two points: before the first ring, and inside the delay between two rings.
// A hold before the first ring uses up that ring's delay, which is why 0.03 s after resuming, less
// than one ring delay, is enough for two bubbles to go.
TEST_F(CascadeTest, APauseHoldsTheRingsAndTheEndResumesThemWithoutADelay) {
    Play(Column);
    const AsyncSemaphorePtr signal = Fire();
    manager->State = GameState::PAUSE;
    Land(signal, 5, 0, BubbleColor::RED);
    Run(1.0f);
    EXPECT_EQ(Gone(*session, ColumnCells), 0);
    manager->State = GameState::STARTED;
    Run(0.03f);
    EXPECT_EQ(Gone(*session, ColumnCells), 2); // at once
    // The first ring burst at most 0.03 s ago, so after another 0.05 s the second ring is still
    // inside its 0.1 s delay when the pause comes.
    Run(0.05f);
    manager->State = GameState::PAUSE; // during the next ring's delay
    Run(1.0f);
    EXPECT_EQ(Gone(*session, ColumnCells), 3); // the step already waiting runs, then the loop holds
    manager->State = GameState::STARTED;
    Run(1.0f);
    EXPECT_EQ(Gone(*session, ColumnCells), 5);
    EXPECT_EQ(roundsCompleted, 1);
}

// A changed session id is how the running cascade learns that its play was replaced. It must then
// stop without bursting more, without dispatching another stage and without completing a round
// that would be charged to the new play.
TEST_F(CascadeTest, ARetryDuringTheCascadeEndsItQuietly) {
    Play(Column);
    const AsyncSemaphorePtr signal = Fire();
    Land(signal, 5, 0, BubbleColor::RED);
    Run(0.15f);
    ASSERT_EQ(Gone(*session, ColumnCells), 2);
    // At 0.15 s the second ring is waiting to burst at about 0.2 s, so the id changes under a
    // routine that is already suspended.
    ++Data().SessionId;
    Run(1.0f);
    EXPECT_EQ(Gone(*session, ColumnCells), 2);
    EXPECT_EQ(stages->stages, (Stages{4}));
    EXPECT_EQ(roundsCompleted, 0);
}

// The last stage is dispatched before the board has finished scrolling back, so the stage log
// alone does not show that the round is over; the ID_CHECK_GAME_STATE post does. The retry case
// changes the session id halfway through the scroll, and that post must then not come.
TEST_F(CascadeTest, TheRoundEndsOnlyAfterItsLastBoardMoveAndNotForANewPlay) {
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "retry during the move" : "same play");
        Play(Column);
        // A post-effect feature pushes the board off its place: the last falling check moves it back.
        stages->answer = [&](RoundLifecycle stage) -> SemaphorePtr {
            if (stage == RoundLifecycle::PostEffect) {
                engine::Vector3 position = board->position();
                position.y -= 1.0f;
                board->SetPosition(position);
            }
            return CompletedSemaphore::Instance();
        };
        // One unit is a short distance, which scrolls at 0.4 of the full speed. The two runs below
        // add up to 1.5 times this length, so the second one ends well past the arrival.
        const float moveTime = 1.0f / (0.4f * BubbleScreen::MoveSpeed());
        const AsyncSemaphorePtr signal = Fire();
        Land(signal, 5, 0, BubbleColor::GREEN); // a miss: the round ends at once
        // No time has passed since the landing: a miss has no rings to wait for and reaches the
        // last stage within the call.
        ASSERT_EQ(stages->stages, (Stages{4, 8, 7, 9, 11}));
        Run(moveTime / 2);
        EXPECT_EQ(roundsCompleted, 0);
        if (retry) {
            ++Data().SessionId;
        }
        Run(moveTime);
        EXPECT_EQ(roundsCompleted, retry ? 0 : 1);
        // Otherwise the next pass would load its level with the board-pushing answer still
        // installed.
        stages->answer = nullptr;
    }
}

// One way to break a cascade. `install` runs after the level is loaded and before the shot, and
// puts any listener it registers into the given list, which lives only as long as that fault's
// pass.
struct Fault {
    const char* name;
    std::function<void(CascadeTest&, std::vector<ScopedEventConnection>&)> install;
};

// Each fault strikes at a different point: in a burst, at a loop stage, in a falling check, in a
// held skill. Two of them throw an int, which a handler for std::exception alone would let
// through. Whatever fails, the round must end exactly once and the loop must be closed, or the
// player could not shoot again.
TEST_F(CascadeTest, AFailureInTheCascadeStillEndsTheRound) {
    const Fault faults[] = {
        {"a burst's follow effect throws",
         [](CascadeTest& t, auto&) {
             // (3, 0) belongs to the second ring, so the effect throws when the cascade is already
             // under way and the first ring is gone.
             t.session->DataSet().GetBubble(3, 0)->AddFollowOperator(
                 FollowOperatorDelegate::From([](Chain*, BubbleComponent*) {
                     return FollowEvent([](LoopTransaction&) { throw std::runtime_error("effect failed"); });
                 }));
         }},
        {"a loop-start dispatcher throws something that is no std::exception",
         [](CascadeTest& t, auto&) {
             t.stages->answer = [](RoundLifecycle stage) -> SemaphorePtr {
                 // Only this stage throws; the others complete, so the log can show that the
                 // cascade still reaches its end.
                 if (stage == RoundLifecycle::StartLoop) {
                     throw 7;
                 }
                 return CompletedSemaphore::Instance();
             };
         }},
        {"a listener of the falling check throws",
         [](CascadeTest&, auto& connections) {
             connections.push_back(EventBus::Instance().Register<int>(
                 Events::ID_LOOP_COMMAND,
                 EventCallback<int>::From([](const int&) { throw std::runtime_error("listener failed"); })));
         }},
        {"a held skill throws something that is no std::exception",
         [](CascadeTest&, auto&) {
             LoopManager::Instance().AddHangSkillRelease(
                 LoopExplosionEvent::From([](LoopTransaction&) -> SemaphorePtr { throw 7; }));
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        Play(Column);
        std::vector<ScopedEventConnection> connections;
        fault.install(*this, connections);
        const AsyncSemaphorePtr signal = Fire();
        Land(signal, 5, 0, BubbleColor::RED);
        Run(2.0f);
        EXPECT_EQ(roundsCompleted, 1);
        ASSERT_FALSE(stages->stages.empty());
        EXPECT_EQ(stages->stages.back(), 11);
        EXPECT_EQ(RoundManager::Instance().CurrentCycle, RoundLifecycle::EndRound);
        EXPECT_FALSE(LoopManager::Instance().CurrentLoop().IsStarted());
        const SemaphorePtr& last = shooter->LastSemaphore();
        EXPECT_TRUE(last == nullptr || last->IsCompleted());
        stages->answer = nullptr;
    }
}

// Offsets of 0.19 are left alone, 0.3 to 2.5 scroll at 0.4 of the speed, and 3 scrolls at full
// speed. A longer way can therefore take less time: with speed v, 2.5 units need 6.25 / v but 3
// units only 3 / v.
TEST_F(CascadeTest, TheBoardScrollsToItsPlaceAtASpeedByDistance) {
    struct Case {
        float offset;
        bool moves;
        float seconds; ///< the move's length
    };
    const float speed = BubbleScreen::MoveSpeed();
    const Case cases[] = {
        {0.19f, false, 0},
        {-0.19f, false, 0},
        {0.3f, true, 0.3f / (0.4f * speed)},
        {2.5f, true, 2.5f / (0.4f * speed)},
        {-3.0f, true, 3.0f / speed},
    };
    Play(Column);
    const float target = board->position().y; // placed there by the load
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset);
        // Without the reset, a move in an earlier case would leave the flag set and pass for a
        // move in this one.
        LoopManager::Instance().SetLoopMoved(false);
        board->SetPosition({0, target + c.offset, 0});
        const SemaphorePtr moved = session->MoveToCorrectPosition();
        EXPECT_EQ(LoopManager::Instance().HasMoved(), c.moves);
        if (!c.moves) {
            EXPECT_TRUE(moved->IsCompleted());
            EXPECT_FLOAT_EQ(board->position().y, target + c.offset);
            continue;
        }
        // The arrival has to fall within 0.05 s either side of the computed length: still pending
        // just before it, completed just after.
        Run(c.seconds - 0.05f);
        EXPECT_FALSE(moved->IsCompleted());
        Run(0.1f);
        EXPECT_TRUE(moved->IsCompleted());
        EXPECT_NEAR(board->position().y, target, 1e-4);
    }
    // Not while the game is not playing.
    manager->State = GameState::DEFEAT;
    // The same distance scrolled in the last case above, so only the game state can keep the board
    // still here.
    board->SetPosition({0, target + 3, 0});
    EXPECT_TRUE(session->MoveToCorrectPosition()->IsCompleted());
    EXPECT_FLOAT_EQ(board->position().y, target + 3);
}

// Two StartFalling calls build up a streak first. The check that drops a bubble leaves the streak
// above zero; the next one finds nothing loose, does not call InspireDrop and sets the streak to
// zero. The loop command is posted both times, with the service's value or with -1 when there is
// no service.
TEST_F(CascadeTest, UnsupportedBubblesDropAndANoFallEndsTheFallingStreak) {
    Play(Column);
    Place(6, 0, BubbleColor::BLUE); // below the column's end: hangs from nothing
    session->StartFalling();
    session->StartFalling();
    std::vector<int> drops;
    PlayServices::Get().InspireDrop = [&](int count) { drops.push_back(count); };
    PlayServices::Get().InspireCommand = [] { return 3; };

    session->DropOutTractionBubbles(false);
    EXPECT_FALSE(Holds(6, 0));
    EXPECT_EQ(drops, (std::vector<int>{1}));
    EXPECT_EQ(loopCommands, (std::vector<int>{3}));
    EXPECT_GT(session->FallingBatterCount(), 0);

    PlayServices::Get().InspireCommand = nullptr;
    session->DropOutTractionBubbles(false);
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_EQ(loopCommands, (std::vector<int>{3, -1}));
    EXPECT_EQ(session->FallingBatterCount(), 0);
}

/// A hurricane: it hangs in an anchor cell only while something neighbours it.
class HurricaneBubble : public BubbleComponent, public INeighborParasitic {};

TEST_F(CascadeTest, AHurricaneLeftAloneInItsAnchorCellBurstsAtTheEndOfTheLoop) {
    // (0, 2) touches (0, 1), (0, 3), (1, 1) and (1, 2). With (0, 3) empty and the two lower cells
    // cleared below, the red at (0, 1) is the hurricane's only neighbour.
    Play({"R R . . B B B B B B B", "B B B B B B B B B B"});     // the hurricane goes at (0, 2)
    session->DataSet().ClearBubble(CellExtension::RowId(1, 0)); // the shot's seat
    session->DataSet().ClearBubble(CellExtension::RowId(1, 1));
    session->DataSet().ClearBubble(CellExtension::RowId(1, 2));
    // The pool's bubbles do not carry INeighborParasitic, so the test makes and owns this one; the
    // table is only given its address.
    owned.push_back(std::make_unique<HurricaneBubble>());
    BubbleComponent& hurricane = *owned.back();
    hurricane.ID = CellExtension::RowId(0, 2);
    hurricane.State = BubbleState::HANG;
    hurricane.ColorType = BubbleColor::HURRICANE;
    session->DataSet().AddBubble(&hurricane);
    session->DataSet().AddAdhesionBubble(hurricane.ID);

    const AsyncSemaphorePtr signal = Fire();
    Land(signal, 1, 0, BubbleColor::RED); // with (0, 0) and (0, 1)
    Run(0.15f);
    EXPECT_FALSE(Holds(0, 1));
    EXPECT_TRUE(Holds(0, 2)); // a neighbour-less hurricane waits for the loop's end
    Run(0.5f);
    EXPECT_FALSE(Holds(0, 2));
    EXPECT_EQ(hurricane.State, BubbleState::BOOM);
    EXPECT_EQ(roundsCompleted, 1);
}

// The wave sound follows the strongest neighbour: ice wins over stone, and stone over a plain
// bubble. Quicksand overrides them all: no wave sound, and the round stays open until the sand
// notifies the semaphore it was given.
TEST_F(CascadeTest, AMissPlaysTheWaveOfItsNeighboursOrIsSwallowedByQuicksand) {
    struct Case {
        const char* name;
        bool ice;       ///< (1, 1) carries ice
        bool stone;     ///< (1, 0) is a stone
        bool quickSand; ///< a quicksand neighbours the shot
        std::string sound;
    };
    const Case cases[] = {
        {"ice over stone", true, true, false, "ice"},
        {"stone", false, true, false, "stone"},
        {"plain", false, false, false, "bubble"},
        {"quicksand", true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play({"Y Y Y Y Y Y Y Y Y Y Y", "B B B B B B B B B B"});
        std::vector<std::string> sounds;
        PlayServices& services = PlayServices::Get();
        FieldServices::Get().PlaySound = [&](SoundId sound, int, int) {
            if (sound == SoundId::IceWave || sound == SoundId::StoneWave || sound == SoundId::BubbleWave) {
                sounds.emplace_back(sound == SoundId::IceWave     ? "ice"
                                    : sound == SoundId::StoneWave ? "stone"
                                                                  : "bubble");
            }
        };
        BubbleComponent* swallowed = nullptr;
        AsyncSemaphorePtr swallowSignal;
        if (c.quickSand) {
            services.QueryQuickSandComponent = [](const BubbleTable& table, const BubbleComponent&) {
                return table.GetBubble(1, 0);
            };
            // Keeps the semaphore instead of notifying it, so the test decides when the swallowing
            // is over.
            services.SwallowBubble = [&](BubbleComponent&, BubbleComponent& bubble, std::function<void()>,
                                         std::shared_ptr<AsyncSemaphore> semaphore) {
                swallowed = &bubble;
                swallowSignal = std::move(semaphore);
            };
        }
        if (c.ice) {
            session->DataSet().GetBubble(1, 1)->Attachment |= BubbleAttachment::ICE;
        }
        if (c.stone) {
            session->DataSet().GetBubble(1, 0)->ColorType = BubbleColor::STONE;
        }
        const AsyncSemaphorePtr signal = Fire();
        BubbleComponent* shot = Land(signal, 2, 1, BubbleColor::RED); // under (1, 0) and (1, 1)
        EXPECT_EQ(sounds, (c.sound.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sound}));
        EXPECT_EQ(swallowed, c.quickSand ? shot : nullptr);
        EXPECT_EQ(roundsCompleted, c.quickSand ? 0 : 1);
        if (swallowSignal != nullptr) {
            swallowSignal->Notify(); // the sand is done with it
            EXPECT_EQ(roundsCompleted, 1);
        }
        EXPECT_TRUE(Holds(1, 0));
        // The swallow hook refers to this pass's locals, so it has to be removed before they go
        // out of scope.
        services.Clear();
    }
}

// The census is taken during the landing, before any time passes, and exactly once. Counted with
// the shot, the reds would be one group of four; without it they are one single and one connected
// group, hence {1, 1}.
TEST_F(CascadeTest, TheShotsSameColouredGroupsAreCountedWithoutTheShot) {
    // The red shot at (2, 2) joins a lone red at (1, 1) and a pair at (2, 3) and (2, 4).
    Play({"Y Y Y Y Y Y Y Y Y Y Y", "B R B B B B B B B B", "B . . R R"});
    std::vector<std::pair<int, int>> census;
    PlayServices::Get().SetUserActionConnections = [&](int orphans, int connections) {
        census.emplace_back(orphans, connections);
    };
    const AsyncSemaphorePtr signal = Fire();
    Land(signal, 2, 2, BubbleColor::RED);
    EXPECT_EQ(census, (std::vector<std::pair<int, int>>{{1, 1}}));
}

} // namespace
} // namespace game::play::test
