/*
 * Drives interface components with synthetic touches and stepped frames, then compares the
 * recorded callbacks, positions and values with what is expected. A touch goes from the input
 * queue through an engine step to the handlers, which append to a log held by the fixture, so the
 * order of entries is the order of delivery. Unless re-anchored, boxes are centred in their
 * parent, which puts the middle of the screen, (540, 960), inside them. Other tests use no touches
 * and check clip playback, canvas scaling and clocks.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/TimeZone.h"
#include "engine/media/Animation.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

/// Records every pointer event it handles as "<name> <event>".
struct Recorder : engine::Behaviour,
                  engine::IPointerClickHandler,
                  engine::IPointerDownHandler,
                  engine::IPointerUpHandler,
                  engine::IPointerEnterHandler,
                  engine::IPointerExitHandler {
    std::string name;
    // Not owned. It must be set before the first event arrives, as the handlers use it without a
    // null check.
    Log* log = nullptr;
    void OnPointerClick(engine::PointerEventData&) override { log->push_back(name + " click"); }
    void OnPointerDown(engine::PointerEventData&) override { log->push_back(name + " down"); }
    void OnPointerUp(engine::PointerEventData&) override { log->push_back(name + " up"); }
    void OnPointerEnter(engine::PointerEventData&) override { log->push_back(name + " enter"); }
    void OnPointerExit(engine::PointerEventData&) override { log->push_back(name + " exit"); }
};

/// Only clicks.
struct ClickOnly : engine::Behaviour, engine::IPointerClickHandler {
    Log* log = nullptr;
    void OnPointerClick(engine::PointerEventData&) override { log->push_back("child click"); }
};

struct PointerEventsTest : ::testing::Test {
    engine::Engine engine; // the application's screen: 1080 x 1920, one canvas unit a pixel
    Log log;
    engine::SceneObject* canvas = nullptr;

    void SetUp() override {
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    engine::SceneObject* Box(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                             bool target = true) {
        auto* object = engine::SceneObject::Create(name);
        object->SetParent(parent);
        object->AddComponent<engine::RectTransform>()->sizeDelta = size;
        // The image is what makes a box catch touches. A box without one gets events only by way
        // of a descendant that was hit.
        if (target) {
            object->AddComponent<engine::Image>();
        }
        return object;
    }
    Recorder* RecordOn(engine::SceneObject* object, const std::string& name) {
        auto* recorder = object->AddComponent<Recorder>();
        recorder->name = name;
        recorder->log = &log;
        return recorder;
    }
    void Touch(float x, float y, engine::TouchPhase phase) {
        engine::Input::FeedTouch({0, {x, y}, phase});
        engine.Step();
    }
    void Tap(float x, float y) {
        Touch(x, y, engine::TouchPhase::Began);
        Touch(x, y, engine::TouchPhase::Ended);
    }
};

TEST_F(PointerEventsTest, TheNearestHandlerUpTheAncestorsTakesEachKind) {
    engine::SceneObject* panel = Box("Panel", canvas, {600, 600}, false);
    engine::SceneObject* child = Box("Child", panel, {200, 200});
    RecordOn(panel, "panel");
    Tap(540, 960);
    EXPECT_EQ(log, (Log{"panel enter", "panel down", "panel up", "panel click", "panel exit"}));

    // A click handler on the child takes the click; the down and up still reach the panel, and the
    // click is given to the one that would take it.
    log.clear();
    child->AddComponent<ClickOnly>()->log = &log;
    Tap(540, 960);
    // No click is logged, neither the child's nor the panel's: the panel took the down, while the
    // nearest click handler is now the child, and here those are two different objects.
    EXPECT_EQ(log, (Log{"panel enter", "panel down", "panel up", "panel exit"}));

    // A disabled handler is passed over.
    log.clear();
    child->GetComponent<ClickOnly>()->SetEnabled(false);
    Tap(540, 960);
    EXPECT_EQ(log, (Log{"panel enter", "panel down", "panel up", "panel click", "panel exit"}));
}

TEST_F(PointerEventsTest, EnterAndExitFollowThePointerDeepestFirst) {
    engine::SceneObject* panel = Box("Panel", canvas, {600, 600});
    engine::SceneObject* child = Box("Child", panel, {200, 200});
    RecordOn(panel, "panel");
    RecordOn(child, "child");
    Touch(540, 960, engine::TouchPhase::Began);
    EXPECT_EQ(log, (Log{"child enter", "panel enter", "child down"}));
    log.clear();
    // The child spans x 440 to 640 and the panel 240 to 840: 740 leaves the child only, and 790
    // crosses no further edge, so the second move logs nothing.
    Touch(540 + 200, 960, engine::TouchPhase::Moved); // off the child, still on the panel
    Touch(540 + 250, 960, engine::TouchPhase::Moved);
    EXPECT_EQ(log, (Log{"child exit"}));
    log.clear();
    Touch(540 + 250, 960, engine::TouchPhase::Ended); // released off the pressed child: no click
    // The up goes to the object that took the down, wherever the finger is by then; the panel's
    // exit follows because the touch has ended.
    EXPECT_EQ(log, (Log{"child up", "panel exit"}));
}

struct ScrollViewTest : PointerEventsTest {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    int clicks = 0;
    std::vector<engine::Vector2> values;

    // A 400 x 400 vertical view in the middle of the screen (x 340..740, y 760..1160) over a
    // 400 x 1000 content whose first row is a button.
    void SetUp() override {
        PointerEventsTest::SetUp();
        engine::SceneObject* view = Box("Scroll", canvas, {400, 400}, false);
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        engine::SceneObject* viewport = Box("Viewport", view, {0, 0});
        viewport->GetComponent<engine::RectTransform>()->StretchToParent();
        engine::SceneObject* contentObject = Box("Content", viewport, {400, 1000}, false);
        content = contentObject->GetComponent<engine::RectTransform>();
        // Anchored by its top-left corner, the content sits at y 0 when unscrolled. Its anchored y
        // grows as it moves up, to 1000 - 400 = 600 at the end.
        content->anchorMin = content->anchorMax = content->pivot = {0, 1};
        scroll->viewport = viewport->GetComponent<engine::RectTransform>();
        scroll->content = content;
        engine::SceneObject* row = Box("Row", contentObject, {400, 100});
        auto* rect = row->GetComponent<engine::RectTransform>();
        // The row takes the top 100 units of the content, which is screen y 1060 to 1160 before
        // scrolling, so taps at 1110 hit its middle.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
        row->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
        scroll->onValueChanged.AddListener([this](engine::Vector2 v) { values.push_back(v); });
        engine.Step();
    }
};

TEST_F(ScrollViewTest, ADragMovesTheContentCancelsTheClickAndCarriesOn) {
    EXPECT_FLOAT_EQ(scroll->ViewportSize().y, 400);
    Tap(540, 1110);
    EXPECT_EQ(clicks, 1);

    Touch(540, 1110, engine::TouchPhase::Began);
    Touch(540, 1160, engine::TouchPhase::Moved);
    Touch(540, 1210, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100); // the finger's 100 pixels up
    ASSERT_FALSE(values.empty());
    // Normalized y is 1 at the top and 0 at the end, so 100 of 600 units scrolled gives about
    // 0.83.
    EXPECT_LT(values.back().y, 1);
    Touch(540, 1210, engine::TouchPhase::Ended);
    EXPECT_EQ(clicks, 1); // a drag clicks nothing
    EXPECT_GT(scroll->velocity.y, 0);

    engine.StepFrames(10);
    const float carried = content->anchoredPosition.y;
    EXPECT_GT(carried, 100); // inertia
    engine.StepFrames(600);
    // Inertia must come to a full stop and not just fade: an exact zero is expected after these
    // frames.
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_LE(content->anchoredPosition.y, 600); // never past the end
    EXPECT_GE(content->anchoredPosition.y, carried);
}

TEST_F(ScrollViewTest, TheViewportClipsWhatItsContentCatches) {
    scroll->SetNormalizedPosition({0, 0}); // to the end: the row is far above the viewport
    // Scrolling by 600 lifts the row from 1060..1160 to 1660..1760, so the tap at 1700 is within
    // its rectangle and only the viewport's clipping keeps it from being clicked.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600);
    Tap(540, 1700); // where the row now lies, outside the viewport
    EXPECT_EQ(clicks, 0);
    scroll->SetNormalizedPosition({0, 1});
    Tap(540, 1110);
    EXPECT_EQ(clicks, 1);
}

/// Takes the down, the drag and the up of one touch, as a full-screen touch area does.
struct DragRecorder : engine::Behaviour, engine::IPointerDownHandler, engine::IDragHandler, engine::IPointerUpHandler {
    Log* log = nullptr;
    void OnPointerDown(engine::PointerEventData&) override { log->push_back("down"); }
    void OnDrag(engine::PointerEventData&) override { log->push_back("drag"); }
    void OnPointerUp(engine::PointerEventData&) override { log->push_back("up"); }
};

// The press and the drag belong to the same object here, unlike in the scroll view, where the view
// takes the drag away from the pressed button.
TEST_F(PointerEventsTest, AnObjectThatTakesTheDownAndTheDragGoesUpAtTheLift) {
    auto* area = Box("Area", canvas, {1080, 1920});
    area->AddComponent<DragRecorder>()->log = &log;
    Touch(540, 960, engine::TouchPhase::Began);
    Touch(540, 1060, engine::TouchPhase::Moved);
    EXPECT_EQ(log, (Log{"down", "drag"})) << "the drag does not let it go";
    Touch(540, 1100, engine::TouchPhase::Ended);
    EXPECT_EQ(log, (Log{"down", "drag", "up"}));
}

TEST(AnimationPath, AClipMovesTheObjectFromWhereItStoodAndALoopStartsOver) {
    engine::Engine engine;
    auto* object = engine::SceneObject::Create("Hand");
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {-7, -250};
    auto* animation = object->AddComponent<engine::Animation>();
    engine::AnimationClip clip;
    clip.length = 2;
    // Path points are offsets from where the object stood when play began, and each leg takes an
    // equal share of the length, here 1 second. After 30 frames of 1/60 second the offset is (-50,
    // 100), so (-7, -250) becomes (-57, -150); after 90 it is (0, 200), giving (-7, -50).
    clip.path = {{0, 0}, {-100, 200}, {100, 200}};
    clip.loop = true;
    animation->AddClip(clip, "Finger");
    animation->Play("Finger");
    EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{-7, -250}));
    engine.StepFrames(30); // halfway along the first leg
    EXPECT_NEAR(rect->anchoredPosition.x, -57, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, -150, 0.5f);
    engine.StepFrames(60); // halfway along the second
    EXPECT_NEAR(rect->anchoredPosition.x, -7, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, -50, 0.5f);
    // 150 frames are 2.5 seconds, which is 0.5 into the second round. The offsets still count from
    // the original position, not from where the first round ended.
    engine.StepFrames(60); // round again, from the first point
    EXPECT_TRUE(animation->IsPlaying("Finger"));
    EXPECT_NEAR(rect->anchoredPosition.x, -57, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, -150, 0.5f);
}

TEST_F(PointerEventsTest, TheEngineToggleFlipsOnATapAndCanBeSetQuietly) {
    engine::SceneObject* object = Box("Toggle", canvas, {200, 100});
    engine::SceneObject* check = Box("Check", object, {50, 50}, false);
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // Updates the value and the graphic but skips the listeners, so the tap that follows makes the
    // first recorded change.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->activeSelf());
    EXPECT_TRUE(changes.empty());
    Tap(540, 960);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->activeSelf());
    EXPECT_EQ(changes, std::vector<bool>{false});
    // A toggle that accepted the next tap would flip back to on, so staying off shows that the tap
    // was ignored.
    toggle->interactable = false;
    Tap(540, 960);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(PointerEventsTest, TheEngineTogglesFaceFollowsTheFirstSetEvenOfTheStartingValue) {
    for (const bool quiet : {true, false}) {
        SCOPED_TRACE(quiet);
        engine::SceneObject* object = Box("Toggle", canvas, {200, 100});
        engine::SceneObject* check = Box("Check", object, {50, 50}); // the layout leaves it shown
        auto* toggle = object->AddComponent<engine::Toggle>();
        toggle->graphic = check;
        int changes = 0;
        toggle->onValueChanged.AddListener([&](bool) { ++changes; });
        // The value is already false, so a setter that returned early on an equal value would
        // leave the check visible. The graphic has to be refreshed whatever that comparison says.
        quiet ? toggle->SetIsOnWithoutNotify(false) : toggle->SetIsOn(false);
        EXPECT_FALSE(check->activeSelf());
        EXPECT_EQ(changes, 0) << "an unchanged value raises nothing";
        engine::Object::Destroy(object);
    }
}

TEST(CanvasScale, TheScalerMatchesBetweenWidthAndHeight) {
    engine::Engine engine;
    auto* object = engine::SceneObject::Create("Canvas");
    auto* canvas = object->AddComponent<engine::Canvas>();
    // A screen twice as wide as the reference, as tall.
    EXPECT_FLOAT_EQ(engine::SceneDrawer::CanvasScale(*canvas, 2160, 1920), 1); // no scaler: by height
    // The width ratio is 2160 / 1080 = 2 and the height ratio 1920 / 1920 = 1; a match of 0 picks
    // the first and a match of 1 the second.
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(engine::SceneDrawer::CanvasScale(*canvas, 2160, 1920), 2);
    scaler->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(engine::SceneDrawer::CanvasScale(*canvas, 2160, 1920), 1);
    scaler->matchWidthOrHeight = 0.5f;
    // Halfway is the geometric mean, sqrt(2 * 1) = 1.414, the same as blending the logarithms; a
    // linear blend would give 1.5.
    EXPECT_NEAR(engine::SceneDrawer::CanvasScale(*canvas, 2160, 1920), 1.41421356f, 1e-5f);
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    EXPECT_FLOAT_EQ(engine::SceneDrawer::CanvasScale(*canvas, 2160, 1920), 1);
}

struct Receiver : engine::Behaviour, engine::IAnimationEventReceiver {
    Log calls;
    // The return value tells the sender whether the name was known; an unknown one is refused and
    // not recorded.
    bool OnAnimationEvent(std::string_view name) override {
        if (name != "Ping" && name != "Pong") {
            return false;
        }
        calls.emplace_back(name);
        return true;
    }
};

TEST(AnimationEvents, ClipsCallOperationsByNameAsPlaybackPassesThem) {
    engine::Engine engine;
    auto* object = engine::SceneObject::Create("Clip");
    auto* receiver = object->AddComponent<Receiver>();
    auto* animation = object->AddComponent<engine::Animation>();
    engine::AnimationClip clip;
    clip.length = 1;
    animation->AddClip(clip, "Show");
    // Events are added out of time order, so playback has to go by their times and not by the
    // order of adding. The second event at 0.5 has a name the receiver refuses, which must not
    // disturb the others.
    for (const auto& [time, name] :
         std::vector<std::pair<float, std::string>>{{0.5f, "Pong"}, {0, "Ping"}, {1, "Ping"}, {0.5f, "Nothing"}}) {
        animation->AddEvent("Show", {time, name});
    }
    animation->Play("Show");
    // Play itself fires the event at time 0, before any frame has run.
    EXPECT_EQ(receiver->calls, Log{"Ping"});
    engine.Step(0.4);
    EXPECT_EQ(receiver->calls, Log{"Ping"});
    engine.Step(0.2);
    EXPECT_EQ(receiver->calls, (Log{"Ping", "Pong"}));
    engine.Step(0.5); // the end of the clip fires its last event once
    // Playback has already passed the end (0.6 + 0.5 = 1.1 against a length of 1), so this step
    // must add nothing.
    engine.Step(0.5);
    EXPECT_EQ(receiver->calls, (Log{"Ping", "Pong", "Ping"}));
    EXPECT_FALSE(engine::SendAnimationEvent(*object, "Nothing"));
    EXPECT_TRUE(engine::SendAnimationEvent(*object, "Pong"));
}

TEST(TimeZone, FixedZonesAndTheManualClocksZoneMoveByTheirOffset) {
    // Offsets are in minutes, so this zone is eight hours ahead, or 28,800,000 ms, and the two
    // conversions must undo each other.
    engine::FixedTimeZone east(8 * 60);
    EXPECT_EQ(east.ToLocalMs(0), 8 * 3600000LL);
    EXPECT_EQ(east.ToUtcMs(8 * 3600000LL), 0);
    engine::EngineOptions options;
    options.wallClock = std::make_unique<engine::ManualWallClock>(1000, -300);
    engine::Engine engine(std::move(options));
    // The clock's offset of -300 minutes gives 1000 - 18,000,000 = -17,999,000, so a local time
    // may be negative.
    EXPECT_EQ(engine.Zone().ToLocalMs(1000), 1000 - 5 * 3600000LL);
}

TEST(WallClock, TheFrameWallClockStartsAtTheSystemTimeAndMovesWithTheSteppedFrames) {
    const std::int64_t before = engine::SystemWallClock().UtcNowMs();
    engine::EngineOptions options;
    auto clock = std::make_unique<engine::FrameWallClock>();
    // The plain pointer is taken before ownership moves into the options and then the engine, so
    // it is usable only while the engine keeps the clock alive.
    engine::FrameWallClock* wall = clock.get();
    options.wallClock = std::move(clock);
    engine::Engine engine(std::move(options));
    const std::int64_t start = wall->UtcNowMs();
    // Real time passes during the set-up, so the start is bracketed between two system readings
    // instead of being compared with one.
    EXPECT_GE(start, before);
    EXPECT_LE(start, engine::SystemWallClock().UtcNowMs());
    // Ten seconds of manual frames pass on the wall, however little real time they took.
    engine.StepFrames(600, 1.0 / 60);
    // 600 frames of 1/60 second are 10,000 ms. A frame is 16.67 ms, not a whole number, so the
    // tolerance leaves room for rounding.
    EXPECT_NEAR(static_cast<double>(wall->UtcNowMs() - start), 10000.0, 2.0);
}

} // namespace
