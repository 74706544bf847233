/*
 * Drives sequences frame by frame and checks where their steps land on the timeline, in which
 * order callbacks run, and what ends a sequence early. Most tests build a sequence, advance it
 * with Step from the shared fixture, and compare the object's state and the callback log with
 * values worked out from the timeline. Frame lengths such as 0.25 s are chosen so that steps end
 * on a frame.
 */
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Vector3;
namespace Tweens = engine::Tweens;

namespace {

struct SequenceTest : tween_test::TweenFixture {
    std::vector<std::string> log;

    // Makes a callback that appends its word to the log. The word is captured by value because the
    // parameter is gone by the time the callback runs.
    engine::TweenCallback Say(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

} // namespace

TEST_F(SequenceTest, AppendIntervalAndJoinPlaceStepsOnTheTimeline) {
    // Grow, hold, shrink, and 0.2 s into the shrink fly along a curve to the goal.
    object->localPosition = {1, 1, 0};
    // The grow fills 0 to 0.2 s, the hold lasts to 0.5 and the shrink to 0.7. Join starts the
    // flight together with the shrink at 0.5, its delay moves the take-off to 0.7, and 0.6 s of
    // flight end at 1.3.
    auto sequence =
        Tweens::CreateSequence()
            .Append(Tweens::ScaleTo(object, {1.5f, 1.5f, 1}, 0.2f).SetEase(Ease::Linear))
            .AppendInterval(0.3f)
            .Append(Tweens::ScaleTo(object, {1, 1, 1}, 0.2f).SetEase(Ease::Linear))
            .Join(Tweens::PathTo(object, {{1, 1, 0}, {0.67f, 0.34f, 0}, {-3, 6, 0}}, 0.6f, engine::PathType::CatmullRom)
                      .SetDelay(0.2f)
                      .SetEase(Ease::OutCirc))
            .OnComplete(Say("complete"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.3f);
    Step(0.1, 2);
    EXPECT_FLOAT_EQ(object->localScale.x, 1.5f);
    Step(0.1, 3);
    EXPECT_NEAR(object->localScale.x, 1.5f, 1e-4);
    Step(0.1);
    EXPECT_NEAR(object->localScale.x, 1.25f, 1e-4) << "the shrink starts from where the grow ended";
    Step(0.1);
    EXPECT_FLOAT_EQ(object->localScale.x, 1);
    EXPECT_NEAR(X(), 1, 1e-4) << "the flight waits out its delay inside the sequence";
    Step(0.1, 5);
    EXPECT_TRUE(log.empty());
    Step(0.1);
    EXPECT_EQ(object->localPosition, (Vector3{-3, 6, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
    Step(0.1, 3);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, InsertAndPrependShiftTheTimeline) {
    // Prepending 0.5 s pushes back what was placed before it: the move runs from 0.5 to 1.0 s and
    // the scale from 0.75 to 1.25. At 1.0 s the scale is therefore halfway from 1 to 2.
    auto sequence = Tweens::CreateSequence()
                        .Append(MoveX(10, 0.5f))
                        .Insert(0.25f, Tweens::ScaleTo(object, 2.0f, 0.5f).SetEase(Ease::Linear))
                        .Prepend(Tweens::LocalMoveYTo(object, 4, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.25f);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(object->localPosition.y, 4);
    EXPECT_FLOAT_EQ(X(), 0);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_FLOAT_EQ(object->localScale.x, 1.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(object->localScale.x, 2);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, CallbacksRunInTimelineOrder) {
    // After the prepended 0.25 s, "first" is due at 0.25, "inserted" at 0.5, and the end of the
    // move and "last" at 0.75. OnStart belongs to the sequence itself and comes before its first
    // callback.
    Tweens::CreateSequence()
        .AppendCallback(Say("first"))
        .Append(MoveX(10, 0.5f).OnComplete(Say("move done")))
        .AppendCallback(Say("last"))
        .InsertCallback(0.25f, Say("inserted"))
        .PrependInterval(0.25f)
        .OnStart(Say("start"))
        .OnComplete(Say("complete"));
    Step(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "first"}));
    Step(0.25);
    EXPECT_EQ(log.back(), "inserted");
    Step(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "first", "inserted", "move done", "last", "complete"}));
}

TEST_F(SequenceTest, OneLongFrameRunsEveryStepInOrder) {
    auto sequence = Tweens::CreateSequence();
    for (float to : {1.0f, 2.0f, 3.0f}) {
        sequence.Append(MoveX(to, 0.1f).OnComplete([this] { log.push_back(std::to_string(static_cast<int>(X()))); }));
    }
    // One frame covers all three moves. Each callback logs the position it sees, so the log shows
    // that a move reaches its own end value before the next one begins.
    Step(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FLOAT_EQ(X(), 3);
}

TEST_F(SequenceTest, LoopsRestartOrPlayBackwards) {
    struct Case {
        LoopType type;
        // X after 2.5 s and after 4 s.
        float at25, at40;
    };
    // One loop lasts 2 s. At 2.5 s a restarted loop is 0.5 s into the first move, at 5, while a
    // yoyo has run back 0.5 s from 20, to 15. At 4 s they rest at 20 and at 0.
    const Case cases[] = {{LoopType::Restart, 5, 20}, {LoopType::Yoyo, 15, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        object->localPosition = {};
        log.clear();
        Tweens::CreateSequence()
            .Append(MoveX(10, 1.0f))
            .Append(MoveX(20, 1.0f))
            .SetLoops(2, c.type)
            .OnStepComplete(Say("loop"))
            .OnComplete(Say("complete"));
        Step(0.25, 10);
        EXPECT_FLOAT_EQ(X(), c.at25);
        Step(0.25, 6);
        EXPECT_FLOAT_EQ(X(), c.at40);
        EXPECT_EQ(log, (std::vector<std::string>{"loop", "loop", "complete"}));
    }
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheFirstStep) {
    engine::ConsoleCapture console;
    auto running = MoveX(10, 1.0f);
    Step(0.25);
    auto sequence = Tweens::CreateSequence().Append(running);
    EXPECT_FLOAT_EQ(sequence.Duration(), 0) << "a started tween stays on its own";
    auto scale = Tweens::ScaleTo(object, 2.0f, 0.5f);
    sequence.Append(scale);
    // The scale already belongs to the first sequence, so a second one may not take it. The first
    // sequence has not been stepped yet and can still be nested.
    Tweens::CreateSequence().Append(scale).Append(sequence);
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);
    Step(0.25);
    // The step above started the sequence, so its timeline is fixed and neither addition may
    // change the duration.
    sequence.Append(Tweens::ScaleTo(object, 1.0f, 0.5f));
    sequence.AppendInterval(1);
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);
    EXPECT_EQ(console.Count(engine::LogType::Warning), 4u);
    // The refused tween kept running by itself: two frames of 0.25 s at 10 units a second.
    EXPECT_FLOAT_EQ(X(), 5);
    scale.Kill();
    EXPECT_TRUE(scale.IsActive()) << "a nested tween dies with its sequence only";
}

TEST_F(SequenceTest, KillFromANestedCallbackStopsTheRest) {
    engine::Sequence sequence = Tweens::CreateSequence();
    // The callback holds a copy of the sequence handle, and killing through the copy ends the same
    // sequence. The second move then never starts and no completion is reported, though three more
    // frames follow.
    sequence.Append(MoveX(5, 0.25f).OnComplete([sequence] { sequence.Kill(); }))
        .Append(MoveX(10, 0.25f).OnStart(Say("second started")))
        .OnComplete(Say("complete"))
        .OnKill(Say("killed"));
    Step(0.25, 4);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"killed"}));
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(engine::TweenManager::Instance().TotalActiveTweens(), 0);
}

TEST_F(SequenceTest, DestroyedTargetOfANestedTweenStopsTheSequenceQuietly) {
    auto* other = SceneObject::Create("other");
    auto sequence = Tweens::CreateSequence()
                        .Append(MoveX(5, 0.5f))
                        .Append(MoveX(5, 0.5f, other))
                        .AppendCallback([&] { other->SetName("reached"); })
                        .OnComplete([&] { other->SetName("done"); })
                        .OnKill([&] { other->SetName("killed"); });
    // Stops at 0.75 s, halfway through the move of the other object, so the target vanishes while
    // its tween is running. The callbacks would write to the destroyed object if one of them ran.
    Step(0.25, 3);
    engine::Object::DestroyImmediate(other);
    Step(0.25, 4);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(SequenceTest, CompleteRunsTheWholeTimelineAtOnce) {
    auto sequence = Tweens::CreateSequence()
                        .Append(MoveX(3, 1.0f))
                        .AppendCallback(Say("middle"))
                        .Append(Tweens::LocalMoveYTo(object, 7, 1.0f))
                        .OnComplete(Say("complete"))
                        .OnKill(Say("killed"));
    // No frame has run yet, so this call has to start both moves, fire the callback between them
    // and finish, all by itself.
    sequence.Complete();
    EXPECT_EQ(object->localPosition, (Vector3{3, 7, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "complete", "killed"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, EmptySequenceCompletesOnItsFirstStep) {
    Tweens::CreateSequence().OnComplete(Say("complete"));
    Step(0.25, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST_F(SequenceTest, SpeedBasedStepIsMeasuredWhenAdded) {
    // With SetSpeedBased the 5 is units a second, so 10 units take 2 s. The duration must be known
    // on adding, because the callback behind it is placed at that time.
    auto sequence = Tweens::CreateSequence().Append(MoveX(10, 5).SetSpeedBased()).AppendCallback(Say("arrived"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 2);
    Step(0.25, 4);
    EXPECT_FLOAT_EQ(X(), 5);
    Step(0.25, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"arrived"}));
}

TEST_F(SequenceTest, SequencesNestAndRunOnUnscaledTime) {
    auto inner = Tweens::CreateSequence().Append(MoveX(5, 0.5f));
    // Unscaled time is set on the outer sequence alone, and the inner one follows it: both moves
    // advance while the time scale is 0.
    Tweens::CreateSequence().Append(inner).Append(MoveX(10, 0.5f)).SetUpdate(true).OnComplete(Say("complete"));
    engine.SetTimeScale(0);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(X(), 5);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}
