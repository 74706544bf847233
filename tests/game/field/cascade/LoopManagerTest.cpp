/*
 * Checks the state that the shared LoopManager keeps around a cascade: bubble marks, hit count,
 * falling combo, queued skills, cancel callbacks and the tie to the play's session. Starting a
 * loop clears the previous loop's marks, but only if that loop has been released; ending or
 * cancelling releases it. Skills are queued during a loop, then executed as a batch that yields
 * one semaphore for all of them. The tests call the manager directly and check results at once,
 * without running the engine's clock.
 */
#include "game/field/cascade/LoopManager.h"

#include "../CascadeFixture.h"
#include "game/field/cascade/AttackLogics.h"
#include "game/foundation/signals/AsyncSemaphore.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace game::test {
namespace {

struct LoopManagerTest : CascadeTest {
    LoopManager& loops = LoopManager::Instance();
};

TEST_F(LoopManagerTest, StartingAStartedLoopKeepsItsBookkeeping) {
    BubbleLoop& loop = loops.StartLoop();
    loops.Ignore(5);
    loops.PaintIgnore(6);
    loops.MarkAttackTarget(7);
    loops.MarkFirePower(8);
    loops.AddDataModifier(DataModifier::ADD);
    // The loop is still running, so this second start must return the same object and leave the
    // marks set above alone.
    EXPECT_EQ(&loops.StartLoop(), &loop);
    EXPECT_TRUE(loops.Ignored(5) && loops.PaintIgnored(6) && loops.IsAttackMarked(7) && loops.IsAttackedByFirePower(8));
    EXPECT_TRUE(loops.DataDirty());

    // Once released, the next loop starts clean, with its default chain open.
    loops.CurrentLoop().Reset();
    // Set before the start, which shifts the flag: the value true moves to LastLoopMoved and
    // HasMoved begins again at false.
    loops.SetLoopMoved(true);
    loops.StartLoop();
    EXPECT_FALSE(loops.Ignored(5) || loops.PaintIgnored(6) || loops.IsAttackMarked(7) ||
                 loops.IsAttackedByFirePower(8));
    EXPECT_FALSE(loops.DataDirty());
    EXPECT_TRUE(loops.LastLoopMoved());
    EXPECT_FALSE(loops.HasMoved());
    EXPECT_TRUE(loop.IsStarted());
    EXPECT_FALSE(loop.DefaultChain().IsCompleted());
    // Id 5 was already cleared by the new start, so this removes an absent id and only has to
    // return normally.
    loops.RemoveIgnored(5);
}

TEST_F(LoopManagerTest, SmallBookkeepingRules) {
    loops.StartLoop();
    loops.MarkAttackTarget(5);
    std::vector<int> ids{5, 7, 5};
    // The list is edited in place and every occurrence of a marked id goes, so {5, 7, 5} becomes
    // {7}. A null list is accepted too.
    loops.ClearUpAttackRemarks(&ids);
    EXPECT_EQ(ids, (std::vector<int>{7}));
    loops.ClearUpAttackRemarks(nullptr);

    loops.SetHitCount(3);
    EXPECT_EQ(loops.HitCount(), 3);
    EXPECT_EQ(loops.HitCount(), 0); // reading clears it

    loops.AddDataModifier(DataModifier::DELETE);
    loops.MakeDataClearly();
    EXPECT_FALSE(loops.DataDirty());
}

TEST_F(LoopManagerTest, TheFallingComboIsSettledOncePerShot) {
    Start();
    play->fallingBatterCount = 2;
    // The combo number is the play's count plus one, here 2 + 1 = 3. It is kept for the shot, so
    // changing the count to 9 afterwards does not alter the answer.
    EXPECT_EQ(loops.LoopStartFalling(*play), 3);
    play->fallingBatterCount = 9;
    EXPECT_EQ(loops.LoopStartFalling(*play), 3); // this shot's number is kept
    // Committing adds one to the play's present count, 9 + 1 = 10, rather than storing the kept
    // number 3.
    loops.CommitFalling(*play, true);
    EXPECT_EQ(play->fallingBatterCount, 10);
    loops.CommitFalling(*play, true); // settled: once
    loops.CommitFalling(*play, false);
    EXPECT_EQ(play->fallingBatterCount, 10);

    // The next shot: a failed fall forgets its mark, so its next fall takes the count again.
    loops.SaveLoopSession();
    EXPECT_EQ(loops.LoopStartFalling(*play), 11);
    loops.CommitFalling(*play, false);
    play->fallingBatterCount = 0;
    // With the mark forgotten, the number comes from the count again, 0 + 1 = 1; a mark still in
    // place would have given 11.
    EXPECT_EQ(loops.LoopStartFalling(*play), 1);
}

TEST_F(LoopManagerTest, SaveLoopSessionTiesTheLoopToThePlay) {
    Start();
    // Changing the play's id first makes it differ from the one the manager holds, so the session
    // counts as playing only after the save copies 41 over.
    GameManager::GameData().SessionId = 41;
    EXPECT_FALSE(manager->TheSessionPlaying());
    loops.SaveLoopSession();
    EXPECT_EQ(loops.LoopSessionId, 41);
    EXPECT_EQ(ILoopManager::Current(), &loops);
    EXPECT_TRUE(manager->TheSessionPlaying());
}

TEST_F(LoopManagerTest, ReleasedSkillsAreConsumedAndCompleteTogether) {
    Start();
    FirePowerAttackLogic& firePower = FirePowerAttackLogic::Instance();
    MeteorAttackLogic& meteor = MeteorAttackLogic::Instance();
    // These pickers are shared instances whose counters may not start at zero, so the test
    // compares differences.
    const int firePowerBefore = firePower.ConcurrentFirePower();
    const int meteorBefore = meteor.ConcurrentMeteor();
    BubbleLoop& loop = loops.StartLoop();
    LoopTransaction& transaction = loop.DefaultChain().Transaction();
    EXPECT_EQ(loops.ExecuteHangSkillRelease(transaction), CompletedSemaphore::Instance());

    // Stays open until the test notifies it, which lets the combined semaphore be observed both
    // before and after completion.
    auto slow = AsyncSemaphore::Await();
    std::vector<std::string> ran;
    // Returning null means there is nothing to wait for: this skill counts as complete as soon as
    // it has run.
    auto immediate = LoopExplosionEvent::From([&](LoopTransaction&) -> SemaphorePtr {
        ran.push_back("immediate");
        return nullptr;
    });
    auto waiting = LoopExplosionEvent::From([&](LoopTransaction& t) -> SemaphorePtr {
        EXPECT_EQ(&t, &transaction);
        ran.push_back("waiting");
        return slow;
    });
    auto failing = LoopExplosionEvent::From([&](LoopTransaction&) -> SemaphorePtr {
        ran.push_back("failing");
        throw std::runtime_error("broken skill");
    });
    // Queued after the failing skill, so its entry in `ran` also proves that one skill's exception
    // does not stop those behind it. A handler for std::exception alone would let this int escape.
    auto odd = LoopExplosionEvent::From([&](LoopTransaction&) -> SemaphorePtr {
        ran.push_back("odd");
        throw 7; // not a std::exception
    });
    auto removed = LoopExplosionEvent::From([&](LoopTransaction&) -> SemaphorePtr {
        ran.push_back("removed");
        return nullptr;
    });
    loops.AddHangSkillRelease(immediate, LoopExplosionTarget::FirePower);
    loops.AddHangSkillRelease(waiting, LoopExplosionTarget::Meteor);
    loops.AddHangSkillRelease(failing);
    loops.AddHangSkillRelease(odd);
    loops.AddHangSkillRelease(removed);
    loops.RemoveHangSkillRelease(removed);
    EXPECT_TRUE(loops.HasHangSkillReleases());

    // Must exist before the skills execute, since the failure is logged during that call.
    engine::ConsoleCapture console;
    SemaphorePtr all = loops.ExecuteHangSkillRelease(transaction);
    EXPECT_EQ(ran, (std::vector<std::string>{"immediate", "waiting", "failing", "odd"}));
    // Each targeted release counts once on its picker; the untargeted ones count nowhere.
    EXPECT_EQ(firePower.ConcurrentFirePower() - firePowerBefore, 1);
    EXPECT_EQ(meteor.ConcurrentMeteor() - meteorBefore, 1);
    EXPECT_FALSE(loops.HasHangSkillReleases());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "broken skill"));
    EXPECT_FALSE(all->IsCompleted()); // a failed skill counts as done; the slow one does not yet
    slow->Notify();
    EXPECT_TRUE(all->IsCompleted());

    // Post skills have a queue of their own, so the same event can be used again here. Executing
    // consumes that queue as well.
    loops.AddPostSkill(immediate);
    EXPECT_TRUE(loops.HasPostSkills());
    EXPECT_TRUE(loops.ExecutePostSkill(transaction)->IsCompleted());
    EXPECT_FALSE(loops.HasPostSkills());
}

TEST_F(LoopManagerTest, CancelResetsTheLoopAndRunsTheCancelCallbacksOnce) {
    Start();
    BubbleLoop& loop = loops.StartLoop();
    loop.DefaultChain().Transaction().TurnInRound = 2;
    loops.SetHitCount(4);
    int cancels = 0;
    // Kept in a variable because the manager drops its callbacks after a cancel, and the test
    // subscribes the same one again below.
    auto cancel = EventCallback<>::From([&] { ++cancels; });
    loops.CancelEvent += cancel;
    const int serial = loops.CancelSerial();

    manager->SetGameState(GameState::IDLE); // the hub cancels the loop through its interface
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(loop.IsStarted());
    EXPECT_EQ(loop.DefaultChain().Transaction().TurnInRound, 0);
    EXPECT_EQ(loops.HitCount(), 0);
    EXPECT_NE(loops.CancelSerial(), serial);
    loops.CancelLoopEvent();
    EXPECT_EQ(cancels, 1); // forgotten

    loops.CancelEvent += cancel;
    // Clearing discards the subscribed callback without running it, so the cancel that follows
    // finds nothing to call and the count stays at 1.
    loops.ClearLoopEvent();
    loops.CancelLoopEvent();
    EXPECT_EQ(cancels, 1);
}

TEST_F(LoopManagerTest, EndLoopEntersItsStageAndReleasesTheLoop) {
    Start();
    BubbleLoop& loop = loops.StartLoop();
    // The default chain is ended first and there are no extra chains, so the semaphore from
    // EndLoop is already complete when it is returned.
    loop.DefaultChain().End();
    SemaphorePtr ended = loops.EndLoop();
    EXPECT_TRUE(ended->IsCompleted());
    EXPECT_EQ(log, (Log{"stage 8"}));
    EXPECT_FALSE(loop.IsStarted());
    EXPECT_EQ(FieldContext::CurrentTransaction(), nullptr);
    loops.StartLoop();
    // The current transaction is null between loops. Starting again makes it point into the same
    // loop object as before, so `loop` is still the right reference to compare with.
    EXPECT_EQ(FieldContext::CurrentTransaction(), &loop.DefaultChain().Transaction());
}

} // namespace
} // namespace game::test
