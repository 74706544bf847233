/*
 * Runs the game's central state machine and passes frame, calendar, focus and application events
 * on to their listeners. CreateHub builds the persistent objects, and Awake publishes the manager
 * through a static handle that Instance reads. SetGameState applies the side effects of a state
 * change, such as stopping time in PAUSE, while Update counts the running time and detects date
 * changes. Asynchronous work compares the play id in GameData with the loop manager's to learn
 * whether its play is still current.
 */
#include "game/foundation/hub/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/ProcessState.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "game/foundation/hub/GUIHandler.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/ILoopManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/Session.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelLookup.h"

namespace game {

GameManager* GameManager::Instance() { return sManager->Get(); }

RoleComponent* GameManager::Role() { return sRole->Get(); }

engine::Behaviour* GameManager::NotificationSender() { return sNotificationSender->Get(); }

game::GameData& GameManager::GameData() {
    static engine::ProcessState<game::GameData> data{"game::GameManager::GameData"};
    return *data;
}

game::Session* GameManager::Session() {
    GameManager* manager = Instance();
    return manager != nullptr ? manager->_session.Get() : nullptr;
}

game::GUIHandler* GameManager::GUIHandler() { return sGUIHandler->Get(); }

void GameManager::SetGUIHandler(game::GUIHandler* handler) { sGUIHandler = handler; }

GameManager* GameManager::CreateHub() {
    engine::SceneObject* root = engine::SceneObject::Create("GameManager");
    engine::SceneObject* roleObject = engine::SceneObject::Create("Role");
    roleObject->SetParent(root);
    sRole = roleObject->AddComponent<RoleComponent>();
    auto* manager = root->AddComponent<GameManager>();
    auto* gui = root->AddComponent<game::GUIHandler>();
    // The drawing host starts disabled, so no drawing pass runs before something subscribes.
    gui->SetEnabled(false);
    sGUIHandler = gui;
    return manager;
}

void GameManager::ListenQuit() {
    // The key's release is used, and whether a dispatcher consumed it makes no difference here.
    if (EnableQuit && engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        BackDispatchers::Instance().Handled();
    }
}

// Boxes fall every `frequency` levels counted from level 4, and one due on a hard level moves to
// the next level. With a frequency of 5, level 9 is due; if it is hard, level 10 gives the box
// instead, because (10 - 5) % 5 is 0 and index 8 is level 9.
bool GameManager::IsBoxLevel(int levelNum) {
    const int frequency = ExperimentModule::NewTreasureFreq;
    if (levelNum <= 4 || frequency <= 0) {
        return false;
    }
    // A level missing from the catalogue counts as neither difficult nor extra hard.
    auto hard = [](int levelIndex) {
        const Level* level = LevelLookup::LevelAt(levelIndex);
        return level != nullptr && (level->isDifficultLevel || level->isExHardLevel);
    };
    if ((levelNum - 4) % frequency == 0) {
        return !hard(levelNum - 1);
    }
    return (levelNum - 5) % frequency == 0 && hard(levelNum - 2);
}

void GameManager::SetGameState(GameState state) {
    // An enum variable can hold a value outside its enumerators, so the range is checked as
    // integers before State changes.
    const auto value = static_cast<std::int32_t>(state);
    if (value < static_cast<std::int32_t>(GameState::IDLE) || value > static_cast<std::int32_t>(GameState::QUIT)) {
        throw ArgumentOutOfRangeError("state");
    }
    // Setting the same state again has no effects: a second START keeps StartTime and RunningTime.
    if (state == State) {
        return;
    }
    const GameState old = State;
    State = state;
    switch (state) {
    case GameState::IDLE:
        if (ILoopManager* loop = ILoopManager::Current(); loop != nullptr) {
            loop->CancelLoopEvent();
        }
        hooks::Call(FoundationServices::Get().ClearLevelGuideFlags);
        break;
    case GameState::START:
        StartTime = engine::Engine::Current().Wall().UtcNowMs();
        RunningTime = 0;
        break;
    case GameState::PAUSE: engine::Time::SetTimeScale(0); break;
    default: break;
    }
    // Leaving PAUSE for any other state restores normal speed. The early return above keeps PAUSE
    // to PAUSE from getting here.
    if (old == GameState::PAUSE) {
        engine::Time::SetTimeScale(1);
    }
}

bool GameManager::SessionMatches() const { return GameData().SessionId == ILoopManager::CurrentSessionId(); }

bool GameManager::TheSessionPlaying() const { return SessionMatches() && Playing(); }

// Victory is included so that work of the winning play can go on after the level is decided; a
// defeat ends it.
bool GameManager::CurrentSessionUnChanged() const {
    return SessionMatches() && (Playing() || State == GameState::VICTORY);
}

void GameManager::SetSession(game::Session* session) {
    _session = session;
    if (session == nullptr) {
        // Going to IDLE first cancels the loop's pending event; the reset then clears the level
        // and advances its SessionId.
        SetGameState(GameState::IDLE);
        GameData().Reset();
    }
}

void GameManager::Awake() {
    sManager = this;
    gameObject()->DontDestroyOnLoad();
    // Clearing before adding puts the back-key listener first in the list, and exactly once.
    UpdateEvent.Clear();
    UpdateEvent.Add(UpdateCallback::Bind<&GameManager::ListenQuit>());
    if (engine::Engine::HasCurrent()) {
        m_lowMemoryListener = engine::Engine::Current().AddLowMemoryListener([this] { OnLowMemory(); });
    }
}

void GameManager::Update() {
    // The date is taken before the callbacks run, so both comparisons and the stored date use one
    // value even if midnight passes meanwhile.
    const engine::LocalDate now = engine::Engine::Current().Wall().LocalToday();
    UpdateEvent.Invoke();
    if (State == GameState::STARTED) {
        // Unscaled time is used, and only in STARTED, so pauses do not count and the time scale
        // does not distort the result.
        RunningTime += engine::Time::unscaledDeltaTime();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) {
        hooks::Call(FoundationServices::Get().OpenReplayUI);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::M)) {
        if (RoleComponent* role = Role()) {
            role->CurrentLevel = 1000000; // the first coin level
        }
        EventBus::Instance().PostEvent<>(Events::ID_LOAD_GAME);
    }
    // Whole dates: a suspension of exactly a month or a year still changes the day.
    if (now.year != lastTime.year || now.month != lastTime.month) {
        OnMonthChange.Invoke();
    }
    if (now != lastTime) {
        OnDayChange.Invoke();
    }
    lastTime = now;
}

void GameManager::OnDisable() { StopLowMemoryReport(); }

void GameManager::OnDestroy() {
    StopLowMemoryReport();
    // The handle is dropped only if it still names this manager, so destroying an old one does not
    // remove its successor.
    if (sManager->Get() == this) {
        sManager->Reset();
    }
}

void GameManager::StopLowMemoryReport() {
    if (m_lowMemoryListener != 0 && engine::Engine::HasCurrent()) {
        engine::Engine::Current().RemoveLowMemoryListener(m_lowMemoryListener);
    }
    // Zeroing the id lets OnDisable and OnDestroy both call this while the listener is removed
    // once.
    m_lowMemoryListener = 0;
}

void GameManager::OnApplicationPause(bool paused) {
    // Runs on pausing and on resuming alike; the advertisement flag below is set on pausing only.
    hooks::Call(FoundationServices::Get().CommitDerivedEvents);
    if (paused) {
        AdRulesDoor::isFirst = true;
    }
}

void GameManager::OnApplicationFocus(bool focused) { FocusEvent.Invoke(focused); }

void GameManager::OnApplicationQuit() { hooks::Call(FoundationServices::Get().CommitDerivedEvents); }

void GameManager::OnLowMemory() { Analytics::Get().SendEvent("lowMemory"); }

} // namespace game
