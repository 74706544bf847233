/*
 * Sends taps through the engine's input to clickable objects and checks what they report, in which
 * order and at what time. One fixture nests a tappable button in two recording ancestors, and the
 * other builds a sliding toggle with listeners for the click and for the end of the slide. Taps
 * advance frames themselves, so double clicks and slides depend on the engine's clock and time
 * scale. The last tests cover a component that follows the engine's own toggle and a few helper
 * functions.
 */
#include "ui/widgets/Toggle.h"

#include "engine/core/Time.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/widgets/ComponentUtils.h"
#include "ui/widgets/InteractiveObject.h"
#include "ui/widgets/ToggleEx.h"

#include <vector>

namespace game::ui::test {
namespace {

using Log = std::vector<std::string>;

// Counts double clicks through the virtual hook, which is separate from the Click event the
// fixture listens to.
struct Tapper : InteractiveObject {
    int doubles = 0;
    void OnPointerDoubleClick(engine::PointerEventData&) override { ++doubles; }
};

// Logs the pointer events that arrive at its object. The log pointer is used without a check, so
// it has to be set before the first tap.
struct ClickRecorder : engine::Behaviour, engine::IPointerClickHandler, engine::IPointerDownHandler {
    std::string name;
    Log* log = nullptr;
    void OnPointerClick(engine::PointerEventData&) override { log->push_back(name + " click"); }
    void OnPointerDown(engine::PointerEventData&) override { log->push_back(name + " down"); }
};

struct InteractiveObjectTest : WidgetTest {
    Log log;
    Tapper* tapper = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        // The three boxes are nested and share a centre, so a tap at (540, 960) lands on the
        // button and the ancestors hear of it only if the button passes it on.
        engine::SceneObject* outer = Box("Outer", canvas, {600, 600}, false);
        engine::SceneObject* inner = Box("Inner", outer, {400, 400}, false);
        engine::SceneObject* button = Box("Button", inner, {200, 200});
        for (auto [object, name] : {std::pair{outer, "outer"}, std::pair{inner, "inner"}}) {
            auto* recorder = object->AddComponent<ClickRecorder>();
            recorder->name = name;
            recorder->log = &log;
        }
        tapper = button->AddComponent<Tapper>();
        tapper->Click.AddListener(
            [this](InteractiveObject*, engine::PointerEventData&) { log.push_back("own click"); });
    }
};

TEST_F(InteractiveObjectTest, ATripleTapGivesOneDoubleClick) {
    Tap(540, 960);
    Tap(540, 960);
    Tap(540, 960); // three taps 1/30 s apart
    EXPECT_EQ(tapper->doubles, 1);
    // Long enough to end the run of taps, so the next tap counts as a first one and adds no double
    // click.
    engine.Step(0.4); // a new run
    Tap(540, 960);
    EXPECT_EQ(tapper->doubles, 1);
    Tap(540, 960);
    EXPECT_EQ(tapper->doubles, 2);

    // Game time stands still while paused: taps far apart in real time still run together.
    engine.Step(0.4);
    // Set after the 0.4 s step: with the scale at 0 that step would add no game time, and the
    // earlier run would still be open.
    engine::Time::SetTimeScale(0);
    Tap(540, 960);
    // A full second of real time but none of game time, so the tap after it still completes a
    // double click.
    engine.Step(1);
    Tap(540, 960);
    EXPECT_EQ(tapper->doubles, 3);
    engine::Time::SetTimeScale(1);
}

TEST_F(InteractiveObjectTest, EveryPointerEventReachesEveryAncestorNearestFirst) {
    Tap(540, 960);
    // Down reaches both ancestors before the release. On the click, the button's own listeners run
    // first, then the event goes outward.
    EXPECT_EQ(log, (Log{"inner down", "outer down", "own click", "inner click", "outer click"}));
    EXPECT_FALSE(tapper->IsPressed());
}

TEST_F(InteractiveObjectTest, ANewParentIsReported) {
    std::vector<engine::SceneObject*> parents;
    tapper->ParentChanged.AddListener(
        [&](InteractiveObject*, engine::SceneObject* parent) { parents.push_back(parent); });
    engine.Step();
    // The parent the object starts with is not reported as a change.
    EXPECT_TRUE(parents.empty());
    tapper->gameObject()->SetParent(canvas);
    engine.Step();
    engine.Step();
    // Two steps after the move but one report, so the new parent is remembered once it has been
    // announced.
    EXPECT_EQ(parents, std::vector<engine::SceneObject*>{canvas});
}

struct ToggleTest : WidgetTest {
    Clickable::Toggle* toggle = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::Image* track = nullptr;
    std::vector<bool> seenInClick;
    std::vector<bool> changes;

    void SetUp() override {
        WidgetTest::SetUp();
        engine::SceneObject* object = Box("Toggle", canvas, {200, 100});
        object->SetActive(false); // as templates arrive: the fields are set before it wakes
        engine::SceneObject* knobObject = Box("Knob", object, {80, 80});
        knob = knobObject->GetComponent<engine::RectTransform>();
        // Authored at the off end of the slide. The odd y of 3 shows that the slide leaves the
        // height alone.
        knob->anchoredPosition = {-50, 3};
        track = object->GetComponent<engine::Image>();
        toggle = object->AddComponent<Clickable::Toggle>();
        toggle->m_Background = track;
        toggle->m_Knob = knobObject->GetComponent<engine::Image>();
        toggle->_BackgroundOnSprite = "on";
        toggle->_BackgroundOffSprite = "off";
        toggle->m_BackgroundDisabledColor = {0.2f, 0.2f, 0.2f, 1};
        object->SetActive(true);
        // Records IsOn at the time of the click, which tells whether the value changes before or
        // after the listeners run.
        toggle->Click.AddListener(
            [this](InteractiveObject*, engine::PointerEventData&) { seenInClick.push_back(toggle->IsOn()); });
        // ValueChange comes when a slide ends, so this fills later than seenInClick.
        toggle->ValueChange.AddListener([this](bool on) { changes.push_back(on); });
    }
};

TEST_F(ToggleTest, ATapSlidesTheKnobOverAFifthOfASecondOfUnscaledTime) {
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, -50); // off: the left end
    EXPECT_FLOAT_EQ(knob->anchoredPosition.y, 3);
    engine::Time::SetTimeScale(0); // the settings slide while the game is paused
    Tap(540, 960);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(seenInClick, std::vector<bool>{true}); // Click listeners see the new value
    EXPECT_EQ(track->sprite, "on");
    // The value and the track sprite have already switched, but the slide is still running, so
    // ValueChange has not been raised. The frames stepped by Tap have moved the knob off its
    // start.
    EXPECT_TRUE(changes.empty());
    EXPECT_GT(knob->anchoredPosition.x, -50);
    EXPECT_LT(knob->anchoredPosition.x, 50);
    // Twelve frames of 1/60 s are the whole 0.2 s slide.
    engine.StepFrames(12);
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 50);
    EXPECT_EQ(changes, std::vector<bool>{true});
    engine::Time::SetTimeScale(1);

    // The value it has: nothing moves, no tween.
    toggle->SetIsOn(true);
    // More frames than a slide needs: a tween started by mistake would have ended by now and added
    // a second entry.
    engine.StepFrames(20);
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(ToggleTest, TwoQuickSwitchesEndAtTheFinalValue) {
    toggle->SetIsOn(true);
    engine.StepFrames(3);
    // Comes three frames into the first slide, so two tweens are under way and the last value set
    // has to win.
    toggle->SetIsOn(false);
    engine.StepFrames(20);
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, -50);
    // The first tween was started for true, yet it reports false: the value is read when the tween
    // ends, not when it starts.
    EXPECT_EQ(changes, (std::vector<bool>{false, false})); // each tween reports the value when it ends
}

TEST_F(ToggleTest, ADisabledToggleKeepsItsValueButStillRaisesClick) {
    toggle->SetIsDisabled(true);
    EXPECT_EQ(track->color, (engine::Color{0.2f, 0.2f, 0.2f, 1}));
    Tap(540, 960);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(seenInClick, std::vector<bool>{false});
    // Disabling blocks changes from code as well as taps.
    toggle->SetIsOn(true);
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetIsDisabled(false);
    EXPECT_EQ(track->color, (engine::Color{0.2f, 0.2f, 0.2f, 1})); // the tint stays
    EXPECT_EQ(track->sprite, "off");
}

TEST_F(WidgetTest, ToggleExShowsTheObjectOfTheEngineTogglesValue) {
    engine::SceneObject* object = Box("Switch", canvas, {200, 100});
    engine::SceneObject* shownOn = Box("On", object, {10, 10}, false);
    auto* engineToggle = object->AddComponent<engine::Toggle>();
    object->SetActive(false);
    // Added while the object is inactive, so that NoGo is set before the component wakes.
    auto* ex = object->AddComponent<ToggleEx>();
    ex->NoGo = shownOn;
    object->SetActive(true);
    Tap(540, 960);
    EXPECT_TRUE(engineToggle->isOn());
    EXPECT_TRUE(shownOn->activeSelf());
    Tap(540, 960);
    EXPECT_FALSE(shownOn->activeSelf());
    // The component follows the toggle's notification and does not poll its value, so the two now
    // disagree: the toggle is on and the object hidden.
    engineToggle->SetIsOnWithoutNotify(true); // quietly: nothing follows
    EXPECT_FALSE(shownOn->activeSelf());
}

TEST(ComponentUtils, MixesClampAndCollectChildrenFirst) {
    const engine::Color mixed = ComponentUtils::MixColorsByValue({0, 0, 0, 0}, {1, 0.5f, 0, 1}, 0.5f);
    EXPECT_EQ(mixed, (engine::Color{0.5f, 0.25f, 0, 0.5f}));
    // A value of 3 is held to 1 and gives the second colour exactly; without the clamp each
    // channel would be 3.
    EXPECT_EQ(ComponentUtils::MixColorsByValue({0, 0, 0, 0}, {1, 1, 1, 1}, 3), engine::Color::white());

    // The colour checks above need no engine, but the scene objects below do, and this test has no
    // fixture to supply one.
    engine::Engine engine;
    auto* root = engine::SceneObject::Create("root");
    auto* a = engine::SceneObject::Create("a");
    auto* b = engine::SceneObject::Create("b");
    auto* a1 = engine::SceneObject::Create("a1");
    a->SetParent(root);
    b->SetParent(root);
    a1->SetParent(a);
    std::vector<engine::RectTransform*> found;
    for (auto* o : {root, a, b, a1}) {
        o->AddComponent<engine::RectTransform>();
    }
    // Inactive objects are still collected, as b in the expected order shows.
    b->SetActive(false);
    ComponentUtils::CollectInstancesInChildren(root, found);
    std::vector<std::string> order;
    for (auto* t : found) {
        order.push_back(t->gameObject()->name());
    }
    // Each object comes after its own children, and siblings keep their order: a1 precedes a, then
    // b, and root is last.
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a", "b", "root"}));
    EXPECT_EQ(ComponentUtils::FindObjectsWithComponentsOfType<engine::RectTransform>(false).size(), 4u);
    // With true, inactive objects are left out: b drops from the four.
    EXPECT_EQ(ComponentUtils::FindObjectsWithComponentsOfType<engine::RectTransform>(true).size(), 3u);
}

} // namespace
} // namespace game::ui::test
