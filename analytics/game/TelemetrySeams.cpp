/*
 * Connects the play, field and foundation services to the telemetry by filling their callback
 * slots with small functions that write static state. During a round the input slots record
 * commands, `OnShotFired` takes a snapshot of the aim and the bullets, and the match and fall
 * slots add the outcome. `OnRoundCompleted` then closes the round for the move events, the
 * recorder and the score, in that order. The state is shared by all these slots, so the order in
 * which the game calls them matters.
 */
#include "analytics/game/TelemetrySeams.h"

#include "analytics/game/GameReplayManager.h"
#include "analytics/game/NewUserActionManager.h"
#include "analytics/game/UIGameReplayLogic.h"
#include "analytics/game/UserActionManager.h"
#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"

namespace game {

namespace {

using Replay = GameReplayManager;
using Moves = NewUserActionManager;

/// The round's bullets as its first input finds them, before a swap changes them: what a replay
/// of the round starts from.
void BulletsBeforeFirstInput() {
    // The emptiness test must precede `back()`, which is undefined on an empty vector. A recorded
    // command or a pending touch means the round already had input, and the bullets may have been
    // swapped since.
    if (!Replay::isHave || Replay::levelData.roundDatas.empty() ||
        !Replay::levelData.roundDatas.back().commands.empty() || Replay::touchData.has_value()) {
        return;
    }
    // The cast gives null for no session and for a session of another type; the bullets are then
    // left unset.
    auto* session = dynamic_cast<play::Session*>(GameManager::Session());
    if (const BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr; shooter != nullptr) {
        Replay::SetBullet(shooter->GetCurrentBulletColor(), shooter->GetNextBulletColor());
    }
}

// Snapshots the shot while the shooter still holds its aim and bullets. `reflexCount` has to be
// stored before `BouceCount` is copied from it below.
void OnShotFired(BubbleShooter& shooter) {
    const int current = shooter.GetCurrentBulletColor();
    const int next = shooter.GetNextBulletColor();
    Moves::SetReady(current, next);
    UserActionManager::reflexCount = shooter.ReflexCount();
    Moves::Angle = shooter.AimAngle();
    const GameData& data = GameManager::GameData();
    Moves::BubbleCount = data.BubblesCount();
    Moves::BulletCount = data.BulletCount;
    Moves::SetTime();
    Moves::GetShootablePosition();
    // Copied now because `isSwitch` can toggle again before the round ends, and `OnRoundCompleted`
    // clears it after a bubble shot.
    Moves::shotSwitch = UserActionManager::isSwitch;
    Moves::BouceCount = UserActionManager::reflexCount;
    Moves::BulletColor = 0;
}

// The old round is ended before the next one starts, and in a replay the next round's commands run
// only if `PlayStartRound` agrees. A booster passes false: it earns no score and leaves `isSwitch`
// alone, so a swap made before it still counts for the next bubble shot.
void OnRoundCompleted(bool bubbleShot) {
    Moves::SetEachRound();
    Replay::EndRound();
    Replay::StartRound();
    if (Replay::isGameReplay && Replay::PlayStartRound()) {
        Replay::StartExcCommand();
    }
    if (bubbleShot) {
        UserActionManager::SetEachRound();
        // The next bullet is a new one: a swap before it is the next shot's.
        UserActionManager::isSwitch = false;
    }
}

} // namespace

void InstallTelemetrySeams() {
#if BUBBLE_DEVELOPER_TOOLS
    UIGameReplayLogic::RegisterLayoutKinds();
#endif
    auto& play = play::PlayServices::Get();
    play.NewUserStartLevel = [](int level, bool isTry) {
        // A fresh start counts as try 1 and each retry adds one, so two retries give 3 and
        // `IsRetryTry` answers true. Set before `StartLevel` so that the call sees the new count.
        Moves::TryCount = isTry ? Moves::TryCount + 1 : 1;
        Moves::moveCount = 0;
        Moves::StartLevel(level);
    };
    play.IsRetryTry = [] { return Moves::TryCount != 1; };
    play.NewUserEachRound = [] { Moves::NewEachRound(); };
    play.ReplayStartLevel = [](int level) { Replay::StartLevel(level); };
    play.ReplayStartRound = [] { Replay::StartRound(); };
    play.IsGameReplay = [] { return Replay::isGameReplay; };
    play.ReplayStartExcCommand = [] { Replay::StartExcCommand(); };
    play.ReplaySetCommand = [](int commandType, int clickType, float x, float y) {
        // Comes before `SetCommand`, since the check relies on this input not being recorded yet.
        BulletsBeforeFirstInput();
        Replay::SetCommand(static_cast<Replay::CommandType>(commandType), static_cast<Replay::ClickType>(clickType), x,
                           y, false);
    };
    play.ReplayTouch = [](float x, float y, bool isTouchEnd) {
        BulletsBeforeFirstInput();
        Replay::SetCommand(Replay::CommandType::InputTouch, Replay::ClickType::Null, x, y, isTouchEnd);
    };
    play.ShotFired = OnShotFired;
    play.RoundCompleted = OnRoundCompleted;
    // A toggle, not a set: two swaps bring the first bullet back, and the shot then counts as
    // unswapped.
    play.BulletSwitched = [] { UserActionManager::isSwitch = !UserActionManager::isSwitch; };
    play.NewUserBulletColor = [](int color) { Moves::BulletColor = color; };
    play.UserFallCount = [](int count) { UserActionManager::fallCount = count; };
    play.NewUserSeatPosition = [](int seat) { Moves::SeatPosition = seat; };
    play.NewUserIsRemove = [](bool removed) { Moves::isRemove = removed; };
    play.NewUserSetIsRemove = [](bool removed) { Moves::isRemove = removed; };
    play.NewUserAddMissCount = [](int count) { Moves::MissCount += count; };
    play.NewUserSetMissCount = [](int count) { Moves::MissCount = count; };
    play.NewUserUseProp = [](int mode, std::vector<int> counts) {
        Moves::UseProp = mode;
        // Every slot is written, so no count from an earlier call survives: for four slots, {2, 1}
        // gives 2, 1, 0, 0. Surplus counts are ignored.
        for (std::size_t i = 0; i < Moves::PropCount.size(); ++i) {
            Moves::PropCount[i] = i < counts.size() ? counts[i] : 0;
        }
    };
    play.NewUserStartRemoveBubble = [] { Moves::StartRemoveBubble(); };
    play.NewUserRemoveBubble = [](int id) { Moves::RemoveBubble(id); };
    play.SetUserActionConnections = [](int orphans, int connections) {
        UserActionManager::orphans = orphans;
        UserActionManager::connections = connections;
    };
    play.SetEachLevel = [] { UserActionManager::SetEachLevel(); };
    play.ReplayEndLevel = [] { Replay::EndLevel(); };

    auto& field = FieldServices::Get();
    field.RemoveBubble = [](int id) { Moves::RemoveBubble(id); };
    // Adds, whereas the play's `UserFallCount` overwrites: after a 0 from there, falls of 3 and 2
    // make 5, which `SetEachRound` later reads.
    field.CountFalls = [](int count) { UserActionManager::fallCount += count; };

    auto& foundation = FoundationServices::Get();
    foundation.ResetUserActions = [] { UserActionManager::ResetData(); };
#if BUBBLE_DEVELOPER_TOOLS
    foundation.OpenReplayUI = [] { Replay::OpenUI(); };
#endif
}

} // namespace game
