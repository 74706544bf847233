/*
 * Checks the life of scene objects and their behaviours: the order of lifecycle calls, deferred
 * and immediate destruction, parents and children, and lookups by tag, component type and handle.
 * Recorders write each call into a log that the tests compare with an expected sequence while
 * stepping the engine frame by frame. Many tests repeat a lookup after changing the scene, because
 * a remembered answer must not outlive the change. Later tests cover scene loading, boot hooks,
 * time, dates, input and vector angles.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Recorder : engine::Behaviour {
    // May be null, and then the recorder stays silent. AddComponent runs Awake and OnEnable before
    // it returns, so a log assigned afterwards misses both calls.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Say(const char* what) {
        if (log) {
            log->push_back(name + ":" + what);
        }
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

struct SceneObjectTest : ::testing::Test {
    engine::Engine engine;
    // Declared after the engine, so it is destroyed first. A recorder still alive when a test ends
    // must have its log pointer cleared, or OnDisable and OnDestroy would write into a vector that
    // is gone.
    std::vector<std::string> log;
    Recorder* Make(const std::string& name, engine::SceneObject* object = nullptr) {
        // With no object given, a new one is created under the recorder's name.
        object = object ? object : engine::SceneObject::Create(name);
        auto* r = object->AddComponent<Recorder>();
        r->log = &log;
        r->name = name;
        log.clear(); // Awake/OnEnable ran before log was set; re-run them visibly below when needed
        return r;
    }
};

} // namespace

TEST_F(SceneObjectTest, LifecycleRunsInEngineOrder) {
    struct Early : Recorder {
        // Sets the log in the constructor, which runs before Awake, so the first two calls are
        // recorded as well.
        Early(std::vector<std::string>* l) {
            log = l;
            name = "a";
        }
    };
    auto* object = engine::SceneObject::Create("a");
    object->AddComponent<Early>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    engine.Step();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
    log.clear();
    object->SetActive(false);
    // A frame spent inactive leaves no Update in the log, and waking brings OnEnable without a
    // second Awake.
    engine.Step();
    object->SetActive(true);
    // Destroy only marks the object: the log stays as it was until the next step.
    engine::Object::Destroy(object);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable"}));
    // In its last frame the object gets OnDisable and OnDestroy but no Update and no further
    // Start.
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
}

// Starts run in registration order when the frame's start pass reaches a behaviour that can run:
// one whose object is woken ahead of the pass starts in it, one behind it in the next frame, and
// one that waited while inactive or disabled starts the frame after it may run.
TEST_F(SceneObjectTest, StartsWaitUntilTheirBehaviourMayRunAndKeepRegistrationOrder) {
    struct Waker : Recorder {
        engine::SceneObject* wakes = nullptr;
        void Start() override {
            // Logs its own start before waking the other object, so the log keeps the order of the
            // pass.
            Recorder::Start();
            if (wakes != nullptr) {
                wakes->SetActive(true);
            }
        }
    };
    // Called in the order in which the starts are to be registered. The object is switched off
    // before the component is added, so an inactive waker has had no chance to run.
    auto make = [&](const std::string& name, bool active) {
        auto* object = engine::SceneObject::Create(name);
        object->SetActive(active);
        auto* waker = object->AddComponent<Waker>();
        waker->log = &log;
        waker->name = name;
        return waker;
    };
    Waker* behind = make("behind", false);
    Waker* first = make("first", true);
    Waker* ahead = make("ahead", false);
    Waker* disabled = make("disabled", true);
    disabled->SetEnabled(false);
    auto* parent = engine::SceneObject::Create("parent");
    parent->SetActive(false);
    Waker* child = make("child", true);
    // The child is active in itself; the inactive parent alone holds back its start.
    child->gameObject()->SetParent(parent);
    // A chain within one pass: "first" wakes "ahead", whose turn is still to come, and "ahead"
    // wakes "behind", whose turn has passed. Hence two starts in the first frame and one in the
    // second.
    first->wakes = ahead->gameObject();
    ahead->wakes = behind->gameObject();
    log.clear();
    // Returns the names that started since the last call and empties the log, so each check sees
    // one frame.
    auto starts = [&] {
        std::vector<std::string> started;
        for (const auto& line : log) {
            if (line.ends_with(":Start")) {
                // Six is the length of ":Start".
                started.push_back(line.substr(0, line.size() - 6));
            }
        }
        log.clear();
        return started;
    };
    engine.Step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"first", "ahead"}));
    engine.Step();
    EXPECT_EQ(starts(), std::vector<std::string>{"behind"});
    // The parent is woken before the behaviour is enabled, yet "disabled" starts before "child":
    // registration order counts, not the order of waking.
    parent->SetActive(true);
    disabled->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"disabled", "child"}));
    engine.Step();
    EXPECT_TRUE(starts().empty());
    for (Waker* waker : {behind, first, ahead, disabled, child}) {
        waker->log = nullptr; // the log goes before the engine, which destroys them
    }
}

TEST_F(SceneObjectTest, HandlesReportDestroyedObjectsAfterTheDeferredDestroy) {
    auto* recorder = Make("x");
    engine::Handle<Recorder> handle(recorder);
    engine::Handle<engine::SceneObject> objectHandle(recorder->gameObject());
    // Between this call and the end of the frame the two questions differ: Get() still returns the
    // pointer, while IsAlive() already says no.
    engine::Object::Destroy(recorder->gameObject());
    EXPECT_NE(handle.Get(), nullptr); // still there until the frame ends
    EXPECT_FALSE(objectHandle.IsAlive());
    engine.Step();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(objectHandle.Get(), nullptr);
}

TEST_F(SceneObjectTest, ChildrenFollowTheirParentAndDieWithIt) {
    auto* parent = engine::SceneObject::Create("parent");
    auto* child = engine::SceneObject::Create("child");
    parent->localPosition = {1, 2, 0};
    child->SetParent(parent);
    // Set after the move, so it is relative to the parent: 1 + 0.5 = 1.5 across and 2 + 0 = 2 up.
    child->localPosition = {0.5f, 0, 0};
    EXPECT_FLOAT_EQ(child->position().x, 1.5f);
    EXPECT_FLOAT_EQ(child->position().y, 2.0f);
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    engine::Handle<engine::SceneObject> childHandle(child);
    // Takes effect without a step and takes the child along. The child's own pointer is dangling
    // afterwards, so the handle is asked instead.
    engine::Object::DestroyImmediate(parent);
    EXPECT_FALSE(childHandle);
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsEveryObjectAboveThroughMovesAndToggles) {
    auto* top = engine::SceneObject::Create("top");
    auto* middle = engine::SceneObject::Create("middle");
    auto* leaf = engine::SceneObject::Create("leaf");
    auto* hidden = engine::SceneObject::Create("hidden");
    middle->SetParent(top);
    leaf->SetParent(middle);
    hidden->SetActive(false);
    // What a disable or enable call sees of the object below is already the new state.
    struct Watcher : engine::Behaviour {
        // The list arrives through the constructor because OnEnable already runs inside
        // AddComponent and makes the first entry.
        explicit Watcher(std::vector<bool>* s) : seen(s) {}
        std::vector<bool>* seen;
        void OnEnable() override { Note(); }
        void OnDisable() override { Note(); }
        void Note() {
            if (seen != nullptr) {
                seen->push_back(gameObject()->activeInHierarchy());
            }
        }
    };
    std::vector<bool> seen;
    auto* watcher = leaf->AddComponent<Watcher>(&seen);
    middle->SetActive(false);
    leaf->SetActive(false); // already out through its parent: no call
    // No call here either: the leaf is still off by its own switch, although its parent is back.
    middle->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->SetActive(true);
    // Moving under an inactive object counts as a disable, and waking that object two lines on as
    // an enable.
    middle->SetParent(hidden);
    EXPECT_FALSE(leaf->activeInHierarchy());
    hidden->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // The middle object now hangs under "hidden", so this does not reach the leaf. The leaf goes
    // out only when it is moved under "top" itself, and comes back when it becomes a root.
    top->SetActive(false);
    leaf->SetParent(top);
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_FALSE(top->activeInHierarchy());
    EXPECT_TRUE(middle->activeInHierarchy());
    // In order: component added, middle off, leaf on, moved under hidden, hidden on, moved under
    // top, made a root.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false, true}));
    watcher->seen = nullptr; // the objects are destroyed after this body, with the list gone
}

TEST_F(SceneObjectTest, FindsActiveObjectsByTagInEveryLoadedScene) {
    auto* walls = engine::SceneObject::Create("walls");
    walls->SetTag("SideWall");
    auto* hidden = engine::SceneObject::Create("hiddenParent");
    hidden->SetActive(false);
    auto* underHidden = engine::SceneObject::Create("underHidden");
    underHidden->SetParent(hidden);
    underHidden->SetTag("SideWall");
    auto* persistent = engine::SceneObject::Create("persistent");
    persistent->DontDestroyOnLoad();
    auto* nested = engine::SceneObject::Create("nested");
    // Parented after the root was made persistent, so the search has to go below the roots and
    // beyond the active scene to find it.
    nested->SetParent(persistent);
    nested->SetTag("SideWall");
    EXPECT_EQ(engine::SceneObject::FindWithTag("SideWall"), walls);
    EXPECT_EQ(engine::SceneObject::FindGameObjectsWithTag("SideWall"),
              (std::vector<engine::SceneObject*>{walls, nested}));
    EXPECT_EQ(engine::SceneObject::FindWithTag("TopWall"), nullptr);
    // The inactive first holder is passed over and the search goes on to the next one.
    walls->SetActive(false);
    EXPECT_EQ(engine::SceneObject::FindWithTag("SideWall"), nested);
    // A new tag, a freed holder and a woken parent change what the search reaches.
    nested->SetTag("TopWall");
    EXPECT_EQ(engine::SceneObject::FindWithTag("SideWall"), nullptr);
    EXPECT_EQ(engine::SceneObject::FindWithTag("TopWall"), nested);
    engine::Object::DestroyImmediate(nested);
    EXPECT_EQ(engine::SceneObject::FindWithTag("TopWall"), nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(engine::SceneObject::FindWithTag("SideWall"), underHidden);
    // "walls" is found ahead of "underHidden" although it was woken later, so the time of waking
    // does not set the order.
    walls->SetActive(true);
    EXPECT_EQ(engine::SceneObject::FindWithTag("SideWall"), walls);
}

// Ids are looked up in a table that grows and closes its gaps on removal: every handle answers
// right whatever the order objects go in, across growths.
TEST_F(SceneObjectTest, HandlesFindEveryLiveObjectAcrossGrowthAndRemovalsInAnyOrder) {
    std::vector<engine::SceneObject*> objects;
    std::vector<engine::Handle<engine::SceneObject>> handles;
    std::vector<bool> alive;
    const auto make = [&](int count) {
        for (int i = 0; i < count; ++i) {
            objects.push_back(engine::SceneObject::Create("o" + std::to_string(objects.size())));
            handles.emplace_back(objects.back());
            alive.push_back(true);
        }
    };
    // An ASSERT leaves only the function it stands in, here the lambda, so a failed check does not
    // end the test. Pointers of destroyed objects stay in the list but are not followed.
    const auto check = [&] {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            ASSERT_EQ(handles[i].Get(), alive[i] ? objects[i] : nullptr) << "object " << i;
        }
    };
    // Taken first, so objects that exist already do not disturb the count at the end.
    const std::size_t before = engine::Object::LiveCount();
    make(3000);
    std::uint32_t draw = 12345; // a fixed shuffle: removals hit runs of neighbouring slots
    for (int removal = 0; removal < 2000; ++removal) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same in every
        // run.
        draw = draw * 1664525u + 1013904223u;
        const std::size_t i = draw % objects.size();
        // The list keeps its 3000 entries during the loop, so an index can be drawn twice; the
        // flag prevents a second destruction. Fewer than 2000 objects may therefore go, which is
        // why the survivors are counted below.
        if (alive[i]) {
            engine::Object::DestroyImmediate(objects[i]);
            alive[i] = false;
        }
    }
    check();
    // Adds entries to a table that has already had removals, and the second check covers old and
    // new handles together.
    make(2000);
    check();
    const auto live = static_cast<std::size_t>(std::count(alive.begin(), alive.end(), true));
    EXPECT_EQ(engine::Object::LiveCount(), before + live);
    // Id 0 belongs to no object.
    EXPECT_EQ(engine::Object::FromId(0), nullptr);
}

TEST_F(SceneObjectTest, ARectTransformAddedLaterIsFoundAndItsDestructionSeen) {
    auto* object = engine::SceneObject::Create("ui");
    // Asked before the component exists, so that a remembered "none" would show up as a failure
    // after it is added.
    EXPECT_EQ(object->GetComponent<engine::RectTransform>(), nullptr);
    const engine::Vector3 plain = object->position();
    auto* rect = object->AddComponent<engine::RectTransform>();
    EXPECT_EQ(object->GetComponent<engine::RectTransform>(), rect);
    EXPECT_EQ(object->GetComponent<const engine::RectTransform>(), rect);
    engine::Object::DestroyImmediate(rect);
    EXPECT_EQ(object->GetComponent<engine::RectTransform>(), nullptr);
    // Without its rectangle the object reports the same position as before it had one.
    EXPECT_EQ(object->position(), plain);
}

TEST_F(SceneObjectTest, GetComponentsListsEveryLiveComponentOfTheType) {
    auto* object = engine::SceneObject::Create("many");
    auto* first = object->AddComponent<Recorder>();
    auto* second = object->AddComponent<Recorder>();
    object->AddComponent<engine::Behaviour>();
    EXPECT_EQ(object->GetComponents<Recorder>(), (std::vector<Recorder*>{first, second}));
    // A base type also matches derived components: two recorders and the plain behaviour make
    // three.
    EXPECT_EQ(object->GetComponents<engine::Behaviour>().size(), 3u);
    // Left out of the list at once, although the component itself is not removed until a frame
    // ends.
    engine::Object::Destroy(first);
    EXPECT_EQ(object->GetComponents<Recorder>(), std::vector<Recorder*>{second});
}

// Lookups are remembered per class of component: an interface that lies after other bases (at an
// offset from the component), a base class and an unrelated type each come back right every time.
TEST_F(SceneObjectTest, GetComponentFindsInterfacesAndBasesOnEveryLookup) {
    struct Tapped {
        virtual ~Tapped() = default;
        virtual int Taps() const = 0;
        // Gives the interface some size, so the Recorder part lies further into a Button. A lookup
        // that returned the component's address unadjusted would fail the pointer comparison
        // below.
        int padding[3] = {1, 2, 3};
    };
    struct Button : Tapped, Recorder {
        int Taps() const override { return 7; }
    };
    struct Other : engine::Behaviour {};
    auto* plain = engine::SceneObject::Create("plain");
    plain->AddComponent<Other>();
    auto* object = engine::SceneObject::Create("button");
    object->AddComponent<Other>();
    auto* button = object->AddComponent<Button>();
    // The second round asks the same questions again, when the answers may come from memory. The
    // object without a button must keep getting null in between.
    for (int look = 0; look < 2; ++look) {
        Tapped* tapped = object->GetComponent<Tapped>();
        ASSERT_EQ(tapped, static_cast<Tapped*>(button));
        EXPECT_EQ(tapped->Taps(), 7);
        EXPECT_EQ(object->GetComponent<const Recorder>(), button);
        EXPECT_EQ(object->GetComponents<Tapped>(), std::vector<Tapped*>{button});
        EXPECT_EQ(plain->GetComponent<Tapped>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Recorder>(), nullptr);
    }
    engine::Object::Destroy(button);
    EXPECT_EQ(object->GetComponent<Tapped>(), nullptr);
}

TEST_F(SceneObjectTest, WorldRotationAddsUpTheParents) {
    auto* parent = engine::SceneObject::Create("parent");
    parent->localRotationZ = 30;
    auto* child = engine::SceneObject::Create("child");
    child->SetParent(parent);
    // Sets the world angle, so the local one becomes 45 - 30 = 15.
    child->SetRotationZ(45);
    EXPECT_FLOAT_EQ(child->localRotationZ, 15);
    EXPECT_FLOAT_EQ(child->rotationZ(), 45);
}

TEST(Vector2, ReflectsAndMeasuresSignedAngles) {
    using engine::Vector2;
    // v - 2(v·n)n: the product is -0.6, so x becomes 0.6 - 1.2 = -0.6, and y is unchanged.
    const Vector2 reflected = Vector2::Reflect({0.6f, 0.8f}, {-1, 0});
    EXPECT_FLOAT_EQ(reflected.x, -0.6f);
    EXPECT_FLOAT_EQ(reflected.y, 0.8f);
    // Counter-clockwise is positive: turning from straight up towards the left gives +45, towards
    // the right -45. Length plays no part.
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {-1, 1}), 45, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {1, 1}), -45, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({0, 1}, {0, -3}), 180, 1e-4f);
    // A zero vector has no direction; the result is 0 and not a NaN from dividing by its length.
    EXPECT_EQ(Vector2::Angle({0, 0}, {1, 0}), 0);
}

TEST_F(SceneObjectTest, OnlySurvivingObjectsOutliveASingleSceneLoad) {
    // The function fills the scene when it is loaded, so "fresh" does not exist yet.
    engine.Scenes().RegisterScene("Next", [](engine::Scene&) { engine::SceneObject::Create("fresh"); });
    auto* stays = engine::SceneObject::Create("stays");
    stays->DontDestroyOnLoad();
    engine::Handle<engine::SceneObject> staysHandle(stays);
    engine::Handle<engine::SceneObject> goesHandle(engine::SceneObject::Create("goes"));
    auto* scene = engine.Scenes().LoadScene("Next");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(staysHandle);
    EXPECT_FALSE(goesHandle);
    // The surviving object is not among the new scene's roots, so "fresh" stands alone.
    ASSERT_EQ(scene->GetRootGameObjects().size(), 1u);
    EXPECT_EQ(scene->GetRootGameObjects()[0]->name(), "fresh");
}

TEST_F(SceneObjectTest, AsyncSceneLoadWaitsForActivation) {
    engine.Scenes().RegisterScene("Map", [](engine::Scene&) {});
    auto operation = engine.Scenes().LoadSceneAsync("Map");
    // Must be set before the first step. While it is false the load waits at 0.9, however many
    // frames pass, and one frame after release completes it.
    operation->allowSceneActivation = false;
    engine.StepFrames(5);
    EXPECT_FALSE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    operation->allowSceneActivation = true;
    engine.Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(engine.Scenes().ActiveScene()->name(), "Map");
    // An unregistered name gives null instead of an operation, so callers have to check before
    // using the result.
    EXPECT_EQ(engine.Scenes().LoadSceneAsync("Unknown"), nullptr);
}

TEST(LoadPhaseHooks, RunInPhaseOrderThenRegistrationOrder) {
    engine::Engine engine;
    std::vector<std::string> ran;
    auto add = [&](engine::LoadPhase phase, std::string name) {
        // The hook runs long after this call has returned, so it holds its own copy of the name;
        // the list is held by reference and outlives Boot.
        engine.LoadHooks().Register(phase, name, [&ran, name] { ran.push_back(name); });
    };
    // Registered out of phase order on purpose, with two hooks in one phase to show that
    // registration order decides between them.
    add(engine::LoadPhase::AfterSceneLoad, "after");
    add(engine::LoadPhase::BeforeSceneLoad, "scene1");
    add(engine::LoadPhase::SubsystemRegistration, "subsystem");
    add(engine::LoadPhase::BeforeSplashScreen, "splash");
    add(engine::LoadPhase::BeforeSceneLoad, "scene2");
    engine.Scenes().RegisterScene("First", [&](engine::Scene&) { ran.push_back("load First"); });
    engine.Boot("First");
    EXPECT_EQ(ran, (std::vector<std::string>{"subsystem", "splash", "scene1", "scene2", "load First", "after"}));
}

TEST(Time, ScaledAndUnscaledTimeFollowTheTimeScale) {
    engine::Engine engine;
    engine.Step(0.1);
    engine.SetTimeScale(0);
    engine.Step(0.1);
    engine.SetTimeScale(2);
    engine.Step(0.1);
    // Game time is 0.1 + 0 + 0.2 and unscaled time 0.1 three times, so both reach 0.3. The last
    // delta of 0.2 is what shows the scale at work; the frame at scale 0 still counts as a frame.
    EXPECT_NEAR(engine::Time::time(), 0.3, 1e-6);
    EXPECT_NEAR(engine::Time::unscaledTime(), 0.3, 1e-6);
    EXPECT_NEAR(engine::Time::deltaTime(), 0.2, 1e-6);
    EXPECT_EQ(engine::Time::frameCount(), 3);
    engine.Step(5); // a long hitch is clamped
    EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 1.0 / 3.0, 1e-6);
}

TEST(WallClock, LocalDateFollowsTheOffset) {
    // 2026-01-31T23:30Z is already February 1st at UTC+1.
    const std::int64_t ms = 1769902200000;
    EXPECT_EQ(engine::WallClock::DateOfUtcMs(ms, 0), (engine::LocalDate{2026, 1, 31}));
    // The offset is in minutes: 60 moves 23:30 to 00:30 on the next day.
    EXPECT_EQ(engine::WallClock::DateOfUtcMs(ms, 60), (engine::LocalDate{2026, 2, 1}));
}

TEST(Input, KeysAndTouchesFedBetweenFramesAreSeenForOneFrame) {
    engine::Engine engine;
    engine::Input::PressKey(engine::KeyCode::M);
    engine::Input::FeedTouch({0, {10, 20}, engine::TouchPhase::Began});
    // What is fed between frames stays unseen until the next step takes it in.
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::M));
    engine.Step();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::M));
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::M));
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.y, 20);
    engine::Input::ReleaseKey(engine::KeyCode::M);
    engine.Step();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::M));
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::M));
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::M));
    // The touch was fed for one frame and not continued, so it is gone in the next.
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(SceneObjectTest, SetSiblingIndexMovesAmongTheSiblingsClamped) {
    auto* parent = engine::SceneObject::Create("parent");
    std::vector<engine::SceneObject*> kids;
    for (const char* name : {"a", "b", "c", "d"}) {
        kids.push_back(engine::SceneObject::Create(name));
        kids.back()->SetParent(parent);
    }
    // The pointer list keeps the creation order, so kids[2] is "c" throughout; the order is read
    // from the parent.
    auto order = [&] {
        std::string names;
        for (const auto& child : parent->children()) {
            names += child->name();
        }
        return names;
    };
    kids[3]->SetSiblingIndex(1);
    EXPECT_EQ(order(), "adbc");
    // The index counts after the object is taken out: "adbc" without "a" is "dbc", and place 2 in
    // that gives "dbac".
    kids[0]->SetSiblingIndex(2);
    EXPECT_EQ(order(), "dbac");
    // Past the end means last, where "c" already is; a negative index below means first.
    kids[2]->SetSiblingIndex(99);
    EXPECT_EQ(order(), "dbac");
    kids[2]->SetSiblingIndex(-3);
    EXPECT_EQ(order(), "cdba");
}
