/*
 * Drives the RoundManager singleton through lifecycle stages and checks what SyncRoundState hands
 * back. The first half registers hand-made dispatchers for an otherwise empty stage: they are
 * called in registration order, their semaphores are folded into one signal, and the list may
 * change, or a dispatcher may throw or be destroyed, while it is being run. The second half fills
 * a BubbleTable with recording bubbles and lets the built-in dispatchers reach them, which needs a
 * started play and a loop that belongs to it. The manager outlives a single test, so registrations
 * are undone by unregistering, by destroying the dispatcher or in TearDown.
 */
#include "game/field/rounds/RoundManager.h"

#include "../PlayFixture.h"
#include "engine/core/Console.h"
#include "engine/core/Task.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/ISwitchArrow.h"
#include "game/field/cascade/AttackWeightRegistry.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/GlobalRoundEffectDispatcher.h"
#include "game/field/rounds/GlobalRoundReadyDispatcher.h"
#include "game/field/rounds/IRoundEffectTarget.h"
#include "game/field/rounds/IRoundHitter.h"
#include "game/field/rounds/RoundDispatcher.h"
#include "game/field/rounds/SwitchArrowDispatcher.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/signals/CompletedSemaphore.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::test {
namespace {

// Stages no built-in dispatcher uses.
constexpr RoundLifecycle kStage = RoundLifecycle::HangSkill;
constexpr RoundLifecycle kOtherStage = RoundLifecycle::EndLoop;

/// Records the moment its state was dumped.
class DumpingSemaphore : public AsyncSemaphore {
public:
    // The vector is borrowed and must outlive the semaphore. Sharing it with the dispatchers puts
    // dumps and calls in one ordered trace.
    explicit DumpingSemaphore(std::vector<std::string>* events) : m_events(events) {}
    void Dump() override { m_events->push_back("dump"); }

private:
    std::vector<std::string>* m_events;
};

// Builds a callback that notes its name in calls, if given, and returns the same semaphore at
// every entry. The vector is held by raw pointer, so it must outlive the dispatcher that keeps the
// callback.
LifecycleObserver Answer(std::string name, SemaphorePtr answer, std::vector<std::string>* calls = nullptr) {
    return [answer, calls, name](RoundLifecycle) {
        if (calls != nullptr) {
            calls->push_back(name);
        }
        return answer;
    };
}

// Returned as a prvalue, so the dispatcher is built straight in the caller's variable, whose
// address is registered afterwards. The name serves twice, for the dispatcher and for its entry in
// calls, and is therefore copied here instead of moved.
RoundDispatcher Answering(std::string name, SemaphorePtr answer, std::vector<std::string>* calls = nullptr) {
    return RoundDispatcher(name, Answer(name, std::move(answer), calls));
}

struct RoundManagerTest : FieldTest {
    RoundManager& rounds = RoundManager::Instance();
    // MaxAttackCount is a static shared by the whole process. It is read when the fixture is
    // built, before a test body can change it, and TearDown writes it back.
    int savedMax = AttackWeightRegistry::MaxAttackCount;
    void TearDown() override {
        AttackWeightRegistry::MaxAttackCount = savedMax;
        FieldTest::TearDown();
    }
};

TEST_F(RoundManagerTest, StageWithoutDispatchersAnswersTheSharedSignal) {
    // Start from a different stage, so that the last check proves the entry itself moved
    // CurrentCycle, even with nobody to call.
    rounds.CurrentCycle = RoundLifecycle::StartRound;
    ASSERT_EQ(rounds.DispatcherCount(kStage), 0);
    SemaphorePtr signal = rounds.SyncRoundState(kStage);
    EXPECT_EQ(signal.get(), CompletedSemaphore::Instance().get());
    EXPECT_EQ(rounds.CurrentCycle, kStage);
}

// One answer is complete and one is pending, so the stage signal stays open until the pending one
// is notified. The shared events vector then proves the order: both calls, the dump of the pending
// semaphore, and only then the code waiting for the stage.
TEST_F(RoundManagerTest, StageCompletesWhenThePendingDispatcherDoesAfterItsDump) {
    std::vector<std::string> events;
    auto pending = std::make_shared<DumpingSemaphore>(&events);
    RoundDispatcher done = Answering("done", CompletedSemaphore::Instance(), &events);
    RoundDispatcher later = Answering("later", pending, &events);
    rounds.RegisterRoundDispatcher(kStage, &done);
    rounds.RegisterRoundDispatcher(kStage, &later);

    SemaphorePtr signal = rounds.SyncRoundState(kStage);
    bool resumed = false;
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine frame, while captures would live in the closure, a temporary that is gone once
    // this statement ends and before the coroutine resumes.
    auto task = [](SemaphorePtr s, bool* r, std::vector<std::string>* e) -> engine::Task<void> {
        co_await s;
        *r = true;
        e->push_back("stage");
    }(signal, &resumed, &events);
    EXPECT_EQ(events, (std::vector<std::string>{"done", "later"}));
    EXPECT_FALSE(signal->IsCompleted());
    EXPECT_FALSE(resumed);

    // Resumption is synchronous: the waiting task has finished by the time Notify returns, so the
    // checks need no engine tick.
    pending->Notify();
    EXPECT_TRUE(resumed);
    EXPECT_EQ(events, (std::vector<std::string>{"done", "later", "dump", "stage"}));
}

TEST_F(RoundManagerTest, AllCompletedDispatchersGiveACompletedSignal) {
    RoundDispatcher a = Answering("a", CompletedSemaphore::Instance());
    RoundDispatcher silent("silent", nullptr); // no callback: does not hold the stage
    rounds.RegisterRoundDispatcher(kStage, &a);
    rounds.RegisterRoundDispatcher(kStage, &silent);
    SemaphorePtr signal = rounds.SyncRoundState(kStage);
    EXPECT_TRUE(signal->IsCompleted());
    // The shared instance is the answer for an empty stage. With dispatchers registered the stage
    // gets a signal of its own, even if that is complete at once.
    EXPECT_NE(signal.get(), CompletedSemaphore::Instance().get());
}

// A dispatcher remembers a single list node, that of its latest registration. Registering it for a
// second stage leaves the first entry in place but out of reach of UnregisterRoundDispatcher;
// destroying the dispatcher still removes it.
TEST_F(RoundManagerTest, ADispatcherKeepsOnlyItsLatestNode) {
    {
        RoundDispatcher d = Answering("d", CompletedSemaphore::Instance());
        rounds.RegisterRoundDispatcher(kStage, &d);
        rounds.RegisterRoundDispatcher(kOtherStage, &d);
        ASSERT_NE(d.FetchNode(), nullptr);
        // The stored node lies in the other stage's list: unregistering here does nothing.
        rounds.UnregisterRoundDispatcher(kStage, &d);
        EXPECT_EQ(rounds.DispatcherCount(kStage), 1);
        rounds.UnregisterRoundDispatcher(kOtherStage, &d);
        EXPECT_EQ(rounds.DispatcherCount(kOtherStage), 0);
        EXPECT_NE(d.FetchNode(), nullptr); // kept after unregistering
        // A second unregister of the same node is harmless.
        rounds.UnregisterRoundDispatcher(kOtherStage, &d);
        EXPECT_EQ(rounds.DispatcherCount(kStage), 1);

        // A dispatcher that was never registered has no node, so unregistering it must leave the
        // entry of d alone.
        RoundDispatcher never = Answering("never", CompletedSemaphore::Instance());
        rounds.UnregisterRoundDispatcher(kStage, &never);
        EXPECT_EQ(rounds.DispatcherCount(kStage), 1);
    }
    // Destroyed while still registered for the first stage: it is gone from there too.
    EXPECT_EQ(rounds.DispatcherCount(kStage), 0);
}

// Each entry works on a snapshot. The list starts as first, second; first removes second and
// appends added, yet second still runs and added does not. Afterwards the list is first, added,
// which shows at the next entry.
TEST_F(RoundManagerTest, AnEntryRunsTheListAsItWasWhenTheStageWasEntered) {
    std::vector<std::string> calls;
    RoundDispatcher second = Answering("second", CompletedSemaphore::Instance(), &calls);
    RoundDispatcher added = Answering("added", CompletedSemaphore::Instance(), &calls);
    RoundDispatcher first("first", [&](RoundLifecycle stage) -> SemaphorePtr {
        calls.push_back("first");
        rounds.UnregisterRoundDispatcher(stage, &second);
        rounds.RegisterRoundDispatcher(stage, &added);
        return CompletedSemaphore::Instance();
    });
    rounds.RegisterRoundDispatcher(kStage, &first);
    rounds.RegisterRoundDispatcher(kStage, &second);

    EXPECT_TRUE(rounds.SyncRoundState(kStage)->IsCompleted());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Without this, first would run again and register added a second time.
    rounds.UnregisterRoundDispatcher(kStage, &first);
    rounds.SyncRoundState(kStage);
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
    rounds.UnregisterRoundDispatcher(kStage, &added);
}

// Unlike a dispatcher that is merely unregistered, which still runs from the snapshot, a destroyed
// one must not be called. The killer is registered first so that the victim is gone before its
// turn comes.
TEST_F(RoundManagerTest, ADispatcherDestroyedDuringTheEntryIsSkipped) {
    std::vector<std::string> calls;
    auto victim = std::make_unique<RoundDispatcher>("victim", Answer("victim", CompletedSemaphore::Instance(), &calls));
    RoundDispatcher killer("killer", [&](RoundLifecycle) -> SemaphorePtr {
        victim.reset();
        return CompletedSemaphore::Instance();
    });
    rounds.RegisterRoundDispatcher(kStage, &killer);
    rounds.RegisterRoundDispatcher(kStage, victim.get());
    EXPECT_TRUE(rounds.SyncRoundState(kStage)->IsCompleted());
    EXPECT_TRUE(calls.empty());
    rounds.UnregisterRoundDispatcher(kStage, &killer);
}

TEST_F(RoundManagerTest, AFailingDispatcherIsLoggedAndDoesNotHoldTheStage) {
    DebugPackage debug;
    engine::ConsoleCapture console;
    std::vector<std::string> calls;
    RoundDispatcher failing("failing", [](RoundLifecycle) -> SemaphorePtr { throw std::runtime_error("boom"); });
    // A thrown int passes by a handler for std::exception, so this case needs a catch-all in the
    // manager.
    RoundDispatcher odd("odd", [](RoundLifecycle) -> SemaphorePtr { throw 7; }); // not a std::exception
    RoundDispatcher after = Answering("after", CompletedSemaphore::Instance(), &calls);
    rounds.RegisterRoundDispatcher(kStage, &failing);
    rounds.RegisterRoundDispatcher(kStage, &odd);
    rounds.RegisterRoundDispatcher(kStage, &after);
    // A dispatcher that throws gives no semaphore to wait for; the stage counts it as done and
    // goes on to the next one.
    EXPECT_TRUE(rounds.SyncRoundState(kStage)->IsCompleted());
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "failing"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "odd"));
    rounds.UnregisterRoundDispatcher(kStage, &failing);
    rounds.UnregisterRoundDispatcher(kStage, &odd);
    rounds.UnregisterRoundDispatcher(kStage, &after);
}

TEST_F(RoundManagerTest, StartRoundRestartsTheWeightedAttackCount) {
    // With a limit of 2 the first two attacks are granted and the third is refused. Entering
    // Shooting changes nothing, while StartRound puts the count back to 0, so the next attack
    // brings it to 1.
    AttackWeightRegistry::MaxAttackCount = 2;
    rounds.SyncRoundState(RoundLifecycle::StartRound);
    EXPECT_TRUE(rounds.StartAttack());
    EXPECT_TRUE(rounds.StartAttack());
    EXPECT_FALSE(rounds.StartAttack());
    rounds.SyncRoundState(RoundLifecycle::Shooting); // other stages keep the count
    EXPECT_FALSE(rounds.StartAttack());
    rounds.SyncRoundState(RoundLifecycle::StartRound);
    EXPECT_TRUE(rounds.StartAttack());
    EXPECT_EQ(rounds.AttackByWeightCount(), 1);
}

// --- the built-in dispatchers -------------------------------------------------------------------

class RoundBubble : public TestBubble, public IRoundHitter, public IRoundEffectTarget, public ISwitchArrow {
public:
    // One counter per interface callback, so a test can tell which kind of dispatcher reached the
    // bubble and how often.
    int hits = 0;
    int effects = 0;
    int turns = 0;
    // Not owned: the argument of the latest call, kept to compare identity with the running loop's
    // transaction and the play's session.
    LoopTransaction* transaction = nullptr;
    Session* session = nullptr;
    void OnRoundHit(LoopTransaction& t, BubbleTable&) override {
        ++hits;
        transaction = &t;
    }
    void OnRoundPlayEffect(Session& s, BubbleTable&) override {
        ++effects;
        session = &s;
    }
    void SwitchAngle() override { ++turns; }
};

// Points into the loop started by SetUp, so it is valid only until TearDown resets that loop.
LoopTransaction* s_transaction = nullptr;

struct RoundStageTest : PlayTest {
    BubbleTable table;
    // Owns the bubbles, while the table is given raw pointers. They are added row by row, so
    // bubbles[5] is the one placed in row 5.
    std::vector<std::unique_ptr<RoundBubble>> bubbles;

    // 11 rows with a round bubble in column 3 of each: with 9 visible lines rows 0 and 1 are hidden.
    void SetUp() override {
        PlayTest::SetUp();
        for (int row = 0; row < 11; ++row) {
            auto bubble = std::make_unique<RoundBubble>();
            bubble->ColorType = BubbleColor::RED;
            bubble->SetID(Id(row, 3));
            table.AddBubble(bubble.get());
            bubbles.push_back(std::move(bubble));
        }
        // Guards the premise of the expected counts: 11 rows minus 9 visible lines puts the first
        // visible row at index 2.
        ASSERT_EQ(table.FirstVisibleRow(), 2);
        // A loop runs: the round's bubbles take its default chain's transaction.
        s_transaction = &LoopManager::Instance().StartLoop().DefaultChain().Transaction();
    }
    void TearDown() override {
        s_transaction = nullptr;
        LoopManager::Instance().CurrentLoop().Reset();
        // Also drops holders that a failed test did not release, so no registration reaches the
        // next test.
        RoundSingleDispatcher::DetachAllDispatchers();
        PlayTest::TearDown();
    }
    // Reads one counter through a pointer to member. The result is in row order, which lets it be
    // compared with kVisibleOnly.
    std::vector<int> Counts(int RoundBubble::*field) const {
        std::vector<int> counts;
        for (const auto& b : bubbles) {
            counts.push_back((*b).*field);
        }
        return counts;
    }
};

// Two hidden rows, then the nine visible ones.
const std::vector<int> kVisibleOnly{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};

TEST_F(RoundStageTest, ReadyAndEffectStagesReachTheVisibleRowsOnly) {
    StartPlay(table);
    RoundManager& rounds = RoundManager::Instance();
    EXPECT_TRUE(rounds.SyncRoundState(RoundLifecycle::RoundReady)->IsCompleted());
    EXPECT_EQ(Counts(&RoundBubble::hits), kVisibleOnly);
    EXPECT_EQ(bubbles[5]->transaction, s_transaction);
    // RoundReady hits the bubbles but must leave the effect callback to PostEffect.
    EXPECT_EQ(Counts(&RoundBubble::effects), std::vector<int>(11, 0));

    EXPECT_TRUE(rounds.SyncRoundState(RoundLifecycle::PostEffect)->IsCompleted());
    EXPECT_EQ(Counts(&RoundBubble::effects), kVisibleOnly);
    EXPECT_EQ(bubbles[5]->session, session);
    EXPECT_EQ(Counts(&RoundBubble::turns), std::vector<int>(11, 0)); // no switch arrow asked for it
}

// Three separate reasons to do nothing: no session, a play that is not in the STARTED state, and a
// loop with another session id.
TEST_F(RoundStageTest, BuiltInDispatchersDoNothingOutsideARunningPlay) {
    RoundManager& rounds = RoundManager::Instance();
    rounds.SyncRoundState(RoundLifecycle::RoundReady); // no session yet
    StartPlay(table);
    manager->State = GameState::VICTORY;
    rounds.SyncRoundState(RoundLifecycle::PostEffect);
    // Back to STARTED, so that the foreign loop id is the only reason left for the next entry to
    // be ignored.
    manager->State = GameState::STARTED;
    LoopManager::Instance().LoopSessionId = 7; // the loop belongs to another play
    rounds.SyncRoundState(RoundLifecycle::PostEffect);
    EXPECT_EQ(Counts(&RoundBubble::hits), std::vector<int>(11, 0));
    EXPECT_EQ(Counts(&RoundBubble::effects), std::vector<int>(11, 0));
}

// The scan goes down the rows and must cope with a table that shrinks under it. Rows 2 and 3 are
// hit, row 4 clears rows 5 to 10 and deletes them, and the scan ends with 5 rows left.
TEST_F(RoundStageTest, ABubbleThatLeavesTheFieldDuringTheHitEndsTheScanSafely) {
    StartPlay(table);
    // The hit in row 4 empties the rows below it, as a bursting bubble may change the field.
    struct Clearing : RoundBubble {
        BubbleTable* owner = nullptr;
        void OnRoundHit(LoopTransaction& t, BubbleTable& tbl) override {
            RoundBubble::OnRoundHit(t, tbl);
            // Rows are deleted after the loop, not inside it, so the indices and the bound stay
            // valid while the cells are cleared.
            for (int row = 5; row < tbl.Count(); ++row) {
                tbl.ClearBubble(Id(row, 3));
            }
            tbl.DeleteEmptyRows();
        }
    } clearing;
    clearing.SetID(Id(4, 3));
    // Takes over the cell of bubbles[4], which is why that bubble's count stays 0 below while
    // clearing.hits is 1.
    table.AddBubble(&clearing);
    RoundManager::Instance().SyncRoundState(RoundLifecycle::RoundReady);
    EXPECT_EQ(clearing.hits, 1);
    EXPECT_EQ(table.Count(), 5);
    EXPECT_EQ(Counts(&RoundBubble::hits), (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
}

// Start and Stop count users: 1, 2, then 1, 0 and still 0. The dispatcher is registered while the
// count is above zero, so the bubbles turn at the first two entries and not at the third.
TEST_F(RoundStageTest, SwitchArrowsTurnWhileOneAsksAndOnlyOnScreen) {
    StartPlay(table);
    SwitchArrowDispatcher& arrows = SwitchArrowDispatcher::Instance();
    RoundManager& rounds = RoundManager::Instance();
    // PostEffect already has built-in dispatchers, so registrations are measured against this
    // baseline.
    const int builtIn = rounds.DispatcherCount(RoundLifecycle::PostEffect);
    arrows.Start();
    arrows.Start(); // a second arrow: still one registration
    EXPECT_EQ(rounds.DispatcherCount(RoundLifecycle::PostEffect), builtIn + 1);
    rounds.SyncRoundState(RoundLifecycle::PostEffect);
    EXPECT_EQ(Counts(&RoundBubble::turns), kVisibleOnly);

    arrows.Stop();
    rounds.SyncRoundState(RoundLifecycle::PostEffect);
    EXPECT_EQ(bubbles[5]->turns, 2);
    arrows.Stop();
    arrows.Stop(); // never below zero
    EXPECT_EQ(arrows.UserCount(), 0);
    EXPECT_EQ(rounds.DispatcherCount(RoundLifecycle::PostEffect), builtIn);
    rounds.SyncRoundState(RoundLifecycle::PostEffect);
    EXPECT_EQ(bubbles[5]->turns, 2);

    arrows.Start();
    // The sweep drops the user count together with the registration, whatever the number of Start
    // calls.
    RoundSingleDispatcher::DetachAllDispatchers();
    EXPECT_EQ(arrows.UserCount(), 0);
    EXPECT_EQ(rounds.DispatcherCount(RoundLifecycle::PostEffect), builtIn);
    EXPECT_EQ(SwitchArrowDispatcher::ArrowAngles,
              (std::array<HitAngle, 4>{HitAngle::Left, HitAngle::TopLeft, HitAngle::TopRight, HitAngle::Right}));
}

} // namespace
} // namespace game::test
