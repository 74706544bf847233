/*
 * Ends a level and leads to what comes next: another try, the next level or the map.
 * CheckGameStateAsync waits for a flying star to land, then SwitchGameState starts the victory or
 * the defeat according to the manager's state. The Victory coroutine scores what is left on the
 * board, lets the remaining bullets be shot, saves, and only then asks for the victory window.
 * Retry and NextLevel both cover the screen before they load a level. Code that waits here must
 * allow for the play changing meanwhile.
 */
#include "engine/core/Console.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/field/FieldServices.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/motion/BubbleFallingAnimator.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/startup/Scenes.h"
#include "game/play/PlayServices.h"
#include "game/play/difficulty/AbilityEvaluation1Point0Manager.h"
#include "game/play/difficulty/DynamicDifficultyManager.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BattleReviveComponent.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/LevelEndController.h"
#include "game/play/shooter/PlayPools.h"
#include "runtime/archives/ArchiveErrors.h"
#include "runtime/async/CoroutineAwaiter.h"
#include "runtime/core/Hooks.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace game::play {

namespace {

/// The last normal level index; coin levels come after it.
constexpr int LastNormalLevel = 999999;

int CurrentLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->CurrentLevel : 0;
}

// Coin levels start at index 1000000; without a role the level is 0, a normal one.
bool IsCoinLevel() { return CurrentLevel() > LastNormalLevel; }

// Null for an empty handle and for a behaviour of another type, so callers need a single test.
LevelEndController* EndController(const engine::Handle<engine::Behaviour>& handle) {
    return dynamic_cast<LevelEndController*>(handle.Get());
}

void Post(int id) { EventBus::Instance().PostEvent<>(id); }

} // namespace

// Deciding the end.

void Session::CheckGameState() { engine::Forget(CheckGameStateAsync()); }

engine::Task<void> Session::CheckGameStateAsync() {
    if (!_gameData->CheckGameState()) {
        co_return;
    }
    if (playStarTime > 0) {
        // Leaves the rest of the star's flight: 1.5 s begun 0.6 s ago leave 0.9 s to wait, and a
        // result of zero or less means that it has landed.
        playStarTime -= engine::Time::time() - playStarStartTime;
        if (playStarTime > 0) {
            // No window may open before the star has landed.
            const engine::Handle<Session> self(this);
            // Remembered because a new play can begin during the wait; the old play's end must not
            // be shown over it.
            const int play = _gameData->SessionId;
            hooks::Call(FieldServices::Get().Lock);
            co_await runtime::CoroutineExtensions::GetAwaiter(engine::WaitForSeconds{playStarTime});
            // The lock is released even when the play went away meanwhile, or nothing could open again.
            hooks::Call(FieldServices::Get().UnLock);
            if (self.Get() == nullptr || GameManager::GameData().SessionId != play) {
                co_return;
            }
        }
    }
    Post(Events::ID_GAME_OVER);
    SwitchGameState();
}

// A state other than VICTORY or DEFEAT starts nothing.
void Session::SwitchGameState() {
    const GameManager* manager = GameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    if (manager->State == GameState::VICTORY) {
        Post(Events::ID_HIDE_BULLET_ADS);
        OnVictory();
    } else if (manager->State == GameState::DEFEAT) {
        Post(Events::ID_HIDE_BULLET_ADS);
        OnDefeat();
    }
}

// Victory.

void Session::OnVictory() {
    // The skip panel is of use only while bullets remain to be shot; Victory hides it again after
    // the shooting.
    if (_gameData->BulletCount > 0) {
        EventBus::Instance().PostEvent<bool>(Events::ID_UI_SKIP_PANEL, true);
    }
    StartCoroutine(Victory());
}

void Session::ResetShooterRotation() {
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->gameObject()->SetRotationZ(0);
    }
}

engine::Routine Session::Victory() {
    PlayServices& services = PlayServices::Get();
    // The coroutine ends before any score or save if the play it was started for is no longer the
    // current one.
    if (const GameManager* manager = GameManager::Instance();
        manager == nullptr || !manager->CurrentSessionUnChanged()) {
        co_return;
    }
    PlaySound(SoundId::SuccessFulCustoms);
    if (SessionType != LevelMode::BEAT_BOSS) {
        EventBus::Instance().PostEvent<std::string>(
            Events::ID_PLAYGROUND_TASK, _gameData->LevelMode != LevelMode::BUBBLE_EMIT ? Language::VICTORY_TREASURE()
                                                                                       : Language::VICTORY_BUBBLES());
    }
    BubbleFallingAnimator::ResetOnFallingOnceTime();
    co_yield engine::WaitForSeconds{1};

    // The bubbles left are worth the bomb gauge's count plus one each; they fall without scoring again.
    // The last shot's drops still in the air are scored now, as their landing would: landing after
    // the victory has taken its score, they would show the player more than the level keeps.
    ResetShooterRotation();
    const int landing = BubbleFallingAnimator::ScoringBubblesInFlight();
    if (landing > 0) {
        _victoryAddScore = true;
        _gameData->Scores += landing * GameManager::FallingScore;
        Post(Events::ID_SCORE_CHANGED);
    }
    if (_dataSet.Count() > 0) {
        _victoryAddScore = true;
        // A gauge at 7 makes each bubble left worth 8 times BubbleScore, so ten of them add 80
        // times that. Adding one first keeps an empty gauge from making them worth nothing.
        const int multiple = ++_fallingCount;
        std::vector<BubbleComponent*> left;
        for (int row = 0; row < _dataSet.Count(); ++row) {
            for (int column = 0; column < RowData::Count; ++column) {
                if (BubbleComponent* bubble = _dataSet.GetBubble(row, column); bubble != nullptr) {
                    _gameData->Scores += multiple * GameManager::BubbleScore;
                    left.push_back(bubble);
                }
            }
        }
        BubbleFallingAnimator::DropBubbleGroup(this, &left, false, false);
        hooks::Call(services.SetTopUIStarState, PlayServices::StarStateNotFly);
        Post(Events::ID_SCORE_CHANGED);
    }
    PlaySound(SoundId::VictoryTextreMinder);
    ResetShooterRotation();
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->ClearBullet();
    }
    if (LevelEndController* controller = EndController(levelEndController); controller != nullptr) {
        // Waits for the shooting to end; the board is cleared only afterwards.
        co_yield controller->ShootRemainingBullets(Shooter());
    }

    EventBus::Instance().PostEvent<bool>(Events::ID_UI_SKIP_PANEL, false);
    _dataSet.ClearAll();
    // Saved after the additions above, so the stored score has the landing drops and the leftover
    // bubbles in it.
    SaveVictory();

    const RoleComponent* role = GameManager::Role();
    const int level = CurrentLevel();
    const int topest = role != nullptr ? role->TopestLevel() : level;
    hooks::Call(services.SetEachLevel);
    if (services.TriggerVictory) {
        hooks::Call(services.TriggerVictory);
    } else {
        Post(Events::ID_UI_VICTOTY); // no interstitial service: the victory window opens at once
    }
    if (IsCoinLevel()) {
        // Level 1000004 is reported as challenge 5.
        hooks::Call(services.SendDailyChallengeSuccessPv, level - LastNormalLevel, _gameData->Stars,
                    _gameData->UsedBullet);
    }
    // A running time of 62.5 s is sent as 62 and one of 63.5 s as 64; without a manager it is 0.
    const GameManager* manager = GameManager::Instance();
    // nearbyint in the default rounding mode: halves go to the even neighbour.
    const int duration = static_cast<int>(std::nearbyint(manager != nullptr ? manager->RunningTime : 0.0f));
    // Level indexes count from 0, hence the + 1. The last argument is true for a level below the
    // role's topmost one.
    Analytics::Get().OnVictoryEvent(level + 1, _gameData->Stars, _gameData->Scores, duration, _gameData->UsedBullet,
                                    _gameData->CostProps, level < topest);
    hooks::Call(services.ReplayEndLevel);
    HideWallSprite();
}

void Session::SaveVictory() {
    PlayServices& services = PlayServices::Get();
    RoleComponent* role = GameManager::Role();
    // A failed save is logged and goes no further, so Victory still opens its window.
    try {
        const int level = CurrentLevel();
        if (IsCoinLevel()) {
            hooks::Call(services.CompleteDailyChallenge);
        } else {
            LevelResources::SaveLevelInfo(level, _gameData->AdvanceCalculateStars(), _gameData->Scores);
            const int index = LevelHardManager::GetLevelIndex(level, LevelResources::LevelCount());
            AbilityEvaluation1Point0Manager::SaveData(index, role != nullptr ? role->ConsumeBullets : 0);
            // Winning a lower level again does not count as progress; winning index 41 while it is
            // the topmost reports 42.
            if (role != nullptr && level == role->TopestLevel()) {
                Analytics::Get().ToppestLevelChanged(role->TopestLevel() + 1);
            }
        }
        // Advances for coin levels as well as normal ones, but not when the saving above has
        // thrown.
        if (role != nullptr) {
            role->SetLevelRanklid(role->LevelRanklid() + 1);
        }
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("[Session.Victory]: saving the level failed: ") + error.what());
    } catch (...) {
        engine::Console::LogError("[Session.Victory]: saving the level failed");
    }
}

void Session::OnReceiveSkipEvent() {
    // Victory waits on this same controller in ShootRemainingBullets. The skip is reported even
    // when there is no controller.
    if (LevelEndController* controller = EndController(levelEndController); controller != nullptr) {
        controller->SkipShootingBullets();
    }
    Analytics::Get().SkipVictory(std::to_string(CurrentLevel() + 1));
}

// Defeat and revive.

void Session::OnDefeat() {
    PlaySound(SoundId::Defeat);
    StartCoroutine(Defeat());
    // Runs as soon as Defeat has been started, not after its pause of one second.
    BackupManager::BackupCoreData();
}

engine::Routine Session::Defeat() {
    // A boss level goes to the defeat window without the message and the pause.
    if (SessionType != LevelMode::BEAT_BOSS) {
        EventBus::Instance().PostEvent<std::string>(Events::ID_PLAYGROUND_TASK, Language::OUT_BUBBLES());
        co_yield engine::WaitForSeconds{1};
    }
    Post(Events::ID_SHOW_DEFEAT);
    if (DynamicDifficultyManager& difficulty = DynamicDifficultyManager::Instance(); difficulty.IsActive) {
        difficulty.OnFailed(CurrentLevel());
    }
}

void Session::Recovery(int count) {
    isRevice = true;
    hooks::Call(PlayServices::Get().ShowBanner, std::string("Recovery"));
    _gameData->PlayOnCount += 1;
    // The effect may end after the shooter is gone, so the bullets are given through a handle and
    // dropped if it is empty.
    const engine::Handle<BubbleShooter> gun(Shooter());
    auto giveBack = [gun](int bullets) {
        if (BubbleShooter* shooter = gun.Get(); shooter != nullptr) {
            shooter->RecoveryBullet(bullets);
        }
    };
    PlayPools* pools = hooks::Call(play::PlayServices::Get().ObjectPools);
    BattleReviveComponent* effect =
        pools != nullptr && pools->RetrieveBattleRevive ? pools->RetrieveBattleRevive() : nullptr;
    if (effect == nullptr) {
        giveBack(count); // no effect to show: the revive still gives its bullets
        return;
    }
    engine::Forget(effect->PlayBulletBattleRevive(giveBack, count));
}

// Playing again.

void Session::Retry() {
    PlayServices& services = PlayServices::Get();
    // The kill also ends a scroll of the board and completes its signal, so a cascade waiting in
    // LoopChecking is released.
    engine::Tweens::KillAll();
    hooks::Call(services.ShowBanner, std::string("Retry"));
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->ResetShooterBullet();
        shooter->HideBubbleGun(true);
    }
    EventBus::Instance().PostEvent<bool>(Events::ID_TOGGLE_BOTTOM_UI, true);
    hooks::Call(services.CancelStarAnimation);
    BubbleFallingAnimator::RecycleTrail();
    RoleComponent* role = GameManager::Role();
    if (role != nullptr) {
        role->CurrentLevelRankLib = role->LevelRanklid();
    }
    // A boss level cannot be retried: the call throws here, after the tweens and the shooter have
    // been reset.
    if (SessionType == LevelMode::BEAT_BOSS) {
        throw runtime::NotSupportedError("Boss level not supported now.");
    }
    const int level = CurrentLevel();
    Analytics::Get().SendGameNewStartEvent("retry", level + 1);
    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        // IDLE matches neither branch of SwitchGameState, so the finished play cannot start its
        // end again.
        manager->SetGameState(GameState::IDLE);
    }
    StartCoroutine(RetryCoroutine(level));
}

engine::Routine Session::CoverScreen() {
    if (engine::SceneObject* cover = coverImage.Get(); cover != nullptr) {
        cover->SetActive(true);
        if (auto* group = cover->GetComponent<engine::CanvasGroup>(); group != nullptr) {
            engine::Tweens::FadeTo(group, 1, 1);
        }
    }
    // Lasts as long as the fade, and is waited out even when there is no cover to show.
    co_yield engine::WaitForSeconds{1};
}

engine::Routine Session::RetryCoroutine(int level) {
    co_yield CoverScreen();
    // Loaded once the cover's wait is over, so the change of board is hidden. NextCoroutine passes
    // false here.
    LoadLevel(level, true);
    _gameData->Retry = true; // after the load's reset, so the new play sees it
}

// With isNext false the same level is started again and the catalogue's end is not checked.
void Session::NextLevel(bool isNext) {
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return;
    }
    if (isNext) {
        // With 100 levels, index 99 is the last.
        if (role->CurrentLevel >= LevelResources::LevelCount() - 1) {
            HomeBack(); // the last level of the catalogue: back to the map
            return;
        }
        role->CurrentLevel += 1;
    }
    role->CurrentLevelRankLib = role->LevelRanklid();
    const int level = role->CurrentLevel;
    Analytics::Get().SendGameNewStartEvent("retry", level + 1);
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->HideBubbleGun(false);
    }
    StartCoroutine(NextCoroutine(level));
}

engine::Routine Session::NextCoroutine(int level) {
    co_yield CoverScreen();
    LoadLevel(level, false);
}

// Back to the level map.

void Session::HomeBack() {
    PlayServices& services = PlayServices::Get();
    hooks::Call(services.ClearWeekSignIgnoreOnce);
    if (services.OpenLoadUI) {
        // HomeBacked uses nothing of the session, so it does not depend on the session still being
        // there when the load screen calls it.
        hooks::Call(services.OpenLoadUI, &Session::HomeBacked);
    } else {
        HomeBacked();
    }
}

void Session::HomeBacked() {
    ScenesExtension::OpenScene(
        Scenes::Level_B, [] { hooks::Call(PlayServices::Get().ChangeBgMusic, false); }, true);
}

} // namespace game::play
