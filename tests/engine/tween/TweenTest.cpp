/*
 * Tests single tweens from creation to kill, first on plain scene objects and then on interface
 * objects laid out on a canvas. The usual path is to make a tween through Tweens, advance the main
 * loop with Step, and compare the target's members and the callback log with values computed by
 * hand. TweenManager holds the running tweens, so several tests also check that its count returns
 * to 0. The interface tests compare two views of one object: its world position and the rectangle
 * SceneDrawer lays out for it.
 */
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/TweenFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Vector3;
namespace Tweens = engine::Tweens;

namespace {

struct TweenTest : tween_test::TweenFixture {};

/// A phone screen, a camera 5 units high each way (192 pixels a unit) and a canvas over it.
struct InterfaceTweenTest : tween_test::TweenFixture {
    SceneObject* canvas = nullptr;

    // The base fixture has already built the engine, so objects can be created here. The world
    // origin appears in the middle of the screen at pixel (540, 960), and the expected values of
    // the interface tests are counted from there.
    InterfaceTweenTest() {
        engine::Application::SetScreen(1080, 1920, 480.0f);
        auto* camera = SceneObject::Create("MainCamera");
        camera->SetTag("MainCamera");
        camera->localPosition = {0, 0, -10};
        camera->AddComponent<engine::Camera>()->orthographicSize = 5;
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // Adds a square picture under the parent. Both anchors are the same point, so sizeDelta is the
    // whole size rather than an addition to a stretched one. Anchor (0, 1) with offset (100, -80)
    // centres the box at pixel (100, 1840).
    static SceneObject* Box(SceneObject* parent, engine::Vector2 anchor, engine::Vector2 at, float size = 80) {
        auto* object = SceneObject::Create("Box");
        object->SetParent(parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = anchor;
        rect->anchoredPosition = at;
        rect->sizeDelta = {size, size};
        object->AddComponent<engine::Image>();
        return object;
    }
    /// Where the object's picture is drawn, in pixels with y up.
    static engine::Rect Drawn(const SceneObject* object) {
        // Lays the interface out again on each call, so a test can change a member and read the
        // result without stepping a frame.
        for (const auto& graphic : engine::SceneDrawer::LayoutUi(1080, 1920)) {
            if (graphic.graphic.Get() != nullptr && graphic.graphic.Get()->gameObject() == object) {
                return graphic.screenRect;
            }
        }
        // Records the failure and goes on; the fatal gtest macros cannot be used in a function
        // that returns a value.
        ADD_FAILURE() << "not drawn";
        return {};
    }
    static engine::Vector2 Centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    /// The label's drawn command, or nothing when it is not drawn.
    static std::optional<engine::DrawCommand> Label(const engine::Text* text) {
        for (const auto& c : engine::SceneDrawer::Build(1080, 1920).commands) {
            if (c.source == text->InstanceId() && c.kind == engine::DrawCommand::Kind::Text) {
                return c;
            }
        }
        return std::nullopt;
    }
    /// The object's world position as pixels with y up, where it should be drawn.
    static engine::Vector2 PivotSeen(const SceneObject* object) {
        // Goes through the world position and the camera instead of the layout, so comparing it
        // with Drawn shows whether the two agree.
        return engine::SceneDrawer::WorldToScreen(object->position(), 1080, 1920);
    }
};

} // namespace

TEST_F(TweenTest, MovesOnTheFrameAndCompletesOnceOnItsLastFrame) {
    std::vector<std::string> log;
    // The callbacks log their names to fix the order at the end: step, complete, kill. The
    // completion entry also records x, which shows that the end value is in place before
    // OnComplete runs.
    auto tween = Tweens::LocalMoveTo(object, {8, -4, 0}, 1.0f)
                     .SetEase(Ease::Linear)
                     .OnStart([&] { log.push_back("start"); })
                     .OnStepComplete([&] { log.push_back("step"); })
                     .OnComplete([&] { log.push_back("complete@" + std::to_string(object->localPosition.x)); })
                     .OnKill([&] { log.push_back("kill"); });
    EXPECT_EQ(object->localPosition, (Vector3{0, 0, 0})) << "nothing moves before the first frame";
    EXPECT_TRUE(tween.IsPlaying());
    Step(0.25);
    EXPECT_FLOAT_EQ(object->localPosition.x, 2);
    EXPECT_FLOAT_EQ(object->localPosition.y, -1);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(X(), 6);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Step(0.25);
    EXPECT_EQ(object->localPosition, (Vector3{8, -4, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "complete@8.000000", "kill"}));
    EXPECT_FALSE(tween.IsActive());
    // Four more frames show that a finished tween repeats no callback.
    Step(0.25, 4);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(engine::TweenManager::Instance().TotalActiveTweens(), 0);
}

TEST_F(TweenTest, TweenMadeDuringAFrameTakesItsFirstStepInTheNext) {
    engine::Tweener second;
    // The callback fills the handle declared outside, so the test can follow a tween that is born
    // in the middle of an update pass.
    MoveX(1, 0.5f).OnComplete([&] { second = Tweens::LocalMoveYTo(object, 10, 1.0f).SetEase(Ease::Linear); });
    Step(0.25, 2);
    ASSERT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(object->localPosition.y, 0) << "made inside the update pass, it waits for the next frame";
    Step(0.25);
    EXPECT_FLOAT_EQ(object->localPosition.y, 2.5f);
}

TEST_F(TweenTest, DelayHoldsAndTheStartValueIsReadWhenItEnds) {
    int starts = 0;
    // Two frames use up the delay. The start value is then read as 2, not as the 0 at creation, so
    // half of the way to 10 is 6.
    auto tween = MoveX(10, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Step(0.25);
    object->localPosition.x = 2; // moved by someone else during the delay
    Step(0.25);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(X(), 2);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(X(), 6);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensAndIndependentOnesRunOn) {
    auto* other = SceneObject::Create("other");
    MoveX(10, 1.0f);
    // SetUpdate(true) makes this tween follow unscaled time. It covers 0.75 s in three frames,
    // while the other one stands at 2.5 during the two frames with time scale 0.
    Tweens::LocalMoveXTo(other, 10, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Step(0.25);
    engine.SetTimeScale(0);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    EXPECT_FLOAT_EQ(other->localPosition.x, 7.5f);
    // At scale 2 a frame of 0.25 s counts as 0.5 s, which takes x from 2.5 to 7.5.
    engine.SetTimeScale(2);
    Step(0.25);
    EXPECT_FLOAT_EQ(X(), 7.5f);
}

TEST_F(TweenTest, LoopTypesShapeEachLoop) {
    struct Case {
        LoopType type;
        // X after 0.5, 1.5 and 2 s, which are the middle of the first loop, the middle of the
        // second and the end.
        float at05, at15, at20;
    };
    // In the second loop Restart runs from 0 to 10 again, Yoyo from 10 back to 0, and Incremental
    // from 10 on to 20. Restart and Yoyo share the middle value 5, so only the last column tells
    // them apart.
    const Case cases[] = {
        {LoopType::Restart, 5, 5, 10},
        {LoopType::Yoyo, 5, 5, 0},
        {LoopType::Incremental, 5, 15, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        object->localPosition = {};
        int steps = 0;
        int completes = 0;
        MoveX(10, 1.0f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        Step(0.25, 2);
        EXPECT_FLOAT_EQ(X(), c.at05);
        Step(0.25, 4);
        EXPECT_FLOAT_EQ(X(), c.at15);
        EXPECT_EQ(steps, 1);
        Step(0.25, 2);
        EXPECT_FLOAT_EQ(X(), c.at20);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilAskedToAndThenEndTheirLoop) {
    int steps = 0;
    int completes = 0;
    auto tween =
        MoveX(10, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    // 10 s make 20 loops of 0.5 s. The count is even, so the next loop runs forward and completing
    // it ends at 10; in a backward loop the end would be 0.
    Step(0.25, 40);
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(tween.IsPlaying());
    Step(0.25); // a quarter into a forward loop
    tween.Kill(true);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillCompletesFirstOnlyWhenAsked) {
    struct Case {
        bool complete;
        float x;
        std::vector<std::string> log;
    };
    // A plain kill leaves x where the frame put it, at 2.5. A completing kill first jumps to 10
    // and reports completion, and then reports the kill.
    const Case cases[] = {{false, 2.5f, {"kill"}}, {true, 10, {"complete", "kill"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complete);
        object->localPosition = {};
        std::vector<std::string> log;
        auto tween =
            MoveX(10, 1.0f).OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
        Step(0.25);
        tween.Kill(c.complete);
        tween.Kill(c.complete); // a second kill reaches nothing
        Step(0.25);
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(TweenTest, KillsByTargetAndById) {
    auto* other = SceneObject::Create("other");
    // Taken while the object is alive, so that the test can still name the target after it is
    // destroyed.
    engine::Handle<SceneObject> otherHandle(other);
    auto a = MoveX(10, 1.0f);
    auto b = Tweens::ScaleTo(object, 2.0f, 1.0f).SetId("pulse");
    auto c = Tweens::LocalMoveXTo(other, 5, 1.0f).SetId(7);
    // A tween on a getter and setter has no scene object of its own; SetTarget ties it to one. It
    // shares its id with the scale tween although their targets differ.
    auto d = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetId("pulse").SetTarget(other);

    EXPECT_EQ(Tweens::KillById(std::string("pulse")), 2);
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(d.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(object));
    // The scale tween on this object has already gone by its id, so just the move is left to
    // count.
    EXPECT_EQ(Tweens::Kill(object), 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(object));
    engine::Object::DestroyImmediate(other);
    EXPECT_EQ(Tweens::Kill(otherHandle), 1) << "a handle still names a destroyed target";
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(Tweens::KillById(7), 0);
}

TEST_F(TweenTest, KillAllReachesEveryTopLevelTween) {
    int kills = 0;
    for (int i = 0; i < 3; ++i) {
        MoveX(10, 1.0f).OnKill([&] { ++kills; });
    }
    // The nested callback adds 100 instead of 1, so a wrong call would show as 104 and could not
    // be mistaken for a miscounted top-level tween.
    Tweens::CreateSequence().Append(MoveX(3, 1.0f).OnKill([&] { kills += 100; })).OnKill([&] { ++kills; });
    EXPECT_EQ(Tweens::KillAll(), 4);
    EXPECT_EQ(kills, 4) << "a tween inside a sequence dies with it, without a kill callback of its own";
    EXPECT_EQ(engine::TweenManager::Instance().TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweenQuietly) {
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    int calls = 0;
    // Every callback touches the target, as game code does; none may run once it is gone.
    auto move = MoveX(10, 1.0f)
                    .OnUpdate([&] { calls += object->localPosition.x > -1 ? 1 : 0; })
                    .OnComplete([&] { object->SetName("done"); })
                    .OnKill([&] { object->SetName("killed"); });
    // This tween's target is the component, which goes away together with its object.
    auto fade = Tweens::FadeTo(renderer, 0, 1.0f).OnKill([&] { renderer->sortingOrder = 5; });
    Step(0.25);
    EXPECT_EQ(calls, 1);
    engine::Object::Destroy(object); // freed at the end of this frame
    Step(0.25);
    // Read after the frame in which the object is freed, because the tween may still update
    // earlier in that frame. From here on the count must stand still.
    int callsAtDestroy = calls;
    Step(0.25, 4);
    EXPECT_EQ(calls, callsAtDestroy);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(engine::TweenManager::Instance().TotalActiveTweens(), 0);
}

TEST_F(TweenTest, TargetDestroyedInsideItsOwnCallbackGetsNoFurtherCallback) {
    std::vector<std::string> log;
    // The single frame below is as long as the tween, so update, step and completion all fall due
    // together. Destroying the target in the first of them must cancel the other two. The
    // fixture's object pointer is dangling afterwards and must not be used.
    MoveX(10, 0.5f)
        .OnUpdate([&] {
            log.push_back("update");
            engine::Object::DestroyImmediate(object);
        })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); });
    Step(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"update"}));
}

TEST_F(TweenTest, KillsFromInsideCallbacksAreSafe) {
    auto* other = SceneObject::Create("other");
    std::vector<std::string> log;
    engine::Tweener later = Tweens::LocalMoveXTo(other, 10, 1.0f);
    engine::Tweener self;
    // The lambda captures the handle by reference, because it is assigned only after the tween has
    // been built. In one update the tween kills itself, then a neighbour, and then completes
    // whatever is left.
    self = MoveX(10, 1.0f).OnUpdate([&] {
        log.push_back("update");
        self.Kill();
        later.Kill();
        Tweens::KillAll(true);
    });
    later.OnKill([&] { log.push_back("later killed"); });
    Tweens::ScaleTo(other, 3.0f, 1.0f).OnComplete([&] { log.push_back("third completed"); });
    Step(0.25);
    Step(0.25);
    // A single "update" after two frames shows that the tween did not run again once it had killed
    // itself.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "later killed", "third completed"}));
    EXPECT_FLOAT_EQ(other->localScale.x, 3);
    EXPECT_EQ(engine::TweenManager::Instance().TotalActiveTweens(), 0);
}

TEST_F(TweenTest, AutoKillOffKeepsACompletedTweenThatCanRestart) {
    int completes = 0;
    // The first two frames finish the tween and the third finds it idle: completed, not playing,
    // but still held by the manager. Such a tween has to be killed by hand, as at the end of this
    // test.
    auto tween = MoveX(10, 0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
    Step(0.25, 3);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(completes, 1);
    // Puts x back to its start value at once, without waiting for a frame.
    tween.Restart();
    EXPECT_FLOAT_EQ(X(), 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(X(), 5);
    Step(0.25);
    EXPECT_EQ(completes, 2);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndGotoJumps) {
    auto tween = MoveX(10, 1.0f);
    Step(0.25);
    tween.Pause();
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    EXPECT_FALSE(tween.IsPlaying());
    // Takes a time in seconds, not a share of the duration, and moves the object immediately.
    tween.Goto(0.75f);
    EXPECT_FLOAT_EQ(X(), 7.5f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.75f);
    Step(0.25);
    EXPECT_FLOAT_EQ(X(), 7.5f) << "Goto leaves it paused";
    tween.TogglePause();
    Step(0.25);
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    object->localPosition = {1, 0, 0};
    // The way from (1, 0) to (4, 4) is 3 across and 4 up, so 5 units at 2.5 a second take 2 s.
    // After 1 s x has covered half of its 3 units and is at 2.5.
    auto tween = Tweens::MoveTo(object, {4, 4, 0}, 2.5f).SetSpeedBased().SetEase(Ease::Linear);
    Step(0.25);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
    Step(0.25, 3);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    Step(0.25, 4);
    EXPECT_EQ(object->localPosition, (Vector3{4, 4, 0}));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
    object->localPosition = {3, 0, 0};
    // The 2 is an offset here: starting at 3 the object ends at 5, where an absolute move would
    // have ended at 2.
    MoveX(2, 0.5f).SetRelative();
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(TweenTest, RotationTakesTheShortWayOrTheWholeWay) {
    struct Case {
        float start, end;
        engine::RotateMode mode;
        float half, final;
    };
    // Fast reads the start as an angle from 0 to 360 and turns the shorter way, without folding
    // the result back. From 350 to 10 the change of -340 becomes +20 and ends at 370; -90 is read
    // as 270 and ends at 360. FastBeyond360 keeps the full change of 720.
    const Case cases[] = {
        {350, 10, engine::RotateMode::Fast, 360, 370},
        {-90, 0, engine::RotateMode::Fast, 315, 360},
        {0, 270, engine::RotateMode::Fast, -45, -90},
        // A long spin towards a far negative angle folds its change once: -7000 - 30 + 360.
        {30, -7000, engine::RotateMode::Fast, 30 - 3335, -6640},
        {0, 720, engine::RotateMode::FastBeyond360, 360, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        object->localRotationZ = c.start;
        Tweens::LocalRotateTo(object, c.end, 1.0f, c.mode).SetEase(Ease::Linear);
        Step(0.25, 2);
        EXPECT_NEAR(object->localRotationZ, c.half, 1e-3);
        Step(0.25, 2);
        EXPECT_NEAR(object->localRotationZ, c.final, 1e-3);
    }
}

TEST_F(TweenTest, WorldRotationAccountsForTheParent) {
    auto* child = SceneObject::Create("child");
    child->SetParent(object);
    object->localRotationZ = 30;
    // The parent already turns the child by 30, so a world angle of 90 leaves 60 for the local
    // one.
    Tweens::RotateTo(child, 90, 0.5f);
    Step(0.25, 2);
    EXPECT_NEAR(child->localRotationZ, 60, 1e-4);
}

TEST_F(TweenTest, ValueTweensDriveGetterAndSetter) {
    int radius = 3000;
    engine::Vector2 point{};
    engine::Color color = engine::Color::white();
    Tweens::To([&] { return radius; }, [&](int v) { radius = v; }, 279, 0.5f).SetEase(Ease::Linear);
    // A quarter of the time eased by t * t gives 0.0625, and that share of x = 2 is 0.125.
    Tweens::To([&] { return point; }, [&](engine::Vector2 v) { point = v; }, engine::Vector2{2, 4}, 0.5f)
        .SetEase([](float t) { return t * t; });
    Tweens::To([&] { return color; }, [&](engine::Color v) { color = v; }, engine::Color{0, 0, 0, 0}, 0.5f)
        .SetEase(Ease::Linear);
    Step(0.125);
    EXPECT_EQ(radius, 2320) << "3000 - 2721 / 4 = 2319.75 rounds to the nearest whole value";
    EXPECT_FLOAT_EQ(point.x, 0.125f);
    EXPECT_FLOAT_EQ(color.a, 0.75f);
    Step(0.125, 3);
    EXPECT_EQ(radius, 279);
    EXPECT_EQ(point, (engine::Vector2{2, 4}));
    EXPECT_EQ(color, (engine::Color{0, 0, 0, 0}));
}

TEST_F(TweenTest, FadesSpritesAndCanvasGroupsKeepingTheirColour) {
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->color = {1, 0.5f, 0.25f, 1};
    auto* group = object->AddComponent<engine::CanvasGroup>();
    // A fade changes alpha alone. Halfway, the sprite is at 0.5 and the group, on its way from 1
    // to 0.2, at 0.6.
    Tweens::FadeTo(renderer, 0, 0.5f).SetEase(Ease::Linear);
    Tweens::FadeTo(group, 0.2f, 0.5f).SetEase(Ease::Linear);
    Step(0.25);
    EXPECT_EQ(renderer->color, (engine::Color{1, 0.5f, 0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(group->alpha, 0.6f);
    // Ends in the same frame as the fade that is still running on this renderer. The fade wants
    // alpha 0 and this tween 1, so the expected colour also shows that the newer tween writes
    // last.
    Tweens::ColorTo(renderer, {0, 0, 0, 1}, 0.25f).SetEase(Ease::Linear);
    Step(0.25, 2);
    EXPECT_EQ(renderer->color, (engine::Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
}

TEST_F(TweenTest, LinearPathIsWalkedAtAnEvenSpeed) {
    struct Case {
        std::vector<Vector3> waypoints;
    };
    // The start point may be given or left out; the path is the same.
    const Case cases[] = {{{{3, 0, 0}, {3, 4, 0}}}, {{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waypoints.size());
        object->localPosition = {};
        // The path is 7 units long, so at 14 a second it takes 0.5 s. Half of it is 3.5 units: the
        // whole first leg and 0.5 of the second.
        auto tween = Tweens::PathTo(object, c.waypoints, 14.0f).SetSpeedBased().SetEase(Ease::Linear);
        Step(0.25);
        EXPECT_FLOAT_EQ(tween.Duration(), 0.5f);
        EXPECT_NEAR(X(), 3, 1e-4);
        EXPECT_NEAR(object->localPosition.y, 0.5f, 1e-4);
        Step(0.25);
        EXPECT_EQ(object->localPosition, (Vector3{3, 4, 0}));
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, CatmullRomPathPassesThroughItsWaypoints) {
    object->localPosition = {0, 0, 0};
    std::vector<Vector3> seen;
    Tweens::LocalPathTo(object, {{2, 2, 0}, {4, 0, 0}}, 1.0f, engine::PathType::CatmullRom)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(object->localPosition); });
    Step(1.0 / 60, 60);
    // One update per frame; the assertion also keeps back() below from being called on an empty
    // list.
    ASSERT_EQ(seen.size(), 60u);
    EXPECT_EQ(seen.back(), (Vector3{4, 0, 0}));
    double closest = 1e9;
    for (const auto& p : seen) {
        closest = std::min<double>(closest, Vector3::Distance(p, {2, 2, 0}));
        EXPECT_LE(p.y, 2.3f) << "the curve bends through the middle point without swinging far past it";
    }
    // The path is at least 5.66 units long, so neighbouring frames lie roughly 0.1 apart and the
    // nearest one need not hit the waypoint exactly.
    EXPECT_LT(closest, 0.1);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndReturnsHome) {
    object->localPosition = {5, 5, -10};
    float widest = 0;
    // Strength is given per axis, so y may swing twice as far as x, and z with strength 0 has to
    // stay still.
    Tweens::ShakePosition(object, 0.5f, {1, 2, 0}).OnUpdate([&] {
        Vector3 offset = object->localPosition - Vector3{5, 5, -10};
        EXPECT_LE(std::fabs(offset.x), 1.0f + 1e-4f);
        EXPECT_LE(std::fabs(offset.y), 2.0f + 1e-4f);
        EXPECT_FLOAT_EQ(offset.z, 0);
        widest = std::max(widest, offset.magnitude());
    });
    Step(1.0 / 60, 30);
    // Guards against a shake that passes the limits above by not moving at all.
    EXPECT_GT(widest, 0.3f);
    EXPECT_EQ(object->localPosition, (Vector3{5, 5, -10}));
}

TEST_F(TweenTest, RaisingCallbackIsLoggedAndTheTweenGoesOn) {
    engine::ConsoleCapture console;
    int completes = 0;
    // The callback throws in both frames. The exception must not leave the update pass, and the
    // tween still has to reach its end and report completion.
    MoveX(10, 0.5f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete([&] { ++completes; });
    Step(0.25, 2);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "boom"));
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, NullTargetMakesNoTween) {
    engine::ConsoleCapture console;
    // The call returns a handle without a tween. Chaining on it and killing it with completion do
    // nothing, so the callback, which would fail the test, is not reached.
    auto tween = Tweens::MoveTo(nullptr, {1, 1, 0}, 1.0f).OnComplete([] { FAIL(); });
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);
    Step(0.5, 3);
    EXPECT_EQ(engine::TweenManager::Instance().TotalActiveTweens(), 0);
}

TEST_F(TweenTest, RoutineWaitsForCompletion) {
    struct Waiter : engine::Behaviour {
        engine::Tweener tween;
        bool done = false;
        engine::Routine Wait() {
            co_yield tween.WaitForCompletion();
            done = true;
        }
    };
    auto* waiter = object->AddComponent<Waiter>();
    // The tween has to be set before the coroutine starts, because Wait reads it from the
    // component.
    waiter->tween = MoveX(10, 0.5f);
    waiter->StartCoroutine(waiter->Wait());
    Step(0.25);
    EXPECT_FALSE(waiter->done);
    Step(0.25);
    EXPECT_TRUE(waiter->done) << "the routine resumes after the tween update of the frame it completes in";
}

TEST(TweenManager, ANewEngineDropsTheTweensOfTheLastOne) {
    engine::Tweener old;
    int calls = 0;
    {
        // A plain test without the fixture, since it has to end one engine and start another. The
        // tween lasts 5 s, so it is still running when its engine goes.
        engine::Engine first;
        auto* object = SceneObject::Create("a");
        old = Tweens::LocalMoveXTo(object, 1, 5.0f).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
        first.Step(0.25);
        EXPECT_TRUE(old.IsActive());
    }
    EXPECT_FALSE(old.IsActive()) << "no engine, no tween";
    engine::Engine second;
    EXPECT_EQ(engine::TweenManager::Instance().TotalActiveTweens(), 0);
    EXPECT_FALSE(old.IsActive());
    second.Step(0.25);
    // Neither callback ran: tweens that go with their engine are dropped without reporting a kill
    // or a completion.
    EXPECT_EQ(calls, 0);
}

TEST(TweenManager, InitKeepsTheGameSettingsAndErrorsOnlySilencesWarnings) {
    engine::Engine engine;
    engine::ConsoleCapture console;
    auto& manager = engine::TweenManager::Instance();
    manager.Init(false, true, engine::LogBehaviour::ErrorsOnly);
    EXPECT_FALSE(manager.Settings().recycleAllByDefault);
    EXPECT_TRUE(manager.Settings().useSafeMode);
    // A null target is a simple way to cause a warning. The same call is repeated below under the
    // default log level, where it must add one.
    Tweens::MoveTo(nullptr, {}, 1.0f);
    EXPECT_EQ(console.Count(engine::LogType::Warning), 0u);
    manager.Init(false, true, engine::LogBehaviour::Default);
    Tweens::MoveTo(nullptr, {}, 1.0f);
    EXPECT_EQ(console.Count(engine::LogType::Warning), 1u);
}

// A row per member tween the shared member template replaced: at the end its member holds the end
// value, and nothing else of the object moved.
TEST_F(TweenTest, EachMemberTweenMovesOnlyItsMember) {
    // Describes one tween: how to start it, which member it may change, and the value that member
    // has at the end. The pointer to member lets one loop check positions and scales alike.
    struct Row {
        const char* name;
        std::function<engine::Tweener(SceneObject*)> start;
        Vector3 SceneObject::*member;
        Vector3 end;
    };
    // The three coordinates differ, so a tween that writes the wrong axis cannot pass by chance.
    const Vector3 p0{1, 2, 3};
    const Vector3 s0{1, 1, 1};
    const std::vector<Row> rows = {
        {"LocalMoveTo",
         [](SceneObject* o) {
             return Tweens::LocalMoveTo(o, {3, 4, 5}, 1.0f);
         },
         &SceneObject::localPosition,
         {3, 4, 5}},
        {"LocalMoveXTo",
         [](SceneObject* o) { return Tweens::LocalMoveXTo(o, 5, 1.0f); },
         &SceneObject::localPosition,
         {5, 2, 3}},
        {"LocalMoveYTo",
         [](SceneObject* o) { return Tweens::LocalMoveYTo(o, 6, 1.0f); },
         &SceneObject::localPosition,
         {1, 6, 3}},
        {"ScaleTo",
         [](SceneObject* o) {
             return Tweens::ScaleTo(o, {3, 3, 3}, 1.0f);
         },
         &SceneObject::localScale,
         {3, 3, 3}},
        {"ScaleXTo", [](SceneObject* o) { return Tweens::ScaleXTo(o, 3, 1.0f); }, &SceneObject::localScale, {3, 1, 1}},
        {"ScaleYTo", [](SceneObject* o) { return Tweens::ScaleYTo(o, 5, 1.0f); }, &SceneObject::localScale, {1, 5, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject* target = SceneObject::Create(row.name);
        target->localPosition = p0;
        target->localScale = s0;
        row.start(target).SetEase(Ease::Linear);
        // Reaches 0.5 s of the 1 s tween; the 30 frames further down go well past its end, so
        // rounding in the summed frame times does not matter.
        Step(0.05, 10);
        const Vector3 mid = target->*row.member;
        EXPECT_FALSE(mid.x == row.end.x && mid.y == row.end.y && mid.z == row.end.z) << "not there halfway";
        Step(0.05, 30);
        const Vector3 end = target->*row.member;
        EXPECT_EQ(end.x, row.end.x);
        EXPECT_EQ(end.y, row.end.y);
        EXPECT_EQ(end.z, row.end.z);
        const bool moved = row.member == &SceneObject::localPosition;
        // Picks the member the tween must leave alone and compares it with its start value.
        const Vector3 other = moved ? target->localScale : target->localPosition;
        const Vector3 otherStart = moved ? s0 : p0;
        EXPECT_EQ(other.x, otherStart.x);
        EXPECT_EQ(other.y, otherStart.y);
        EXPECT_EQ(other.z, otherStart.z);
    }
}

TEST_F(InterfaceTweenTest, AWorldMoveCarriesAnInterfaceObjectToWhereItsTargetIsDrawnKeepingItsSize) {
    // A counter near the top left corner; a coin in the middle under a row drawn at twice its size.
    SceneObject* counter = Box(canvas, {0, 1}, {100, -80});
    SceneObject* row = Box(canvas, {0.5f, 0.5f}, {0, -200}, 400);
    row->localScale = {2, 2, 1};
    // Drawn at 160 pixels, its own 80 times the row's scale of 2. The flight must undo that scale
    // for the position without changing the size.
    SceneObject* coin = Box(row, {0.5f, 0.5f}, {0, 0});
    const engine::Rect before = Drawn(coin);
    const engine::Vector2 from = Centre(before);
    const engine::Vector2 to = Centre(Drawn(counter));
    EXPECT_NEAR(to.x, 100, 0.01);
    EXPECT_NEAR(to.y, 1920 - 80, 0.01);
    // Its world position is the drawn centre seen through the camera.
    EXPECT_NEAR(counter->position().x, (100 - 540) / 192.0f, 1e-4);
    EXPECT_NEAR(counter->position().y, (1840 - 960) / 192.0f, 1e-4);

    auto flight = Tweens::MoveTo(coin, counter->position(), 1.0f).SetEase(Ease::Linear);
    Step(0.05, 10);
    // On the straight line between, part of the way.
    const engine::Vector2 mid = Centre(Drawn(coin));
    // Takes the covered share from x and asks y for the same share, which tests for a straight
    // line without depending on the exact time.
    const float along = (mid.x - from.x) / (to.x - from.x);
    EXPECT_GT(along, 0.3f);
    EXPECT_LT(along, 0.7f);
    EXPECT_NEAR(mid.y, from.y + along * (to.y - from.y), 0.5);
    // Two frames more than needed, so that rounding in the frame times cannot leave the tween
    // unfinished.
    Step(0.05, 12);
    EXPECT_FALSE(flight.IsActive());
    const engine::Rect landed = Drawn(coin);
    EXPECT_NEAR(Centre(landed).x, to.x, 0.5);
    EXPECT_NEAR(Centre(landed).y, to.y, 0.5);
    EXPECT_NEAR(landed.width, before.width, 0.01) << "moved, not stretched";
    EXPECT_NEAR(landed.height, before.height, 0.01);

    // A path through world points lands on its last one too.
    Tweens::PathTo(coin, {Vector3{0, 0, 0}, Vector3{-1, -2, 0}}, 1.0f);
    Step(0.05, 22);
    EXPECT_NEAR(Centre(Drawn(coin)).x, 540 - 192, 0.5);
    EXPECT_NEAR(Centre(Drawn(coin)).y, 960 - 384, 0.5);
}

TEST_F(InterfaceTweenTest, ARowLaysOutWhatChangesAndLeavesAMovedChildWhereATweenTookIt) {
    SceneObject* row = Box(canvas, {0.5f, 0.5f}, {0, 0}, 400);
    auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
    group->spacing = 10;
    SceneObject* first = Box(row, {0.5f, 0.5f}, {0, 0});
    SceneObject* second = Box(row, {0.5f, 0.5f}, {0, 0});
    Step(0.02);
    // The distance is one width of 80 plus the spacing of 10; the row has replaced the equal
    // positions given above.
    EXPECT_NEAR(Drawn(second).x - Drawn(first).x, 90, 0.01);

    Tweens::MoveTo(second, {0, 3, 0}, 0.1f);
    // Runs on well after the 0.1 s move, so the row has several frames in which it could take the
    // child back.
    Step(0.02, 12);
    EXPECT_NEAR(Centre(Drawn(second)).y, 960 + 3 * 192, 0.5) << "the row did not pull it back";

    // A new child is a change: the row is laid out again.
    SceneObject* third = Box(row, {0.5f, 0.5f}, {0, 0});
    Step(0.02);
    EXPECT_NEAR(Drawn(second).y, Drawn(first).y, 0.01);
    EXPECT_NEAR(Drawn(third).x - Drawn(second).x, 90, 0.01);
}

TEST_F(InterfaceTweenTest, ChildrenAndTheirLabelsFollowEveryAncestorsScale) {
    // A reward row (a picture over its count) in a holder drawn at half its size.
    SceneObject* holder = Box(canvas, {0.5f, 0.5f}, {0, 0}, 800);
    holder->localScale = {0.5f, 0.5f, 1};
    SceneObject* row = Box(holder, {0.5f, 0.5f}, {200, 0}, 160);
    SceneObject* picture = Box(row, {0.5f, 0.5f}, {0, 20}, 120);
    SceneObject* count = Box(row, {0.5f, 0.5f}, {0, -70}, 60);
    auto* label = count->AddComponent<engine::Text>();
    label->text = "X3";
    label->fontSize = 40;

    // Scaled about the holder's centre: the row's offset, size and children all halve.
    EXPECT_NEAR(Centre(Drawn(row)).x, 540 + 100, 0.01);
    EXPECT_NEAR(Drawn(row).width, 80, 0.01);
    EXPECT_NEAR(Drawn(picture).width, 60, 0.01);
    EXPECT_NEAR(Centre(Drawn(picture)).y, 960 + 10, 0.01);
    EXPECT_NEAR(Centre(Drawn(count)).y, 960 - 35, 0.01);
    // Label returns nothing for a text that is not drawn, so this is asserted before the result is
    // dereferenced.
    ASSERT_TRUE(Label(label).has_value());
    EXPECT_NEAR(Label(label)->fontPixels, 20, 0.01);
    EXPECT_NEAR(Label(label)->width, 30, 0.01);
    // The world position of each is where its pivot is drawn.
    for (const SceneObject* o : {row, picture, count}) {
        EXPECT_NEAR(PivotSeen(o).x, Centre(Drawn(o)).x, 0.05) << o->name();
        EXPECT_NEAR(PivotSeen(o).y, Centre(Drawn(o)).y, 0.05) << o->name();
    }

    // A row at scale 0 draws nothing, neither its picture nor its count; it grows back with a tween.
    row->localScale = {0, 0, 1};
    EXPECT_NEAR(Drawn(picture).width, 0, 0.01);
    EXPECT_FALSE(Label(label).has_value());
    // With the row at scale 0, the holder's own image is the one command that may still cover an
    // area.
    for (const auto& c : engine::SceneDrawer::Build(1080, 1920).commands) {
        EXPECT_TRUE(c.width == 0 || c.height == 0 || c.source == holder->GetComponent<engine::Image>()->InstanceId())
            << "a picture of the row is drawn at " << c.width << "x" << c.height;
    }
    Tweens::ScaleTo(row, 1.0f, 0.2f).SetEase(Ease::Linear);
    Step(0.02, 5);
    // Part grown, its count with it, under a holder at half size.
    const float grown = Drawn(picture).width / 60;
    EXPECT_GT(grown, 0.3f);
    EXPECT_LT(grown, 0.7f);
    ASSERT_TRUE(Label(label).has_value());
    // The text has to grow by the same factor as the picture: at half growth its 20 pixels would
    // be 10.
    EXPECT_NEAR(Label(label)->fontPixels, 20 * grown, 0.01);
    Step(0.02, 6);
    EXPECT_NEAR(Drawn(picture).width, 60, 0.01);
    EXPECT_NEAR(Label(label)->fontPixels, 20, 0.01);
    EXPECT_NEAR(Centre(Drawn(count)).y, 960 - 35, 0.01);

    // Under a holder grown twice, a world move still lands on its target at the row's drawn size.
    holder->localScale = {2, 2, 1};
    SceneObject* target = Box(canvas, {0, 1}, {100, -80});
    row->SetPosition(target->position());
    // The holder's scale of 2 has to be divided out when the world position is turned into a local
    // one. The size keeps it: 160 * 2 = 320.
    EXPECT_NEAR(Centre(Drawn(row)).x, 100, 0.05);
    EXPECT_NEAR(Centre(Drawn(row)).y, 1920 - 80, 0.05);
    EXPECT_NEAR(Drawn(row).width, 320, 0.01);
}

TEST_F(InterfaceTweenTest, ALocalMoveShowsWhereItIsSetAndTheAnchorsFollowIt) {
    // A panel whose pivot is its top edge, and a badge anchored to its left edge.
    SceneObject* panel = Box(canvas, {0.5f, 0.5f}, {0, 0}, 600);
    // Moving the pivot to the top edge hangs the panel below the screen's middle: it spans 240 to
    // 840 across and 360 to 960 up.
    panel->GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
    SceneObject* badge = Box(panel, {0, 0.5f}, {40, 0});
    // The panel's left edge is at 540 - 300 = 240, and the badge is centred 40 to the right of it.
    EXPECT_NEAR(Centre(Drawn(badge)).x, 540 - 300 + 40, 0.01);
    // Its local position is its pivot seen from the panel's pivot (the middle of the panel's top).
    EXPECT_NEAR(badge->localPosition.x, -260, 0.01);
    EXPECT_NEAR(badge->localPosition.y, -300, 0.01);

    // Set by window logic: drawn there, and the anchored position follows.
    badge->localPosition = {100, -50, 0};
    EXPECT_NEAR(Centre(Drawn(badge)).x, 540 + 100, 0.01);
    EXPECT_NEAR(Centre(Drawn(badge)).y, 960 - 50, 0.01);
    // Pixel 640 is 400 to the right of the panel's left edge, where the badge is anchored.
    EXPECT_NEAR(badge->GetComponent<engine::RectTransform>()->anchoredPosition.x, 400, 0.01);
    EXPECT_NEAR(PivotSeen(badge).x, 540 + 100, 0.05);

    // Moved by a tween: drawn along the way and where it ends.
    auto move = Tweens::LocalMoveTo(badge, {-100, -450, 0}, 0.2f).SetEase(Ease::Linear);
    Step(0.02, 5);
    // The x way runs from 640 to 440 and the y way from 910 to 510, so the share found here must
    // also give y below.
    const float along = (Centre(Drawn(badge)).x - 640) / (440 - 640);
    EXPECT_GT(along, 0.3f);
    EXPECT_LT(along, 0.7f);
    EXPECT_NEAR(Centre(Drawn(badge)).y, 910 - along * 400, 0.05);
    EXPECT_NEAR(PivotSeen(badge).x, Centre(Drawn(badge)).x, 0.05);
    Step(0.02, 6);
    EXPECT_FALSE(move.IsActive());
    EXPECT_NEAR(Centre(Drawn(badge)).x, 540 - 100, 0.01);
    EXPECT_NEAR(Centre(Drawn(badge)).y, 960 - 450, 0.01);

    // An anchored move afterwards counts again, and the local position reads where it went.
    badge->GetComponent<engine::RectTransform>()->anchoredPosition = {40, 0};
    EXPECT_NEAR(Centre(Drawn(badge)).x, 540 - 300 + 40, 0.01);
    EXPECT_NEAR(badge->localPosition.x, -260, 0.01);
    // A local move under a scaled panel is in the panel's own units.
    panel->localScale = {0.5f, 0.5f, 1};
    // At half scale (100, -300) becomes 50 pixels right and 150 down from the panel's pivot, which
    // itself stays at (540, 960).
    badge->localPosition = {100, -300, 0};
    EXPECT_NEAR(Centre(Drawn(badge)).x, 540 + 50, 0.01);
    EXPECT_NEAR(Centre(Drawn(badge)).y, 960 - 150, 0.01);
}
