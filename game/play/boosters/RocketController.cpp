/*
 * Flies the armed rocket in a straight line and bursts the preselected bubbles as its height
 * passes them. The selection has to be set before the flight starts, because the flight's update
 * walks those slots and empties each one it has dealt with. Emptied slots in turn tell the update
 * when the rocket may stop early outside the view. Full-length completion and an early stop both
 * lead to one stored callback, which is cleared as it is taken. Explosions left along the way come
 * from a pool filled by the prop's configured prefab.
 */
#include "game/play/boosters/RocketController.h"

#include "engine/tween/Tweens.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/foundation/common/Recycles.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/settings/ElementSettings.h"
#include "game/foundation/settings/Prefabs.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "runtime/core/Hooks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

void RocketController::OnObjectsMade(const PropConfig& config) {
    // The prefab reference is copied into the lambda, so the pool can create explosions after
    // `config` is gone.
    PrefabRef explosion = config.Explosion();
    SceneObjectTemplate make = [explosion] { return Prefabs::Instantiate(explosion); };
    _boomRecycler = Recycles::NewSceneObjectRecycler(std::move(make), MaxIdleExplosions, gameObject(), gameObject());
}

// The lock is held across all three waits, 0.3 + 0.2 + 0.2 = 0.7 seconds, and `action` runs before
// it is released.
engine::Routine RocketController::EntryRoutine(std::function<void()> action) {
    TakeLock();
    ShowAt(_entryAnimation1.Get(), ButtonPosition(LevelProps::Rocket));
    co_yield engine::WaitForSeconds{EntryButtonSeconds};
    ShowAt(_entryAnimation2.Get(), BulletPosition());
    co_yield engine::WaitForSeconds{EntryBulletSeconds};
    Hide(_entryAnimation1.Get());
    co_yield engine::WaitForSeconds{EntryReadySeconds};
    const engine::Vector3 at = BulletPosition();
    ShowAt(_entryReady.Get(), at);
    if (engine::SceneObject* loop = _entryLoop.Get(); loop != nullptr) {
        loop->SetPosition(at);
    }
    AttachLoopToShooter();
    ShowAt(_entryLoop.Get(), at);
    CheckSoundEnable();
    if (action) {
        action();
    }
    ReleaseLock();
}

void RocketController::SetResults(const std::vector<BubbleComponent*>& shooterSkillEffects) {
    // Replaces any earlier selection. The pointers become handles because a bubble may disappear
    // before the rocket reaches it.
    _bubbleComponents.assign(shooterSkillEffects.begin(), shooterSkillEffects.end());
}

void RocketController::Shoot(std::vector<engine::Vector3> points, float speed, std::function<void()> callback) {
    if (engine::SceneObject* trail = _trailObject1.Get(); trail != nullptr) {
        trail->SetActive(true);
    }
    if (engine::SceneObject* trail = _trailObject2.Get(); trail != nullptr) {
        trail->SetActive(true);
    }
    engine::SceneObject* loop = _entryLoop.Get();
    LoopTransaction* transaction = FieldContext::CurrentTransaction();
    if (points.size() < 2 || loop == nullptr || transaction == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    m_transaction = transaction;
    // The first two points give only a direction; their distance does not limit the flight. From
    // (0,0) towards (3,4) the length is 5, the direction (0.6,0.8) and the end (12,16). Coinciding
    // points would divide by zero, so they fall back to straight up.
    const engine::Vector3 delta = points[1] - points[0];
    const float length = delta.magnitude();
    const engine::Vector3 direction = length > 0 ? delta * (1 / length) : engine::Vector3{0, 1, 0};
    loop->SetPosition(points[0]);
    play::Session* session = CurrentSession();
    m_camera = session != nullptr ? session->MainCamera() : nullptr;
    m_lastExplosionY = -1;
    hooks::Call(Services().NewUserIsRemove, true);
    m_callback = std::move(callback);
    engine::Handle<RocketController> self(this);
    // Completion and a kill both end the flight; only the first calls back.
    auto end = [self] {
        if (RocketController* rocket = self.Get(); rocket != nullptr) {
            // The member is emptied before the call, so a second end event finds nothing to run.
            if (auto callback = std::exchange(rocket->m_callback, nullptr); callback) {
                callback();
            }
        }
    };
    m_flight = engine::Tweens::MoveTo(loop, points[0] + direction * FlightLength, speed)
                   .SetSpeedBased()
                   .SetEase(engine::Ease::Linear)
                   .OnUpdate([self] {
                       if (RocketController* rocket = self.Get(); rocket != nullptr) {
                           rocket->Step();
                       }
                   })
                   .OnComplete(end)
                   .OnKill(end);
}

void RocketController::Step() {
    engine::SceneObject* loop = _entryLoop.Get();
    if (loop == nullptr) {
        return;
    }
    const engine::Vector3 p = loop->position();
    // Starts afresh on each update and compares only with the previous burst: rows 5, 5, 4 in one
    // pass give two haptics, not three.
    int lastHapticRow = -1;
    for (engine::Handle<BubbleComponent>& slot : _bubbleComponents) {
        BubbleComponent* bubble = slot.Get();
        if (bubble == nullptr || bubble->IsDestroyed() || bubble->gameObject() == nullptr ||
            bubble->gameObject()->position().y > p.y) {
            continue;
        }
        // Emptied before the checks below, so a bubble that cannot explode is also used up and
        // does not keep the rocket flying.
        slot.Reset(); // each bubble bursts once
        // A loop that ended meanwhile (the play was left) takes no more bursts.
        if (!bubble->Explosable() || m_transaction == nullptr || FieldContext::CurrentTransaction() != m_transaction) {
            continue;
        }
        m_transaction->CommitBoom(bubble, 0, Eliminate::PropRocket);
        hooks::Call(Services().NewUserAddMissCount, 1);
        if (bubble->Row() != lastHapticRow) {
            VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
            lastHapticRow = bubble->Row();
        }
    }
    // The selection's box is wider than the rocket: near a side the rocket leaves the view below
    // bubbles its box met, and those still burst as its height reaches them.
    if (const engine::Camera* camera = m_camera.Get();
        camera != nullptr && OutsideView(camera->WorldToViewportPoint(p)) && !SelectionLeft()) {
        Stop();
        return;
    }
    // Measured from the last explosion's actual height: after one at 4.0, a rocket at 5.9 leaves
    // none, one at 6.1 does, and the next is due from 8.1. A long frame still leaves just one.
    if (std::fabs(p.y - m_lastExplosionY) < ExplosionStep) {
        return;
    }
    m_lastExplosionY = p.y;
    if (_boomRecycler == nullptr) {
        return;
    }
    engine::Handle<engine::SceneObject> boom = _boomRecycler->Retrieve();
    if (engine::SceneObject* object = boom.Get(); object != nullptr) {
        object->SetPosition(p);
        object->SetActive(true);
        engine::Handle<RocketController> self(this);
        // The handles are passed as parameters, not captured: a coroutine keeps its parameters in
        // its own frame, while the lambda's captures would be gone after the first suspension.
        StartCoroutine(
            [](engine::Handle<RocketController> owner, engine::Handle<engine::SceneObject> shown) -> engine::Routine {
                co_yield engine::WaitForSeconds{PooledExplosionSeconds};
                if (RocketController* rocket = owner.Get(); rocket != nullptr && rocket->_boomRecycler != nullptr) {
                    rocket->_boomRecycler->Recycle(shown);
                }
            }(self, boom));
    }
}

bool RocketController::SelectionLeft() const {
    // Destroyed bubbles whose slots were never emptied do not count, otherwise they would hold off
    // the early stop.
    return std::any_of(_bubbleComponents.begin(), _bubbleComponents.end(),
                       [](const engine::Handle<BubbleComponent>& slot) {
                           const BubbleComponent* bubble = slot.Get();
                           return bubble != nullptr && !bubble->IsDestroyed() && bubble->gameObject() != nullptr;
                       });
}

void RocketController::Stop() {
    // Killing calls back; the rocket is hidden where it stopped.
    m_flight.Kill();
    Hide(_entryLoop.Get());
}

} // namespace game
