/*
 * Drives GameManager through its state changes and through engine frames, and checks what follows
 * from them: time scale, running time, session, calendar events, subscriber lists, keys and
 * application events. Input and clock values are set first and take effect when the engine steps a
 * frame, while SetGameState and SetSession act at once. The fixtures build on the hub fixture, and
 * BackKeyTest adds recording dispatchers for the back key chain. That chain is shared through a
 * singleton, so whatever a test registers there has to be taken out again.
 */
#include "game/foundation/hub/GameManager.h"

#include "../HubFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "game/foundation/hub/GUIHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using testing::HubTest;
using testing::UtcMs;

struct GameManagerTest : HubTest {
    GameManager& manager = CreateHub();
};

struct PlaySession : Session {};

// The manager's object sits in the scene that survives scene loads, with the role on a child named
// Role. The drawing host exists from the start but is disabled, and there is no session until one
// is set.
TEST_F(GameManagerTest, CreateHubBuildsThePersistentObjects) {
    engine::SceneObject* root = manager.gameObject();
    EXPECT_EQ(root->name(), "GameManager");
    EXPECT_EQ(root->scene(), &engine.Scenes().DontDestroyOnLoadScene());
    engine::SceneObject* role = root->FindChild("Role");
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(GameManager::Role(), role->GetComponent<RoleComponent>());
    EXPECT_EQ(GameManager::Instance(), &manager);
    ASSERT_NE(GameManager::GUIHandler(), nullptr);
    EXPECT_FALSE(GameManager::GUIHandler()->enabled());
    EXPECT_EQ(manager.State, GameState::IDLE);
    EXPECT_EQ(GameManager::Session(), nullptr);
}

// Entering PAUSE stops scaled time, and moving from PAUSE to STARTED, QUIT or IDLE sets it back to
// 1. Pausing twice must leave it at 0.
TEST_F(GameManagerTest, StateChangesSetTheTimeScale) {
    struct Case {
        const char* name;
        std::vector<GameState> steps;
        float timeScale;
    };
    const Case cases[] = {
        {"pause", {GameState::START, GameState::STARTED, GameState::PAUSE}, 0.0f},
        {"pause twice", {GameState::PAUSE, GameState::PAUSE}, 0.0f},
        {"pause then started", {GameState::PAUSE, GameState::STARTED}, 1.0f},
        {"pause then quit", {GameState::PAUSE, GameState::QUIT}, 1.0f},
        {"pause then idle", {GameState::PAUSE, GameState::IDLE}, 1.0f},
        {"defeat", {GameState::STARTED, GameState::DEFEAT}, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row begins from IDLE at scale 1, so a pause left by the previous row can't affect
        // the result.
        manager.SetGameState(GameState::IDLE);
        engine::Time::SetTimeScale(1);
        for (GameState step : c.steps) {
            manager.SetGameState(step);
        }
        EXPECT_EQ(manager.State, c.steps.back());
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
    }
}

// Setting the state that is already current does nothing. The second START comes 5 seconds later,
// yet the first stamp and the running time of 3 stay; otherwise a repeated START would restart the
// clock of a running play.
TEST_F(GameManagerTest, StartStampsTheTimeOnce) {
    Wall().Set(UtcMs(2026, 3, 1));
    manager.RunningTime = 12;
    manager.SetGameState(GameState::START);
    EXPECT_EQ(manager.StartTime, UtcMs(2026, 3, 1));
    EXPECT_EQ(manager.RunningTime, 0.0f);
    Wall().Advance(5000);
    manager.RunningTime = 3;
    manager.SetGameState(GameState::START);
    EXPECT_EQ(manager.StartTime, UtcMs(2026, 3, 1));
    EXPECT_EQ(manager.RunningTime, 3.0f);
}

// The value is checked before any side effect. PAUSE is chosen as the starting point because its
// time scale of 0 would show if the refused call had already run the code for leaving a pause. The
// loop must not be cancelled either.
TEST_F(GameManagerTest, InvalidStateIsRefusedBeforeAnythingChanges) {
    int cancels = 0;
    testing::TestLoop().onCancel = [&] { ++cancels; };
    manager.SetGameState(GameState::PAUSE);
    for (int value : {7, -1, 100}) {
        SCOPED_TRACE(value);
        try {
            manager.SetGameState(static_cast<GameState>(value));
            ADD_FAILURE() << "no error";
        } catch (const ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.ParamName(), "state");
        }
        EXPECT_EQ(manager.State, GameState::PAUSE);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    }
    EXPECT_EQ(cancels, 0);
}

TEST_F(GameManagerTest, IdleCancelsTheLoopAndClearsGuideKeys) {
    std::vector<std::string> calls;
    testing::TestLoop().onCancel = [&] { calls.push_back("cancel"); };
    FoundationServices::Get().ClearLevelGuideFlags = [&] { calls.push_back("clear"); };
    // QUIT is needed in between, because IDLE is the initial state and repeating it has no effect.
    // On a real change the loop is cancelled first and the guide flags are cleared after it.
    manager.SetGameState(GameState::IDLE); // already IDLE: nothing
    EXPECT_TRUE(calls.empty());
    manager.SetGameState(GameState::QUIT);
    manager.SetGameState(GameState::IDLE);
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "clear"}));
}

// Both tests need the loop's session id to equal the one in GameData, so work begun for an earlier
// play can tell that it is out of date. They differ in VICTORY: the session no longer plays, but
// it is still the same one.
TEST_F(GameManagerTest, SessionTestsFollowTheStateAndThePlayId) {
    struct Case {
        GameState state;
        bool playing;
        bool unchanged;
    };
    const Case cases[] = {
        {GameState::IDLE, false, false}, {GameState::START, true, true},    {GameState::STARTED, true, true},
        {GameState::PAUSE, true, true},  {GameState::DEFEAT, false, false}, {GameState::VICTORY, false, true},
        {GameState::QUIT, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Writes the field directly rather than calling SetGameState, so entering IDLE or PAUSE
        // brings none of its side effects into the table.
        manager.State = c.state;
        testing::TestLoop().LoopSessionId = GameManager::GameData().SessionId;
        EXPECT_EQ(manager.TheSessionPlaying(), c.playing);
        EXPECT_EQ(manager.CurrentSessionUnChanged(), c.unchanged);
        testing::TestLoop().LoopSessionId = GameManager::GameData().SessionId + 1;
        EXPECT_FALSE(manager.TheSessionPlaying());
        EXPECT_FALSE(manager.CurrentSessionUnChanged());
    }
}

// Dropping the session ends the play completely: the state goes to IDLE and the level's data is
// cleared too, including Star3, which ResetStateData alone would keep. The session id moves on by
// exactly one, so the reset must run only once on this path.
TEST_F(GameManagerTest, ClearingTheSessionResetsThePlay) {
    auto* session = engine::SceneObject::Create("Playground")->AddComponent<PlaySession>();
    manager.SetSession(session);
    EXPECT_EQ(GameManager::Session(), session);
    GameData& data = GameManager::GameData();
    data.BulletCount = 7;
    data.Star3 = 900;
    const int sessionId = data.SessionId;
    manager.SetGameState(GameState::STARTED);
    manager.SetSession(nullptr);
    EXPECT_EQ(GameManager::Session(), nullptr);
    EXPECT_EQ(manager.State, GameState::IDLE);
    EXPECT_EQ(data.BulletCount, 0);
    EXPECT_EQ(data.Star3, 0);
    EXPECT_EQ(data.SessionId, sessionId + 1);
}

// SetSession(nullptr) is not called here. The getter itself has to notice that the component is
// gone, and right away, as no frame runs between the destruction and the check.
TEST_F(GameManagerTest, ADestroyedSessionIsNone) {
    auto* object = engine::SceneObject::Create("Playground");
    manager.SetSession(object->AddComponent<PlaySession>());
    engine::Object::DestroyImmediate(object);
    EXPECT_EQ(GameManager::Session(), nullptr);
}

// Only frames in STARTED count: none in START, 2 * 0.25 afterwards, none in PAUSE. At a time scale
// of 0.5 the last frame still adds the full 0.25 rather than 0.125, giving 0.75. Entering START
// again sets the time to 0.
TEST_F(GameManagerTest, RunningTimeCountsUnscaledTimeWhileStarted) {
    manager.SetGameState(GameState::START);
    engine.Step(0.25);
    EXPECT_EQ(manager.RunningTime, 0.0f);
    manager.SetGameState(GameState::STARTED);
    engine.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(manager.RunningTime, 0.5f);
    manager.SetGameState(GameState::PAUSE);
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(manager.RunningTime, 0.5f);
    manager.SetGameState(GameState::STARTED);
    engine::Time::SetTimeScale(0.5f); // slowed play still counts real time
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(manager.RunningTime, 0.75f);
    manager.SetGameState(GameState::START);
    EXPECT_EQ(manager.RunningTime, 0.0f);
}

struct CalendarRecorder {
    std::vector<std::string> events;
    void Day() { events.push_back("day"); }
    void Month() { events.push_back("month"); }
};

TEST_F(GameManagerTest, CalendarEventsCompareWholeDates) {
    struct Case {
        const char* name;
        std::int64_t from;
        std::int64_t to;
        std::vector<std::string> events;
    };
    // Comparing only the day number would miss 5 March to 5 April, and comparing only the month
    // number would miss March 2026 to March 2027. Both have to raise both events, the month always
    // ahead of the day.
    const Case cases[] = {
        {"same day", UtcMs(2026, 3, 5, 1), UtcMs(2026, 3, 5, 23), {}},
        {"midnight", UtcMs(2026, 3, 5, 23, 59), UtcMs(2026, 3, 6, 0, 0), {"day"}},
        {"new month", UtcMs(2026, 3, 31, 23), UtcMs(2026, 4, 1, 1), {"month", "day"}},
        {"same day next month", UtcMs(2026, 3, 5), UtcMs(2026, 4, 5), {"month", "day"}},
        {"same day next year", UtcMs(2026, 3, 5), UtcMs(2027, 3, 5), {"month", "day"}},
        {"new year", UtcMs(2026, 12, 31, 23), UtcMs(2027, 1, 1, 1), {"month", "day"}},
    };
    CalendarRecorder recorder;
    manager.RegisterDayChangeEvent(EventCallback<>::Bind<&CalendarRecorder::Day>(recorder));
    manager.RegisterMonthChangeEvent(EventCallback<>::Bind<&CalendarRecorder::Month>(recorder));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first frame moves the manager to the starting date and may raise events for the jump
        // from the previous row, so the record is cleared before the step under test.
        Wall().Set(c.from);
        engine.Step();
        recorder.events.clear();
        Wall().Set(c.to);
        engine.Step();
        EXPECT_EQ(recorder.events, c.events);
    }
}

TEST_F(GameManagerTest, FirstFrameRaisesBothCalendarEvents) {
    CalendarRecorder recorder;
    manager.RegisterDayChangeEvent(EventCallback<>::Bind<&CalendarRecorder::Day>(recorder));
    manager.RegisterMonthChangeEvent(EventCallback<>::Bind<&CalendarRecorder::Month>(recorder));
    // There is no earlier date to compare with on the first frame. A date initialised to day 1 of
    // month 1 would match this one and swallow the events.
    Wall().Set(UtcMs(2026, 1, 1)); // even on the 1st of January
    engine.Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"month", "day"}));
    // Unregistering works with a newly built callback: it matches the registered one by its object
    // and method. On 1 February, where both would be due, only the month is then reported.
    manager.UnregisterDayChangeEvent(EventCallback<>::Bind<&CalendarRecorder::Day>(recorder));
    Wall().Set(UtcMs(2026, 2, 1));
    engine.Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"month", "day", "month"}));
}

// The same callback may be subscribed several times and runs once for each. Remove takes out a
// single entry, the last one: a, b, a becomes a, b, whereas removing the first would leave b, a.
TEST_F(GameManagerTest, UpdateEventRunsInOrderAndKeepsDuplicates) {
    std::vector<std::string> calls;
    auto a = UpdateCallback::From([&] { calls.push_back("a"); });
    auto b = UpdateCallback::From([&] { calls.push_back("b"); });
    manager.UpdateEvent.Add(a);
    manager.UpdateEvent.Add(b);
    manager.UpdateEvent.Add(a);
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
    calls.clear();
    manager.UpdateEvent.Remove(a); // the last subscription of a
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(GameManagerTest, ChangesDuringAPassApplyAtOnceForRemovalsAndNextPassForAdditions) {
    std::vector<std::string> calls;
    UpdateCallback late;
    UpdateCallback second = UpdateCallback::From([&] { calls.push_back("second"); });
    late = UpdateCallback::From([&] { calls.push_back("late"); });
    // Captures second and late by reference, so they must be declared before it and outlive the
    // passes. Being subscribed first, it changes the list while second is still waiting its turn.
    UpdateCallback first = UpdateCallback::From([&] {
        calls.push_back("first");
        manager.UpdateEvent.Remove(second); // its owner may be gone: not called in this pass
        manager.UpdateEvent.Add(late);
    });
    manager.UpdateEvent.Add(first);
    manager.UpdateEvent.Add(second);
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Without this, first would add late once more in every pass.
    manager.UpdateEvent.Remove(first);
    calls.clear();
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// Stands in for a screen that can take the back key. It records that it was asked, runs onAsk if
// one is set, and only then answers with consumes. The record belongs to the test and is merely
// pointed to.
struct Dispatcher : IBackDispatcher {
    std::string name;
    bool consumes;
    std::vector<std::string>* asked;
    std::function<void()> onAsk;
    Dispatcher(std::string n, bool c, std::vector<std::string>* a) : name(std::move(n)), consumes(c), asked(a) {}
    bool HandleBackDispatch() override {
        asked->push_back(name);
        if (onAsk) {
            onAsk();
        }
        return consumes;
    }
};

struct BackKeyTest : GameManagerTest {
    std::vector<std::string> asked;
    Dispatcher map{"map", true, &asked};
    Dispatcher pause{"pause", true, &asked};
    // The chain outlives the fixture while the dispatchers are its members, so no pointer to them
    // may stay behind. One call removes one entry, and a test registers pause twice, hence the
    // second call. Removing something that isn't registered has to be harmless, as most tests
    // leave fewer entries.
    ~BackKeyTest() override {
        BackDispatchers::Instance().UnregisterDispatcher(&map);
        BackDispatchers::Instance().UnregisterDispatcher(&pause);
        BackDispatchers::Instance().UnregisterDispatcher(&pause);
    }
    // One full press. The key is released and a frame stepped so that the next call counts as a
    // new press instead of a held key.
    void Back() {
        engine::Input::PressKey(engine::KeyCode::Escape);
        engine.Step();
        engine::Input::ReleaseKey(engine::KeyCode::Escape);
        engine.Step();
    }
};

// A press made before EnableQuit is dropped, not kept for later: after the second press map has
// been asked once, not twice.
TEST_F(BackKeyTest, TheBackKeyWaitsForEnableQuit) {
    BackDispatchers::Instance().RegisterDispatcher(&map);
    Back();
    EXPECT_TRUE(asked.empty());
    GameManager::EnableQuit = true;
    Back();
    EXPECT_EQ(asked, (std::vector<std::string>{"map"}));
}

TEST_F(BackKeyTest, TheLastRegisteredIsAskedFirst) {
    GameManager::EnableQuit = true;
    auto& chain = BackDispatchers::Instance();
    chain.RegisterDispatcher(&map);
    chain.RegisterDispatcher(&pause);
    // pause consumes the key, so map, registered earlier, never hears of it. When pause declines
    // the question passes on to map, and Handled returns false only once both have declined.
    Back();
    EXPECT_EQ(asked, (std::vector<std::string>{"pause"}));
    asked.clear();
    pause.consumes = false;
    EXPECT_TRUE(chain.Handled());
    EXPECT_EQ(asked, (std::vector<std::string>{"pause", "map"}));
    asked.clear();
    map.consumes = false;
    EXPECT_FALSE(chain.Handled());
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(BackKeyTest, UnregisterRemovesTheFirstEntryAndTheWalkSkipsRemovedOnes) {
    auto& chain = BackDispatchers::Instance();
    chain.RegisterDispatcher(&pause);
    chain.RegisterDispatcher(&map);
    chain.RegisterDispatcher(&pause);
    // The entries pause, map, pause become map, pause. Had the last one gone instead, map would be
    // asked first and consume the key, and Handled would return true.
    chain.UnregisterDispatcher(&pause);
    EXPECT_EQ(chain.Count(), 2u);
    pause.consumes = false;
    // map is removed while the walk is under way and before its turn. It would have consumed the
    // key, so the false result shows that it was skipped.
    pause.onAsk = [&] { chain.UnregisterDispatcher(&map); }; // closing pause also closes the map
    EXPECT_FALSE(chain.Handled());
    EXPECT_EQ(asked, (std::vector<std::string>{"pause"}));
}

// L asks for the replay screen through its service. M moves the role to level 1000000 and then
// posts the load event; L is still held down during that frame and opens nothing more.
TEST_F(GameManagerTest, DeveloperKeysOpenTheReplayAndJumpToTheCoinLevel) {
    int replays = 0;
    FoundationServices::Get().OpenReplayUI = [&] { ++replays; };
    int loads = 0;
    ScopedEventConnection connection =
        EventBus::Instance().Register<>(Events::ID_LOAD_GAME, EventCallback<>::From([&] { ++loads; }));
    engine::Input::PressKey(engine::KeyCode::L);
    engine.Step();
    engine.Step(); // held, not pressed again
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(loads, 0);
    engine::Input::PressKey(engine::KeyCode::M);
    engine.Step();
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 1000000);
    EXPECT_EQ(loads, 1);
}

// Losing the pause and gaining it both commit the pending events, and so does quitting.
// AdRulesDoor::isFirst follows the pause flag. Focus changes go to FocusEvent subscribers with
// their new value until ClearFocusCallback drops them.
TEST_F(GameManagerTest, ApplicationEventsReachTheirServices) {
    int commits = 0;
    FoundationServices::Get().CommitDerivedEvents = [&] { ++commits; };
    engine.SetApplicationPause(false);
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(*AdRulesDoor::isFirst);
    engine.SetApplicationPause(true);
    EXPECT_EQ(commits, 2);
    EXPECT_TRUE(*AdRulesDoor::isFirst);
    engine.Quit();
    EXPECT_EQ(commits, 3);

    std::vector<bool> focus;
    manager.FocusEvent.Add(EventCallback<bool>::From([&](bool f) { focus.push_back(f); }));
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    manager.ClearFocusCallback();
    engine.SetApplicationFocus(false);
    EXPECT_EQ(focus.size(), 2u);
}

// Disabling the manager ends its low memory reports, so the second one leaves the list at a single
// entry.
TEST_F(GameManagerTest, LowMemoryIsReportedUntilTheManagerIsDisabled) {
    engine.ReportLowMemory();
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"lowMemory"}));
    manager.SetEnabled(false);
    engine.ReportLowMemory();
    EXPECT_EQ(analytics->events.size(), 1u);
}

// The host draws once per frame while enabled. On a frame that finds no subscribers it turns
// itself off, and adding one later does not turn it on again: whoever subscribes also has to call
// SetEnabled(true).
TEST_F(GameManagerTest, TheDrawingHostDisablesItselfWithoutSubscribers) {
    game::GUIHandler* gui = GameManager::GUIHandler();
    int draws = 0;
    auto draw = EventCallback<>::From([&] { ++draws; });
    gui->OnGUIEvent.Add(draw);
    gui->SetEnabled(true);
    engine.StepFrames(2);
    EXPECT_EQ(draws, 2);
    gui->OnGUIEvent.Remove(draw);
    engine.Step();
    EXPECT_FALSE(gui->enabled());
    gui->OnGUIEvent.Add(draw);
    engine.Step(); // still disabled until a subscriber enables it
    EXPECT_EQ(draws, 2);
}

// Uses a bare engine instead of the fixture, which would already have created the hub. The static
// getters have to return null here rather than dereference a missing manager.
TEST(GameManager, NoneBeforeStartUp) {
    engine::Engine engine;
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Session(), nullptr);
    EXPECT_EQ(GameManager::Role(), nullptr);
}

} // namespace
} // namespace game
