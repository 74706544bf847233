#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/common/CallbackList.h"
#include "game/foundation/hub/GameState.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace game {

namespace Playground {
struct DebutData;
}
class GameData;
class GUIHandler;
class RoleComponent;
class Session;

/// A per-frame callback of the game manager.
using UpdateCallback = EventCallback<>;

/// The game's hub on the persistent "GameManager" object: the game state machine, the per-frame
/// callback list, the running time of a level, the calendar and focus events, the back key and the
/// application's pause, focus, quit and low-memory reactions. It also gives every part of the game
/// the profile, the level state and the current play. Main thread only.
///
/// Callback lists keep their subscription order; the same callback may be subscribed twice and runs
/// twice; unsubscribing removes its last subscription. A callback unsubscribed while a list runs is
/// not called afterwards; one subscribed while it runs waits for the next run.
class GameManager : public engine::Behaviour {
public:
    static constexpr int MAXBubbleInRow = 11;
    static constexpr int BulletScore = 500;
    static constexpr float BubbleScoreRatio = 0.7f;
    static constexpr float FallingScoreRatio = 1.5f;
    static constexpr float FrontLevelScoreRatio = 1.6f;
    static constexpr int BombSkillGold = 500;
    static constexpr int RocketSkillGold = 600;
    static constexpr int RectarSkillGold = 800;
    static constexpr int LaserSkillGold = 1000;
    static constexpr int MAXCombo = 7;
    static constexpr int MAXFallout = 20;
    static constexpr int BoxGold = 50;
    static constexpr int EnergyHit = 20;

    /// The one manager, nullptr before start-up or once destroyed.
    static GameManager* Instance();
    /// The player profile on the "Role" child, nullptr before start-up.
    static RoleComponent* Role();
    /// The local-notification manager component on the "NotificationManager" child, if made.
    static engine::Behaviour* NotificationSender();
    /// The level state: made at first use, never replaced.
    static game::GameData& GameData();
    /// The current play of a level; nullptr outside a level or without a manager.
    static game::Session* Session();
    static game::GUIHandler* GUIHandler();
    static void SetGUIHandler(game::GUIHandler* handler);

    /// The debut table read at start-up; empty when there is none.
    static inline engine::ProcessState<std::shared_ptr<Playground::DebutData>> DebutSet{"game::GameManager::DebutSet"};
    /// The persistent main camera's object.
    static inline engine::ProcessState<engine::Handle<engine::SceneObject>> MainCamera{"game::GameManager::MainCamera"};
    /// The back key is listened to only once the level map or the in-level top bar was shown.
    static inline engine::ProcessState<bool> EnableQuit{"game::GameManager::EnableQuit", false};
    /// Score of one burst and one falling bubble; each level start rewrites them.
    static inline engine::ProcessState<int> BubbleScore{"game::GameManager::BubbleScore", 10};
    static inline engine::ProcessState<int> FallingScore{"game::GameManager::FallingScore", 20};

    /// Builds the persistent hub: the "GameManager" object with its "Role" child holding the profile
    /// (loaded from stored preferences), the manager itself and the drawing host (disabled). Start-up
    /// adds the rest; tests use it alone.
    static GameManager* CreateHub();
    /// Makes the persistent main camera as the start-up does (the installed maker, else a bare
    /// tagged object) and keeps it in MainCamera; the plays and their boosters look through it.
    static engine::SceneObject* CreateMainCamera();
    /// The start-up sequence before the first scene: the hub, the main camera, the notification
    /// host and the debut table.
    static void InitializeGame();
    /// The back-key listener, first in every manager's UpdateEvent.
    static void ListenQuit();
    /// Whether the level with 1-based number `levelNum` gives a treasure box.
    static bool IsBoxLevel(int levelNum);

    /// Assigning changes the value only; SetGameState has the side effects.
    GameState State = GameState::IDLE;
    /// Throws ArgumentOutOfRangeError("state") for a value outside the enumeration, changing nothing.
    void SetGameState(GameState state);
    bool Running() const noexcept { return State == GameState::STARTED; }
    bool Playing() const noexcept {
        return State == GameState::START || State == GameState::STARTED || State == GameState::PAUSE;
    }
    bool Finished() const noexcept { return State == GameState::DEFEAT || State == GameState::VICTORY; }
    /// The cascade loop belongs to the current play and the level is being played.
    bool TheSessionPlaying() const;
    /// As TheSessionPlaying, and also during the victory.
    bool CurrentSessionUnChanged() const;
    /// nullptr also returns to IDLE and resets the level state.
    void SetSession(game::Session* session);

    std::int64_t StartTime = 0; ///< UTC ms when the state last became START
    float RunningTime = 0;      ///< unscaled seconds spent in STARTED since the last START

    CallbackList<> UpdateEvent;
    CallbackList<bool> FocusEvent;
    void ClearFocusCallback() noexcept { FocusEvent.Clear(); }
    void RegisterDayChangeEvent(EventCallback<> callback) { OnDayChange.Add(std::move(callback)); }
    void UnregisterDayChangeEvent(const EventCallback<>& callback) noexcept { OnDayChange.Remove(callback); }
    void RegisterMonthChangeEvent(EventCallback<> callback) { OnMonthChange.Add(std::move(callback)); }
    void UnregisterMonthChangeEvent(const EventCallback<>& callback) noexcept { OnMonthChange.Remove(callback); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    bool SessionMatches() const;
    void OnLowMemory();
    void StopLowMemoryReport();

    static inline engine::ProcessState<engine::Handle<GameManager>> sManager{"game::GameManager::sManager"};
    static inline engine::ProcessState<engine::Handle<RoleComponent>> sRole{"game::GameManager::sRole"};
    static inline engine::ProcessState<engine::Handle<engine::Behaviour>> sNotificationSender{
        "game::GameManager::sNotificationSender"};
    static inline engine::ProcessState<engine::Handle<game::GUIHandler>> sGUIHandler{"game::GameManager::sGUIHandler"};

    engine::Handle<game::Session> _session;
    CallbackList<> OnDayChange;
    CallbackList<> OnMonthChange;
    /// The date of the previous frame; 1 January of year 1 before the first.
    engine::LocalDate lastTime{1, 1, 1};
    int m_lowMemoryListener = 0;
};

} // namespace game
