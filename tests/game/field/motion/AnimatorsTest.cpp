/*
 * Tests the tween helpers by stepping the engine in frames of fixed length and recording what
 * setters and callbacks receive. A call only registers a tween; FrameUpdate then steps it once per
 * frame, which is why the expected lists hold one value per frame and why RunningCount tells when
 * a tween has left. Sequences chain such steps, the Bezier moves hand back an engine Tweener, and
 * the full-screen fade draws through the GUIHandler relay, so it depends on that object being set.
 */
#include "game/field/motion/Animators.h"

#include "../PlayFixture.h"
#include "engine/core/Console.h"
#include "engine/media/Animator.h"
#include "engine/scene/GL.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/field/motion/AnimationSequence.h"
#include "game/field/motion/FadeAnimator.h"
#include "game/foundation/hub/GUIHandler.h"
#include "game/foundation/timers/FrameUpdate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::test {
namespace {

using engine::Vector3;

// An eighth of a second has an exact binary form, so sums of frames and the resulting ratios carry
// no rounding and many tests can compare floats with EXPECT_EQ.
constexpr double kFrame = 0.125;

struct AnimatorsTest : PlayTest {
    // Filled by every setter that Record returns; two tweens recording at once interleave their
    // values here in the order they are stepped.
    std::vector<float> values;
    int callbacks = 0;

    void Frames(int n) { engine.StepFrames(n, kFrame); }
    AnimatorSetter<float> Record() {
        return [this](float v) { values.push_back(v); };
    }
    AnimatorEvent Count() {
        return [this] { ++callbacks; };
    }
    static Interpolator<float> Linear() { return &Animators::LinearInterpolator; }
};

TEST_F(AnimatorsTest, ADelayedTweenWaitsThenReachesItsEndOnce) {
    Animators::DoAnimation<float>(Record(), Linear(), 0, 8, 1.0f, Count(), 0.5f);
    EXPECT_TRUE(values.empty()) << "never inside the call";
    Frames(4); // 0.5 s: still waiting
    EXPECT_TRUE(values.empty());
    // The tween takes its first step in the frame after the delay, with 0.125 s behind it: 8 ×
    // 0.125 = 1. Eight frames later it lands on 8 without repeating it.
    Frames(8); // to 1.5 s
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(callbacks, 1);
    Frames(4);
    EXPECT_EQ(values.size(), 8u);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(FrameUpdate::RunningCount(), 0);
}

TEST_F(AnimatorsTest, ATweenOfNoDurationSetsItsEndValueInItsFirstFrame) {
    Animators::DoAnimation<float>(Record(), Linear(), 0, 8, 0.0f, Count());
    // A negative duration counts as none: the tween goes straight to its end value and still calls
    // back once.
    Animators::DoAnimationUnScaled<float>(Record(), Linear(), 0, 4, -1.0f, Count());
    Frames(1);
    EXPECT_EQ(values, (std::vector<float>{8, 4}));
    EXPECT_EQ(callbacks, 2);
}

TEST_F(AnimatorsTest, APausedGameHoldsTheScaledFormsOnly) {
    auto* sprite = engine::SceneObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
    std::vector<float> unscaled, cancelable;
    int delays = 0, stepped = 0;
    // Set before the tweens start, so the scaled ones see no time pass from their first frame on.
    engine.SetTimeScale(0);
    Animators::DoAnimation<float>(Record(), Linear(), 0, 1, 0.25f);
    Animators::DoAnimationUnScaled<float>([&](float v) { unscaled.push_back(v); }, Linear(), 0, 1, 0.25f);
    Animators::DoAnimationCancelable<float>([&](float v) { cancelable.push_back(v); }, {}, Linear(), 0, 1, 0.25f);
    Animators::DoAlpha(sprite, 1, 0, 0.25f);
    Animators::Delay(0.25f, [&] { ++delays; });
    auto sequence = Animators::Sequence(1);
    sequence->Append(Animators::DoWithSequence<float>([&](float) { ++stepped; }, Linear(), 0, 1, 0.25f));
    sequence->Play();

    Frames(4);
    EXPECT_TRUE(values.empty());
    // Runs on real time: 0.125 of 0.25 s gives 0.5, and the second frame reaches 1.
    EXPECT_EQ(unscaled, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(cancelable, (std::vector<float>{0, 0, 0, 0})); // stepped, but no time passes
    EXPECT_EQ(sprite->color.a, 1);
    EXPECT_EQ(delays, 0);

    engine.SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(sprite->color.a, 0);
    // The fade writes the alpha and leaves the other channels as they were.
    EXPECT_EQ(sprite->color.r, 1);
    EXPECT_EQ(delays, 1);
    // A lower bound, because the paused frames may have called the setter as well.
    EXPECT_GE(stepped, 2);
}

TEST_F(AnimatorsTest, ACancelledTweenCallsBackTrueAndNeverSetsItsEnd) {
    bool cancel = false;
    std::vector<bool> results;
    Animators::DoAnimationCancelable<float>(
        Record(), [&] { return cancel; }, Linear(), 0, 8, 1.0f, [&](bool cancelled) { results.push_back(cancelled); });
    Frames(2);
    cancel = true;
    // The condition is looked at before the setter, so the third frame calls back with true and
    // sets nothing. Further frames add no second call.
    Frames(3);
    EXPECT_EQ(values, (std::vector<float>{1, 2}));
    EXPECT_EQ(results, (std::vector<bool>{true}));

    // An empty condition means the tween cannot be cancelled; it runs to its end and reports
    // false.
    Animators::DoAnimationCancelable<float>(Record(), {}, Linear(), 0, 8, 0.25f,
                                            [&](bool cancelled) { results.push_back(cancelled); });
    Frames(2);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(values.back(), 8);
}

TEST_F(AnimatorsTest, Interpolators) {
    EXPECT_EQ(Animators::LinearInterpolatorInt(0, 10, 0.99f), 9);
    // The fraction is cut off toward zero: −9.9 becomes −9, where rounding down would give −10.
    EXPECT_EQ(Animators::LinearInterpolatorInt(0, -10, 0.99f), -9);
    EXPECT_EQ(Animators::LinearInterpolatorInt(5, 15, 0.5f), 10);
    EXPECT_FLOAT_EQ(Animators::LinearInterpolator(2, 4, 0.25f), 2.5f);
    // At one half the weights are 1/4, 1/2 and 1/4, so x is 1 + 1 = 2 and y is 2. The cubic below
    // uses 1/8, 3/8, 3/8 and 1/8, which makes y 1.5 + 1.5 = 3.
    EXPECT_EQ(Animators::GetQuoteBezier({0, 0}, {2, 4}, {4, 0}, 0.5f), (Vector3{2, 2, 0}));
    EXPECT_EQ(Animators::GetCubicBezier({0, 0}, {0, 4}, {4, 4}, {4, 0}, 0.5f), (Vector3{2, 3, 0}));
    EXPECT_EQ(Animators::GetCubicBezier({0, 0}, {0, 4}, {4, 4}, {4, 0}, 1), (Vector3{4, 0, 0}));
}

TEST_F(AnimatorsTest, IntegerAndObjectValuesTween) {
    std::vector<int> counts;
    Animators::DoAnimation<int>([&](int v) { counts.push_back(v); }, &Animators::LinearInterpolatorInt, 0, 10, 0.5f);
    std::vector<std::string> texts;
    Animators::DoAnimation<std::string>([&](std::string v) { texts.push_back(std::move(v)); },
                                        [](std::string a, std::string b, float r) { return r < 1 ? a : b; }, "from",
                                        "to", 0.25f);
    Frames(4);
    // The exact values are 2.5, 5, 7.5 and 10; the integer interpolator drops the halves.
    EXPECT_EQ(counts, (std::vector<int>{2, 5, 7, 10}));
    EXPECT_EQ(texts, (std::vector<std::string>{"from", "to"}));
}

TEST_F(AnimatorsTest, StepsThatFinishAtOnceRunWithinTheSameFrame) {
    std::vector<std::string> log;
    // Each log entry is the name and the progress in quarters, so "b2" means b stood at one half.
    // The name is captured by value because the step outlives this call.
    auto step = [&](std::string name, float duration) {
        return Animators::DoWithSequence<float>(
            [&log, name](float v) { log.push_back(name + std::to_string(static_cast<int>(v * 4))); }, Linear(), 0, 1,
            duration, [&log, name] { log.push_back(name + " done"); });
    };
    auto sequence = Animators::Sequence(3);
    sequence->Append(step("a", 0));
    sequence->Append(step("b", 0.25f));
    sequence->Append(step("c", 0.125f));
    sequence->Play();
    EXPECT_TRUE(log.empty());
    Frames(1);
    // Step a has no length and ends at once, so b starts in the same frame and is credited with
    // all of its 0.125 s, half of its duration. In the next frame c likewise starts and finishes
    // right after b.
    EXPECT_EQ(log, (std::vector<std::string>{"a4", "a done", "b2"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a4", "a done", "b2", "b4", "b done", "c4", "c done"}));
    EXPECT_EQ(sequence->Cursor(), 3);
    EXPECT_EQ(FrameUpdate::RunningCount(), 1) << "leaves the list at the next frame";
    Frames(1);
    EXPECT_EQ(FrameUpdate::RunningCount(), 0);
}

TEST_F(AnimatorsTest, EmptySlotsAreSkippedAndMissingAppendsEndTheSequenceEarly) {
    int first = 0, second = 0;
    // Four slots for three appends, one of them null. The cursor has to pass both the null slot
    // and the one that was never filled, or the sequence would stay in the running list.
    auto sequence = Animators::Sequence(4);
    sequence->Append(Animators::DoWithSequence<float>([&](float) { ++first; }, Linear(), 0, 1, 0.125f));
    sequence->Append(nullptr);
    sequence->Append(Animators::DoWithSequence<float>([&](float) { ++second; }, Linear(), 0, 1, 0.125f));
    sequence->Play();
    Frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(sequence->Cursor(), 4);
    Frames(1);
    EXPECT_EQ(FrameUpdate::RunningCount(), 0);

    auto bounded = Animators::Sequence(1);
    bounded->Append([] { return true; });
    // The sequence has room for one step, so this append is dropped and the index stays at 1.
    bounded->Append([] { return true; });
    EXPECT_EQ(bounded->Index(), 1);
}

TEST_F(AnimatorsTest, DelayOfNothingCallsBackInTheFirstFrame) {
    // Even a delay of zero waits for a frame, so the caller can finish its own work before the
    // callback runs.
    Animators::Delay(0, Count());
    EXPECT_EQ(callbacks, 0);
    Frames(1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(AnimatorsTest, AFadeOfAGoneSpriteEndsQuietly) {
    auto* sprite = engine::SceneObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
    Animators::DoAlpha(sprite, 1, 0, 1.0f, Count());
    Frames(2);
    // Two of eight frames have passed, a quarter of the way from 1 to 0.
    EXPECT_FLOAT_EQ(sprite->color.a, 0.75f);
    engine::Object::Destroy(sprite->gameObject());
    Frames(8);
    // A tween whose sprite has gone leaves the list without calling back, so nobody is told that
    // the fade ended.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(FrameUpdate::RunningCount(), 0);
}

TEST_F(AnimatorsTest, AFailingSetterIsLoggedAndLeavesTheList) {
    engine::ConsoleCapture console;
    // Registered first on purpose: if the exception escaped the frame's loop, the recording tween
    // behind it would not be stepped.
    Animators::DoAnimation<float>([](float) { throw std::runtime_error("setter failed"); }, Linear(), 0, 1, 1.0f,
                                  Count());
    Animators::DoAnimation<float>(Record(), Linear(), 0, 1, 0.25f);
    Frames(2);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "setter failed"));
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1})) << "the other tweens go on";
}

TEST_F(AnimatorsTest, CubicBezierMovesAlongTheCurveAndEndsExactlyAtTheFirstPoint) {
    auto* target = engine::SceneObject::Create("flyer");
    target->SetPosition({1, 1, 0});
    // The array has to hold exactly three points: the end, then the two control points. The start
    // is the target's own position.
    EXPECT_THROW(Animators::DoCubicBezier(target, {{0, 0}, {1, 1}}, 1.0f), std::invalid_argument);
    EXPECT_THROW(Animators::DoCubicBezier(target, {}, 1.0f), std::invalid_argument);
    try {
        Animators::DoLocalCubicBezier(target, {{0, 0}}, 1.0f);
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "array's length must be 3.");
    }

    std::vector<float> progress;
    const Vector3 end{5, -3, 0}, c1{1, 4, 0}, c2{5, 4, 0};
    engine::Tweener tween =
        Animators::DoCubicBezier(target, {end, c1, c2}, 1.0f, [&](float v) { progress.push_back(v); });
    // With linear easing, half the time is also half the curve parameter, so the position can be
    // compared with the formula at 0.5. From (1, 1) that is (3, 2.75).
    tween.SetEase(engine::Ease::Linear);
    Frames(4);
    const Vector3 half = Animators::GetCubicBezier({1, 1, 0}, c1, c2, end, 0.5f);
    EXPECT_NEAR(target->position().x, half.x, 1e-5f);
    EXPECT_NEAR(target->position().y, half.y, 1e-5f);
    Frames(4);
    // Compared exactly: the last step has to set the end point itself, not a value close to it.
    EXPECT_EQ(target->position(), end);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1);
}

TEST_F(AnimatorsTest, LocalCubicBezierMovesTheLocalPositionAndStopsWithItsTarget) {
    auto* parent = engine::SceneObject::Create("parent");
    // The shifted parent tells local from world coordinates: writing the end as a world position
    // would leave local x at −8 instead of 2.
    parent->SetPosition({10, 0, 0});
    auto* target = engine::SceneObject::Create("flyer");
    target->SetParent(parent);
    target->localPosition = {0, 0, 0};
    bool completed = false;
    Animators::DoLocalCubicBezier(target, {{2, 0}, {0, 1}, {2, 1}}, 0.5f).OnComplete([&] { completed = true; });
    Frames(4);
    EXPECT_EQ(target->localPosition, (Vector3{2, 0, 0}));
    EXPECT_TRUE(completed);

    auto* other = engine::SceneObject::Create("gone");
    int updates = 0;
    Animators::DoCubicBezier(other, {{2, 0}, {0, 1}, {2, 1}}, 1.0f, [&](float) { ++updates; });
    Frames(1);
    const int before = updates;
    // Destroyed in mid-flight; the update count must stand still afterwards, which shows that the
    // tween stopped with its target.
    engine::Object::DestroyImmediate(other);
    Frames(8);
    EXPECT_EQ(updates, before);
    // A null target gives an inactive tween in place of an exception.
    EXPECT_FALSE(Animators::DoCubicBezier(nullptr, {{2, 0}, {0, 1}, {2, 1}}, 1.0f).IsActive());
}

TEST_F(AnimatorsTest, DismissIsTheTriggersHash) {
    EXPECT_EQ(Animators::Dismiss, engine::Animator::StringToHash("Dismiss"));
    // The number is pinned as well, so a change to the hash function cannot pass just because both
    // sides of the line above change together.
    EXPECT_EQ(Animators::Dismiss, -680101);
}

// --- full-screen fade ---------------------------------------------------------------------------

TEST_F(AnimatorsTest, TheFadeDrawsABlackOverlayFadingToNothingThenStops) {
    GUIHandler* relay = GameManager::GUIHandler();
    ASSERT_NE(relay, nullptr);
    ASSERT_FALSE(relay->enabled());
    // The record of drawn quads is shared, so it is emptied to count this fade alone.
    engine::GL::ClearDrawn();
    FadeAnimator::FadeIn(0.8f, 0.5f);
    EXPECT_TRUE(relay->enabled());
    // Two frames more than the 0.5 s fade needs. Only four quads may appear, falling by 0.2 from
    // the starting 0.8 in each frame.
    Frames(6);
    const auto& drawn = engine::GL::Drawn();
    ASSERT_EQ(drawn.size(), 4u);
    std::vector<float> alphas;
    for (const auto& quad : drawn) {
        alphas.push_back(quad.colors.front().a);
    }
    const std::vector<float> expected{0.6f, 0.4f, 0.2f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(alphas[i], expected[i], 1e-6f);
    }
    const auto& quad = drawn.back();
    EXPECT_TRUE(quad.pixelMatrix);
    EXPECT_EQ(quad.mode, engine::GL::QUADS);
    EXPECT_EQ(quad.colors.front(), engine::Color(0, 0, 0, 0));
    const Vector3 end = FadeAnimator::End();
    EXPECT_EQ(end, (Vector3{static_cast<float>(engine::Application::screenWidth()),
                            static_cast<float>(engine::Application::screenHeight()), 0}));
    // The corners in pixels, going round the screen from the origin, as a quad needs them.
    EXPECT_EQ(quad.vertices, (std::vector<Vector3>{{0, 0, 0}, {end.x, 0, 0}, end, {0, end.y, 0}}));
    // Every matrix pushed for drawing has been popped again, so later drawing is not affected.
    EXPECT_EQ(engine::GL::MatrixDepth(), 0);
    EXPECT_EQ(FadeAnimator::Material().shaderName(), "UI/Default");
    EXPECT_FALSE(relay->enabled()) << "the relay switches itself off once nothing draws";
}

TEST_F(AnimatorsTest, TheFadeNeedsTheRelay) {
    GUIHandler* relay = GameManager::GUIHandler();
    // Without a relay the fade has nothing to draw through; it has to pass quietly and draw no
    // quad.
    GameManager::SetGUIHandler(nullptr);
    engine::GL::ClearDrawn();
    FadeAnimator::FadeIn(1, 0.25f);
    Frames(2);
    EXPECT_TRUE(engine::GL::Drawn().empty());
    // The relay is held by GameManager, so it is put back for whatever runs after this test.
    GameManager::SetGUIHandler(relay);
}

} // namespace
} // namespace game::test
