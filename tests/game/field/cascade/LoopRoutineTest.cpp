#include "game/field/cascade/LoopRoutine.h"

#include "../CascadeFixture.h"
#include "game/field/cascade/BubbleLoop.h"
#include "game/field/cascade/BubbleNode.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/timers/Handler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace game::test {
namespace {

using Algorithm::BubbleNode;
using Algorithm::ChainRing;
using Algorithm::Node;

/// One ring of the bubbles, each bursting as SkillNotDeepBoom.
LoopTransaction::Rings Ring(std::vector<BubbleComponent*> bubbles) {
    auto ring = std::make_unique<Node<ChainRing>>(ChainRing{});
    for (BubbleComponent* bubble : bubbles) {
        ring->Value.Merge(BubbleNode::FromEliminate(bubble, 0, Eliminate::SkillNotDeepBoom));
    }
    return ring;
}

struct LoopRoutineTest : CascadeTest {
    std::shared_ptr<AsyncSemaphore> signal = AsyncSemaphore::Await();

    /// Runs the clock on in frames of 10 ms for `seconds`.
    void Run(float seconds) {
        for (int frames = static_cast<int>(seconds * 100 + 0.5f); frames > 0; --frames) {
            engine.Step(0.01);
        }
    }
    void Shoot() { engine::Forget(LoopRoutine::StartLoop(*play, signal, true)); }

    /// A column of reds under the top row, hit by a red shot at (2, 1): the flood fill bursts
    /// four bubbles in its first ring, then (4, 2), then (5, 2); the green at (6, 2) then falls.
    void LayColumn() {
        Lay({"Y Y Y Y Y Y Y", "R", "R", ". R", ". . R", ". . R", ". . G"});
        Shoot();
        Put(2, 1, BubbleColor::RED); // the shot's bubble lands
    }
    int Cleared() const { return static_cast<int>(Lines("clear").size()); }
    /// Adds a follow operator to the bubble; its follow event runs `effect`.
    static void OnBurst(BubbleComponent* bubble, std::function<void(LoopTransaction&)> effect) {
        bubble->AddFollowOperator(FollowOperatorDelegate::From(
            [effect = std::move(effect)](Chain*, BubbleComponent*) { return FollowEvent(effect); }));
    }
};

TEST_F(LoopRoutineTest, AShotBurstsRingAfterRingThenChecksTheFallAndEndsTheRound) {
    Start();
    LayColumn();
    EXPECT_EQ(log, (Log{"stage 4"}));
    Run(0.5f);
    EXPECT_EQ(Cleared(), 0); // nothing bursts before the shot's rings arrive

    Land(2, 1, *signal);
    Run(0.05f);
    EXPECT_EQ(Cleared(), 0); // the first ring waits one ring delay after the merge
    Run(0.1f);
    EXPECT_EQ(Lines("clear"), (Log{"clear 2,1", "clear 1,0", "clear 2,0", "clear 3,1"}));
    Run(0.05f);
    EXPECT_EQ(Cleared(), 4); // one ring per step, a ring delay apart
    Run(0.1f);
    EXPECT_EQ(Cleared(), 5);
    Run(0.5f);

    const Log expected{
        "stage 4",   "clear 2,1",      "score 2,1", "effect 1",  "clear 1,0", "score 1,0",   "effect 1",
        "clear 2,0", "score 2,0",      "effect 1",  "clear 3,1", "score 3,1", "effect 1",    "clear 4,2",
        "score 4,2", "effect 1",       "clear 5,2", "score 5,2", "effect 1",  "parasitic",   "falling check collected",
        "clear 6,2", "fall-score 6,2", "effect 7",  "stage 8",   "stage 7",   "post effect", "stage 9",
        "stage 11",  "round end",      "parasitic",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(play->scores, (std::vector<int>{-1, -1, -1, -1, -1, -1, GameManager::FallingScore}));
    EXPECT_EQ(play->fallingBatterCount, 1);
    EXPECT_EQ(pools.staticBack.size(), 7u);
    EXPECT_EQ(table.Count(), 1); // the empty rows under the top row are gone
    ExpectBoardConsistent();
    EXPECT_EQ(LoopManager::Instance().HitCount(), 6);
}

TEST_F(LoopRoutineTest, HeldSkillsRunTheirOwnLoopAndPostSkillsRunOnce) {
    Start();
    LayColumn();
    BubbleComponent* extra = Put(1, 1, BubbleColor::CYAN);
    LoopManager& loops = LoopManager::Instance();
    int postRuns = 0;
    auto post = LoopExplosionEvent::From([&](LoopTransaction&) -> SemaphorePtr {
        log.push_back("post skill");
        ++postRuns;
        // Subscribed again while the one post-skill loop runs: it waits for the next cascade.
        loops.AddPostSkill(LoopExplosionEvent::From([&](LoopTransaction&) -> SemaphorePtr {
            log.push_back("late post skill");
            return nullptr;
        }));
        return nullptr;
    });
    auto held = LoopExplosionEvent::From([&, extra](LoopTransaction& transaction) -> SemaphorePtr {
        log.push_back("held skill");
        transaction.MergeChainNode(Ring({extra}));
        auto done = AsyncSemaphore::Await();
        Components::Handler::Delay(0.3f, [this, done] {
            log.push_back("held skill done");
            done->Notify();
        });
        return done;
    });
    // The first ring's burst holds a skill back for after the loop.
    OnBurst(table.GetBubble(1, 0), [&](LoopTransaction&) {
        loops.AddHangSkillRelease(held);
        loops.AddPostSkill(post);
    });
    Land(2, 1, *signal);
    Run(1.5f);

    const Log stagesAndSkills{"stage 4", "stage 8", "stage 6",    "stage 4", "held skill", "held skill done", "stage 8",
                              "stage 7", "stage 4", "post skill", "stage 8", "stage 9",    "stage 11"};
    Log seen;
    for (const std::string& line : log) {
        if (line.rfind("stage", 0) == 0 || line.find("skill") != std::string::npos) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, stagesAndSkills);
    EXPECT_EQ(postRuns, 1);
    // The held skill's ring burst at once (the loop read the pacing with it queued) and its bubble
    // went before the skill reported done.
    const auto burst = std::find(log.begin(), log.end(), "clear 1,1");
    ASSERT_NE(burst, log.end());
    EXPECT_LT(burst, std::find(log.begin(), log.end(), "held skill done"));
    EXPECT_EQ(log.back(), "parasitic");
    ExpectBoardConsistent();
    // The late post skill waits for the next cascade; consumed here so it does not outlive the test.
    EXPECT_TRUE(loops.HasPostSkills());
    loops.ExecutePostSkill(loops.CurrentLoop().DefaultChain().Transaction());
}

TEST_F(LoopRoutineTest, AnExtraChainHoldsTheLoopUntilItEnds) {
    Start();
    LayColumn();
    BubbleComponent* first = Put(1, 2, BubbleColor::CYAN);
    BubbleComponent* second = Put(1, 3, BubbleColor::CYAN);
    BubbleComponent* third = Put(1, 4, BubbleColor::CYAN);
    // The shot's burst starts a strand of its own: one bubble now, then a ring per step.
    OnBurst(table.GetBubble(2, 1), [&](LoopTransaction& transaction) {
        auto rings = Ring({second});
        rings->Next = Ring({third});
        transaction.LoopBoomMayNewChain(first, 0, Eliminate::SkillNotDeepBoom, std::move(rings));
    });
    Land(2, 1, *signal);
    Run(2.0f);

    auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    ASSERT_LT(at("clear 1,4"), static_cast<long>(log.size()));
    // The strand waits before each of its steps, the default chain's rings go on meanwhile.
    EXPECT_LT(at("clear 4,2"), at("clear 1,2")); // the shot's follow event runs in the next step
    EXPECT_LT(at("clear 1,2"), at("clear 1,3"));
    EXPECT_LT(at("clear 1,3"), at("clear 1,4"));
    EXPECT_LT(at("clear 1,4"), at("parasitic"));
    EXPECT_LT(at("parasitic"), at("falling check collected"));
    EXPECT_EQ(LoopManager::Instance().CurrentLoop().ExtraChainCount(), 0);
    EXPECT_EQ(LoopManager::Instance().CurrentLoop().Pool().IdleCount(), 1);
    ExpectBoardConsistent();
}

TEST_F(LoopRoutineTest, APausedCascadeWaitsForThePauseToEndAndThenStepsAtOnce) {
    Start();
    LayColumn();
    manager->State = GameState::PAUSE;
    Land(2, 1, *signal);
    Run(1.0f);
    EXPECT_EQ(Cleared(), 0);
    manager->State = GameState::STARTED;
    Run(0.03f);
    EXPECT_EQ(Cleared(), 4); // without the ring delay
    Run(0.05f);
    EXPECT_EQ(Cleared(), 4); // the next ring has its delay again
    Run(1.0f);
    EXPECT_EQ(log.back(), "parasitic");
}

enum class PlayChange { NewPlay, Idle, Defeat };

struct LoopRoutineStopTest : LoopRoutineTest, ::testing::WithParamInterface<PlayChange> {};

TEST_P(LoopRoutineStopTest, ACascadeStopsQuietlyOnceThePlayHasChanged) {
    Start();
    LayColumn();
    Land(2, 1, *signal);
    Run(0.15f);
    ASSERT_EQ(Cleared(), 4);
    switch (GetParam()) {
    case PlayChange::NewPlay: ++GameManager::GameData().SessionId; break;
    case PlayChange::Idle: manager->SetGameState(GameState::IDLE); break;
    case PlayChange::Defeat: manager->SetGameState(GameState::DEFEAT); break;
    }
    Run(1.0f);
    EXPECT_EQ(Cleared(), 4);
    EXPECT_TRUE(Lines("falling check").empty());
    EXPECT_TRUE(Lines("post effect").empty());
    EXPECT_EQ(table.GetBubble(4, 2)->State, BubbleState::HANG);
    ExpectBoardConsistent();
}

std::string ChangeName(const ::testing::TestParamInfo<PlayChange>& info) {
    switch (info.param) {
    case PlayChange::NewPlay: return "NewPlay";
    case PlayChange::Idle: return "Idle";
    case PlayChange::Defeat: return "Defeat";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(PlayChanges, LoopRoutineStopTest,
                         ::testing::Values(PlayChange::NewPlay, PlayChange::Idle, PlayChange::Defeat), ChangeName);

TEST_F(LoopRoutineTest, AFailingBurstEndsItsChainButNotTheRound) {
    Start();
    LayColumn();
    engine::ConsoleCapture console;
    OnBurst(table.GetBubble(2, 0), [](LoopTransaction&) { throw std::runtime_error("effect failed"); });
    Land(2, 1, *signal);
    Run(2.0f);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "effect failed"));
    // The error came after the second ring burst; the third ring went with it, and the falling
    // check dropped its bubble instead. The round still ends.
    EXPECT_FALSE(Lines("clear 4,2").empty());
    EXPECT_TRUE(Lines("score 5,2").empty());
    EXPECT_FALSE(Lines("fall-score 5,2").empty());
    EXPECT_EQ(log.back(), "parasitic");
    EXPECT_FALSE(Lines("round end").empty());
    ExpectBoardConsistent();
}

TEST_F(LoopRoutineTest, AFailingStrandEndsAndItsLoopCompletes) {
    Start();
    LayColumn();
    BubbleComponent* first = Put(1, 2, BubbleColor::CYAN);
    BubbleComponent* second = Put(1, 3, BubbleColor::CYAN);
    BubbleComponent* third = Put(1, 4, BubbleColor::CYAN);
    // Handed on to the strand, it runs after the strand's first ring.
    OnBurst(first, [](LoopTransaction&) { throw std::runtime_error("strand failed"); });
    OnBurst(table.GetBubble(2, 1), [&](LoopTransaction& transaction) {
        auto rings = Ring({second});
        rings->Next = Ring({third});
        transaction.LoopBoomMayNewChain(first, 0, Eliminate::SkillNotDeepBoom, std::move(rings));
    });
    engine::ConsoleCapture console;
    Land(2, 1, *signal);
    Run(2.0f);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "strand failed"));
    EXPECT_FALSE(Lines("clear 1,3").empty());
    EXPECT_TRUE(Lines("clear 1,4").empty()); // the rest of the strand went with it
    EXPECT_EQ(log.back(), "parasitic");
    EXPECT_EQ(table.GetBubble(1, 4), third);
    ExpectBoardConsistent();
}

TEST_F(LoopRoutineTest, AStrandItsOwnerEndedStopsStepping) {
    Start();
    Lay({"Y Y Y Y Y Y Y", "C C C C"});
    BubbleLoop& loop = LoopManager::Instance().StartLoop();
    Chain& strand = loop.DefaultChain().StartNewChain();
    auto rings = Ring({table.GetBubble(1, 0)});
    rings->Next = Ring({table.GetBubble(1, 1)});
    strand.Transaction().MergeChainNode(std::move(rings));
    strand.ExecuteTransaction(false);
    Run(0.13f);
    ASSERT_EQ(Lines("clear"), (Log{"clear 1,0"}));
    strand.End(); // its owner is done with it: back to the pool
    Run(0.03f);
    // The pool hands the same chain to a new strand, which waits a ring delay before its step.
    Chain& next = loop.DefaultChain().StartNewChain();
    ASSERT_EQ(&next, &strand);
    next.Transaction().MergeChainNode(Ring({table.GetBubble(1, 2)}));
    next.ExecuteTransaction(true);
    Run(0.08f); // past the old routine's next step
    EXPECT_EQ(Lines("clear"), (Log{"clear 1,0"}));
    Run(0.1f);
    EXPECT_EQ(Lines("clear"), (Log{"clear 1,0", "clear 1,2"}));
    EXPECT_EQ(table.GetBubble(1, 1)->State, BubbleState::HANG); // the first strand's rest went with it
    loop.DefaultChain().End();
    EXPECT_TRUE(loop.IsCompleted());
}

TEST_F(LoopRoutineTest, AnEmptyStrandEndsAtOnce) {
    Start();
    BubbleLoop& loop = LoopManager::Instance().StartLoop();
    Chain& strand = loop.DefaultChain().StartNewChain();
    EXPECT_EQ(loop.ExtraChainCount(), 1);
    strand.ExecuteTransaction(true);
    EXPECT_EQ(loop.ExtraChainCount(), 0);
    Chain& held = loop.DefaultChain().StartNewChain();
    held.ExecuteTransaction(false); // its owner ends it
    EXPECT_EQ(loop.ExtraChainCount(), 1);
    held.End();
    loop.DefaultChain().End();
    EXPECT_TRUE(loop.IsCompleted());
}

} // namespace
} // namespace game::test
