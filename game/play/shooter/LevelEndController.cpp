/*
 * Books the leftover bullets into GameData batch by batch while pooled trails fly from the gun to
 * a counter. Points are added before a batch's trails start; the score event follows when a trail
 * lands, so listeners are told late but the total is already right. A skip books the rest in one
 * step and shortens the ending. Awake must have built both recyclers before a trail is shown.
 */
#include "game/play/shooter/LevelEndController.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/FieldRandom.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletFactory.h"

#include <algorithm>

namespace game {

using Components::Handler;

void LevelEndController::Awake() {
    // Captures the address of the template member, not its value, so a template assigned after
    // Awake is still used; an empty one yields a null handle.
    auto make = [](const Template* source) {
        return [source]() -> engine::Handle<engine::SceneObject> {
            return engine::Handle<engine::SceneObject>((source != nullptr && *source) ? (*source)() : nullptr);
        };
    };
    _bulletTrailRecycler = std::make_unique<ReferenceSceneObjectRecycler>(MaxIdle, make(&bulletTrail), nullptr, nullptr,
                                                                          gameObject(), nullptr);
    _bulletHitRecycler = std::make_unique<ReferenceSceneObjectRecycler>(MaxIdle, make(&bulletHit), nullptr, nullptr,
                                                                        gameObject(), nullptr);
}

void LevelEndController::ScoreChanged() { EventBus::Instance().PostEvent(Events::ID_SCORE_CHANGED); }

void LevelEndController::SkipRest(BubbleShooter* shooter) {
    GameData& data = GameManager::GameData();
    // The clamp keeps a negative count from taking points away; 7 bullets left add 3500.
    data.Scores += std::max(data.BulletCount, 0) * ScorePerBullet;
    data.BulletCount = 0;
    if (shooter != nullptr) {
        shooter->SetBulletCount(0);
    }
    ScoreChanged();
}

engine::Routine LevelEndController::ShootRemainingBullets(BubbleShooter* shooter) {
    // The shooter may be destroyed during a wait, so it is resolved again through this handle
    // after each one; start and end are fixed up front.
    engine::Handle<BubbleShooter> gun(shooter);
    float allTime = 0;
    const engine::Vector3 start = shooter != nullptr ? shooter->TargetPosition() : engine::Vector3{};
    engine::SceneObject* anchor = (isCoinLevel && isCoinLevel()) ? coinAnchor.Get() : scoreAnchor.Get();
    const engine::Vector3 end = anchor != nullptr ? anchor->position() : engine::Vector3{};
    GameData& data = GameManager::GameData();
    while (data.BulletCount > 0) {
        if (SkipShootingAction) {
            SkipRest(gun.Get());
            break;
        }
        // Capping by the count makes the loop end at exactly 0: with 2 left and a draw of 3, n is
        // 2 and 1000 points are added.
        const int n = std::min(FieldRandom::Range(1, 4), data.BulletCount);
        data.Scores += n * ScorePerBullet;
        data.BulletCount -= n;
        allTime += StepSeconds;
        for (int i = 0; i < n; ++i) {
            ShowTrail(start, end);
        }
        co_yield engine::WaitForSeconds{StepSeconds};
        if (BubbleShooter* live = gun.Get(); live != nullptr) {
            live->SetBulletCount(data.BulletCount);
        }
    }
    if (BubbleShooter* live = gun.Get(); live != nullptr) {
        live->HideBubbleGun(true);
    }
    // Read once here, so a skip arriving during the waits below no longer changes the ending.
    const bool skipped = SkipShootingAction;
    // Pads a short show to one second: 4 batches take 0.2 s, so 0.8 s is waited.
    if (!skipped && allTime < 1) {
        co_yield engine::WaitForSeconds{1 - allTime};
    }
    if (engine::SceneObject* power = firePower.Get(); power != nullptr) {
        power->SetActive(true);
    }
    engine::Handle<engine::SceneObject> power(firePower.Get());
    auto hide = [power] {
        if (power.Get() != nullptr) {
            power->SetActive(false);
        }
    };
    if (skipped) {
        // The routine ends at once on a skip, while the effect stays on for 2.2 s; the normal path
        // hides it 2.1 s after it was lit.
        Handler::Delay(2.2f, hide);
        co_return;
    }
    co_yield engine::WaitForSeconds{0.8f};
    co_yield engine::WaitForSeconds{0.3f};
    Handler::Delay(1.0f, hide);
}

void LevelEndController::ShowTrail(engine::Vector3 start, engine::Vector3 end) {
    engine::Handle<engine::SceneObject> trail = _bulletTrailRecycler->Retrieve();
    if (trail.Get() == nullptr) {
        return;
    }
    // The random middle point spreads the trails of a batch. The heights are sorted because
    // RandomRange answers min for an empty range.
    const engine::Vector3 middle{
        BulletFactory::RandomRange(BubbleScreen::PlaygroundLeft(), BubbleScreen::PlaygroundRight()),
        BulletFactory::RandomRange(std::min(start.y, end.y), std::max(start.y, end.y)), 0};
    trail->SetPosition(start);
    engine::Handle<LevelEndController> self(this);
    engine::Tweens::PathTo(trail.Get(), {start, middle, end}, BubbleScreen::MoveSpeed() * 2,
                           engine::PathType::CatmullRom, 10)
        .SetSpeedBased()
        .OnComplete([self, trail, end] {
            // The flight can outlast the controller, which owns the recyclers, so nothing is
            // touched once it is gone.
            LevelEndController* controller = self.Get();
            if (controller == nullptr) {
                return;
            }
            controller->_bulletTrailRecycler->Recycle(trail);
            engine::Handle<engine::SceneObject> hit = controller->_bulletHitRecycler->Retrieve();
            if (hit.Get() != nullptr) {
                hit->SetPosition(end);
            }
            // Posted even when no hit effect could be made.
            controller->ScoreChanged();
            controller->StartCoroutine(Handler::DoDelayForDuration(0.8f, [self, hit] {
                if (self.Get() != nullptr && hit.Get() != nullptr) {
                    self->_bulletHitRecycler->Recycle(hit);
                }
            }));
        });
}

} // namespace game
