/*
 * Plays the kill shot: an entry with effects and a one-time guide, lights while aiming, then a
 * comet that goes from cluster to cluster. Shoot flies the comet to the first cluster, DoSkill
 * starts Boom there, and each BoomRoutine bursts its cluster and either flies on to the next or
 * calls Leave. The cluster list has to be set before Shoot and stay until the last burst, since
 * the steps index into it. Effects are kept in handles, which ResetSkillState destroys and
 * empties.
 */
#include "game/play/boosters/KillController.h"

#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/RowData.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/settings/KillSettingManager.h"
#include "game/foundation/settings/Prefabs.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "runtime/core/Hooks.h"

#include <cmath>
#include <memory>
#include <utility>

namespace game {

namespace {

play::PlayServices& Services() { return play::PlayServices::Get(); }

// Null also when the hub's session is of another type, because of the dynamic_cast.
play::Session* CurrentSession() { return dynamic_cast<play::Session*>(GameManager::Session()); }

// Session, shooter, bullet and object are tested link by link; a break in the chain gives the zero
// vector.
engine::Vector3 BulletPosition() {
    play::Session* session = CurrentSession();
    BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr;
    BulletComponent* bullet = shooter != nullptr ? shooter->TargetBullet() : nullptr;
    return bullet != nullptr && bullet->gameObject() != nullptr ? bullet->gameObject()->position() : engine::Vector3{};
}

/// Where a bubble is drawn: its object, or its cell on the board when it has none.
engine::Vector3 WorldPosition(const BubbleComponent& bubble) {
    if (const engine::SceneObject* object = bubble.gameObject(); object != nullptr) {
        return object->position();
    }
    // The cell position is relative to the board, so the board's own position is added. Without a
    // board the local position is returned as it is.
    engine::Vector3 at = BubbleComponent::GetLocalPosition(bubble.Row(), bubble.Column());
    if (play::Session* session = CurrentSession(); session != nullptr && session->BoardComponent() != nullptr) {
        at = at + session->BoardComponent()->position();
    }
    return at;
}

/// An effect made from a kill-settings template at `at` and shown; nothing for an unset template.
engine::Handle<engine::SceneObject> MakeAt(const PrefabRef& prefab, engine::Vector3 at) {
    if (prefab.empty()) {
        return {};
    }
    engine::SceneObject* object = Prefabs::Instantiate(prefab);
    if (object != nullptr) {
        object->SetPosition(at);
        object->SetActive(true);
    }
    return engine::Handle<engine::SceneObject>(object);
}

void Hide(const engine::Handle<engine::SceneObject>& object) {
    if (engine::SceneObject* shown = object.Get(); shown != nullptr) {
        shown->SetActive(false);
    }
}

// The tweens are killed before the object they move is destroyed. The handle is emptied in either
// case, so a second call finds nothing to do.
void DestroyEffect(engine::Handle<engine::SceneObject>& object) {
    if (engine::SceneObject* made = object.Get(); made != nullptr) {
        engine::Tweens::Kill(made);
        engine::Object::Destroy(made);
    }
    object.Reset();
}

} // namespace

void KillController::EnterSceneWithCallback(std::function<void()> action) {
    // m_locked is set while the entry runs, so it also tells that a routine is pending. That one
    // is stopped first, or its later steps and its action would run beside the new entry.
    if (m_locked) {
        StopCoroutine(m_entry);
    }
    m_entry = StartCoroutine(EntryRoutine(std::move(action)));
}

// With the two waits of 0.2 s and 0.3 s the field is locked at 0 s, the background and the ball
// appear at 0.2 s, and at 0.5 s the field is unlocked and the action or the guide follows.
engine::Routine KillController::EntryRoutine(std::function<void()> action) {
    const std::optional<KillSetting>& settings = KillSettingManager::condition();
    hooks::Call(FieldServices::Get().Lock);
    m_locked = true;
    if (settings.has_value()) {
        UIFXPrefab = MakeAt(settings->UIFXPrefab, {});
    }
    co_yield engine::WaitForSeconds{EntryFirstSeconds};
    if (settings.has_value()) {
        BGFXPrefab = MakeAt(settings->BGFXPrefab, {});
        QiuFX_Loop = MakeAt(settings->QiuFXLoopPrefab, BulletPosition());
    }
    co_yield engine::WaitForSeconds{EntrySecondSeconds};
    // Cleared before the hook and the action run, so a ResetSkillState called from either does not
    // unlock a second time.
    m_locked = false;
    hooks::Call(FieldServices::Get().UnLock);
    if (engine::PlayerPrefs::HasKey(GuidePreference)) {
        if (action) {
            action();
        }
        co_return;
    }
    // Stored before the guide is shown: later entries find the key and run the action directly,
    // whether or not this guide was ever closed.
    engine::PlayerPrefs::SetInt(GuidePreference, 1);
    ShowGuide(std::move(action));
}

// One closure closes the window and then runs the action. It is moved into the dialog hook when
// that is bound, and otherwise into a delay of GuideSeconds, so one of the two owns it.
void KillController::ShowGuide(std::function<void()> action) {
    auto close = [action = std::move(action)] {
        hooks::Call(FoundationServices::Get().CloseWindow, GuideWindow);
        if (action) {
            action();
        }
    };
    play::PlayServices& services = Services();
    if (services.OpenGuideDialog) {
        hooks::Call(services.OpenGuideDialog, std::string(GuideWindow), Language::FLURRYZONE_GUIDE,
                    std::string(GuidePicture), std::function<void()>(std::move(close)));
        return;
    }
    // Without the window the stand-in waits as the window does before its action.
    Components::Handler::Delay(GuideSeconds, std::move(close));
}

void KillController::StartPoint() {
    if (isStartPoint) {
        return;
    }
    // Set before the settings are looked at, so a call without settings also uses up the one turn
    // until ResetSkillState clears the flag.
    isStartPoint = true;
    const std::optional<KillSetting>& settings = KillSettingManager::condition();
    if (!settings.has_value()) {
        return;
    }
    QiuFX_Line = MakeAt(settings->QiuFXLinePrefab, BulletPosition());
    Lights.clear();
    const BubbleTable* current = FieldContext::CurrentTable();
    if (current == nullptr) {
        if (play::Session* session = CurrentSession(); session != nullptr) {
            current = &session->DataSet();
        }
    }
    // With neither a current table nor a session the aiming line is already made, but there are no
    // lights.
    if (current == nullptr) {
        return;
    }
    const BubbleTable& table = *current;
    for (int row = 0; row < table.Count(); ++row) {
        for (int column = 0; column < RowData::Count; ++column) {
            BubbleComponent* bubble = table.LiveBubble(CellExtension::RowId(row, column));
            if (bubble == nullptr || !BubbleColorExtension::SimpleColorBubble(bubble->ColorType)) {
                continue;
            }
            // Keyed by the bubble's ID: BoomRoutine finds the light again by the ids in the
            // cluster's list.
            Lights[bubble->ID] = MakeAt(settings->QiuFXLightPrefab, WorldPosition(*bubble));
        }
    }
}

// SetSpeedBased turns the number given as duration into units per second, so 6 units at speed 12
// take 0.5 s. Without a comet or a positive speed `done` runs at once, which keeps the round of
// clusters going.
void KillController::FlyTrail(engine::Vector3 to, float atSpeed, std::function<void()> done) {
    engine::SceneObject* comet = QiuFX_Trail.Get();
    if (comet == nullptr || atSpeed <= 0) {
        if (done) {
            done();
        }
        return;
    }
    engine::Tweens::PathTo(comet, {comet->position(), to}, atSpeed, engine::PathType::Linear, 10)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .OnComplete(std::move(done));
}

void KillController::Shoot(std::vector<engine::Vector3> /*points*/, float flightSpeed, std::function<void()> callback) {
    // Kept for the later flights: BoomRoutine uses it between clusters and Leave for the way out.
    speed = flightSpeed;
    const engine::Vector3 p = BulletPosition();
    const std::optional<KillSetting>& settings = KillSettingManager::condition();
    if (settings.has_value()) {
        QiuFX_Trail = MakeAt(settings->QiuFXTrailPrefab, p);
    }
    // The three effects are only hidden here; their handles stay filled so that ResetSkillState
    // can destroy them.
    Hide(QiuFX_Loop);
    Hide(BGFXPrefab);
    Hide(QiuFX_Line);
    if (bubbleIds.empty()) {
        // Nothing to visit: no comet, the shot goes on at once.
        if (callback) {
            callback();
        }
        return;
    }
    const engine::Vector3 target = bubbleIds.front().position;
    if (settings.has_value()) {
        CommonSend1 = MakeAt(settings->CommonSend1Prefab, p);
        if (engine::SceneObject* send = CommonSend1.Get(); send != nullptr) {
            // The effect is turned from straight up toward the first cluster; a cluster exactly
            // above the bullet gives 0 degrees.
            send->SetRotationZ(engine::Vector2::SignedAngle({0, 1}, {target.x - p.x, target.y - p.y}));
        }
        CommonSend2 = MakeAt(settings->CommonSend2Prefab, p - engine::Vector3{0, 1, 0});
    }
    // The callback runs on arrival, so a DoSkill started from it finds the comet at cluster 0
    // already.
    FlyTrail(target, speed, std::move(callback));
}

void KillController::DoSkill(play::Session* session, int /*id*/, AsyncSemaphorePtr semaphore) {
    hooks::Call(Services().NewUserIsRemove, true);
    // The count starts at 0 and BoomRoutine adds each cluster's size: clusters of 3 and 5 report
    // 0, then 3 more, then 5 more.
    hooks::Call(Services().NewUserSetMissCount, 0);
    Booms.clear();
    // Without clusters Leave is not reached, so its two closing steps, clearing the flag and
    // notifying, are done here.
    if (bubbleIds.empty()) {
        hooks::Call(Services().NewUserIsRemove, false);
        if (semaphore != nullptr && !semaphore->IsCompleted()) {
            semaphore->Notify();
        }
        return;
    }
    Boom(0, engine::Handle<play::Session>(session), std::move(semaphore));
}

void KillController::Boom(std::size_t index, engine::Handle<play::Session> session, AsyncSemaphorePtr semaphore) {
    StartCoroutine(BoomRoutine(index, std::move(session), std::move(semaphore)));
}

// Handles one cluster: effect, wait, burst, wait, then onward. With three clusters index 0 flies
// to 1 and 1 to 2; index 2 finds next equal to 3 and calls Leave.
engine::Routine KillController::BoomRoutine(std::size_t index, engine::Handle<play::Session> held,
                                            AsyncSemaphorePtr semaphore) {
    // Copied, because the routine still uses the ids after a wait, when the list may have been
    // replaced.
    const ShootKillBubbleCount data = bubbleIds.at(index);
    const std::optional<KillSetting>& settings = KillSettingManager::condition();
    if (settings.has_value()) {
        Booms.push_back(MakeAt(settings->QiuFXBoomPrefab, data.position));
    }
    const std::size_t next = index + 1;
    PlaySound(SoundId::BmobSkillExplose);
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Heavy);
    co_yield engine::WaitForSeconds{BoomSeconds};
    hooks::Call(Services().NewUserAddMissCount, static_cast<int>(data.ids.size()));
    // The session may have gone during the wait. The burst is then skipped, but the comet still
    // makes its round so that the semaphore is reached.
    if (play::Session* session = held.Get(); session != nullptr && !session->IsDestroying()) {
        for (int id : data.ids) {
            // A cell emptied meanwhile is passed over.
            if (BubbleComponent* bubble = session->DataSet().LiveBubble(id); bubble != nullptr) {
                bubble->SkillKill();
                hooks::Call(Services().NewUserRemoveBubble, id);
            }
            // Outside the test above, so the light goes out even when its bubble was already gone.
            if (auto light = Lights.find(id); light != Lights.end()) {
                Hide(light->second);
            }
        }
    }
    co_yield engine::WaitForSeconds{BoomSeconds};
    if (next < bubbleIds.size()) {
        // The controller may be destroyed while the comet flies. The handle then reads as null and
        // the semaphore is completed here, since no further Boom will do it.
        engine::Handle<KillController> self(this);
        FlyTrail(bubbleIds[next].position, speed, [self, next, held, semaphore] {
            if (KillController* owner = self.Get(); owner != nullptr) {
                owner->Boom(next, held, semaphore);
            } else if (semaphore != nullptr && !semaphore->IsCompleted()) {
                semaphore->Notify();
            }
        });
        co_return;
    }
    Leave(std::move(semaphore));
}

void KillController::Leave(AsyncSemaphorePtr semaphore) {
    // Completion and a kill both end the flight; only the first finishes the shot.
    auto finished = std::make_shared<bool>(false);
    // The flag is shared through a pointer because OnComplete and OnKill each hold their own copy
    // of this closure; a bool captured by value would let both run to the end.
    auto finish = [semaphore, finished] {
        if (std::exchange(*finished, true)) {
            return;
        }
        hooks::Call(Services().NewUserIsRemove, false);
        if (semaphore != nullptr && !semaphore->IsCompleted()) {
            semaphore->Notify();
        }
    };
    engine::SceneObject* comet = QiuFX_Trail.Get();
    if (comet == nullptr || speed <= 0) {
        finish();
        return;
    }
    const engine::Vector3 q = comet->position();
    // The comet leaves across the field: from x = 3 it aims at the left edge, from x = 0 or less
    // at the right one, at height 2 in both cases.
    const engine::Vector3 aim{q.x > 0 ? BubbleScreen::PlaygroundLeft() : BubbleScreen::PlaygroundRight(), 2, 0};
    engine::Vector3 d = aim - q;
    const float length = d.magnitude();
    // A comet already at the aim has no direction; the zero vector avoids a division by zero.
    d = length > 0 ? d * (1 / length) : engine::Vector3{};
    engine::Handle<engine::SceneObject> moved(comet);
    // The path is 1.5 playground widths long, however near the aim is, and runs at 0.7 of the
    // shot's speed: 7 units per second for a speed of 10.
    engine::Tweens::PathTo(comet, {q, q + d * (BubbleScreen::PlaygroundWidth() * 1.5f)}, speed * 0.7f,
                           engine::PathType::Linear, 10)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .OnUpdate([moved] {
            if (engine::SceneObject* grown = moved.Get(); grown != nullptr) {
                // Multiplied by the frame time, so the growth does not depend on the frame rate: a
                // comet at scale 1 is near 5.5 after 0.5 s.
                const float scale = grown->localScale.x + LeaveGrowth * engine::Time::deltaTime();
                grown->localScale = {scale, scale, 1};
            }
        })
        .OnComplete(finish)
        .OnKill(finish);
}

void KillController::ResetSkillState() {
    isStartPoint = false;
    // A stopped entry does not reach its own UnLock, so that is made up for here. Stopping it
    // first also keeps it from making new effects after the old ones are destroyed.
    if (m_locked) {
        StopCoroutine(m_entry);
        m_locked = false;
        hooks::Call(FieldServices::Get().UnLock);
    }
    // Killing the trail's tween during the way out also runs the finish closure of Leave, which
    // ends the shot.
    for (engine::Handle<engine::SceneObject>* made :
         {&BGFXPrefab, &UIFXPrefab, &QiuFX_Loop, &QiuFX_Line, &QiuFX_Trail, &CommonSend1, &CommonSend2}) {
        DestroyEffect(*made);
    }
    for (auto& [id, light] : Lights) {
        DestroyEffect(light);
    }
    Lights.clear();
    for (engine::Handle<engine::SceneObject>& boom : Booms) {
        DestroyEffect(boom);
    }
    Booms.clear();
}

} // namespace game
