/*
 * Drives one lava drop from Initialize to Recycle. Trigger contacts are only recorded as they
 * happen; the next physics step moves the drop, checks its height, commits the recorded bubbles to
 * the chain and looks for a bubble below. Hitting bubbles, reaching the bottom or finishing the
 * fade each end in Recycle, and _recycleFlag stops the remaining work of that step. Recycle closes
 * the chain's transaction, so the drop must reach it for the cascade to go on.
 */
#include "game/effects/pools/Magma.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopManager.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/timers/Handler.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace game {

void Magma::Awake() {
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        _rigidbody = object->GetComponent<engine::Rigidbody2D>();
        _spriteRenderer = object->GetComponent<engine::SpriteRenderer>();
    }
    if (engine::Rigidbody2D* body = _rigidbody.Get(); body != nullptr) {
        // Physics stays off until Initialize, so an instance waiting in the pool reports no
        // contacts.
        body->simulated = false;
    }
}

Chain* Magma::CurrentChain() const noexcept {
    // The serial tells the strand the drop was given from a later use of the same Chain object. If
    // the chain had serial 4 at Initialize and now has 5, the drop treats it as gone and commits
    // nothing to it. The serial is read through the pointer, so the Chain object itself must still
    // exist.
    return _chain != nullptr && _chain->ResetSerial() == _chainSerial ? _chain : nullptr;
}

void Magma::Initialize(BubbleComponent* bubble, Chain* chain) {
    _parentBubble = bubble;
    _chain = chain;
    _chainSerial = chain != nullptr ? chain->ResetSerial() : 0;
    if (engine::Rigidbody2D* body = _rigidbody.Get(); body != nullptr) {
        body->simulated = true;
    }
    if (engine::SpriteRenderer* sprite = _spriteRenderer.Get(); sprite != nullptr) {
        sprite->color = engine::Color::white();
    }
    // Undoes what the last flight left behind: the recycled mark, the fade time, and below it the
    // particle alpha that FadeOut brings down to 0.
    _recycleFlag = false;
    _fadeProgress = 0;
    _fading = false;
    for (const auto& effect : Effects) {
        if (engine::ParticleSystem* particles = effect.Get(); particles != nullptr) {
            particles->startColor.a = 1;
        }
    }
}

void Magma::FixedUpdate() {
    engine::SceneObject* object = gameObject();
    if (_recycleFlag || object == nullptr) {
        return;
    }
    object->localPosition.y -= FallSpeed * engine::Time::fixedDeltaTime();
    CheckFall();
    // Contacts are handled after the height check, so a drop that reached the bottom in this step
    // bursts nothing more. The search for a target comes last because it may start the fade.
    CheckCollision();
    if (!_recycleFlag && !CheckTarget()) {
        FadeOut();
    }
}

bool Magma::CheckFall() {
    engine::SceneObject* object = gameObject();
    if (object == nullptr || _recycleFlag || object->position().y > FadeStartY) {
        return false;
    }
    _fadeProgress += engine::Time::fixedDeltaTime();
    if (engine::SpriteRenderer* sprite = _spriteRenderer.Get(); sprite != nullptr) {
        // Alpha falls by 1 per second: 0.25 s after passing the start height it is 0.75, and it
        // stays at 0 from one second on.
        sprite->color.a = std::clamp(1.0f - _fadeProgress, 0.0f, 1.0f);
    }
    // The lower limit depends on the screen height: 1920 gives -0.005 * 1920 + 1 = -8.6 in world
    // y.
    const float bottom = -0.005f * static_cast<float>(engine::Application::screenHeight()) + 1.0f;
    if (object->position().y <= bottom) {
        Recycle();
        return true;
    }
    return false;
}

bool Magma::CheckCollision() {
    Chain* chain = CurrentChain();
    if (_collidedBubble.empty() || chain == nullptr || chain->IsCompleted() || _recycleFlag) {
        return false;
    }
    ObjectPoolManager* pools = EffectsContext::PoolManager();
    // The list is taken over before the loop, so a contact reported while the bubbles are
    // committed cannot change the list being walked.
    const auto touched = std::move(_collidedBubble);
    _collidedBubble.clear();
    for (const auto& handle : touched) {
        BubbleComponent* bubble = handle.Get();
        if (bubble == nullptr) {
            continue;
        }
        AutomicParticleSystemOwner* splash =
            pools != nullptr ? pools->RetrieveMagmeExplosion(BubbleColorExtension::Value(bubble->ColorType)) : nullptr;
        if (splash != nullptr && splash->gameObject() != nullptr) {
            splash->gameObject()->SetPosition(bubble->WorldPosition());
        }
        // The bubble is committed whether or not a splash could be had; the splash is only
        // decoration.
        chain->Transaction().CommitBoom(bubble, 0, Eliminate::SkillNotDeepBoom);
        if (splash != nullptr) {
            splash->Play();
            _explosionEffect.emplace_back(splash);
        }
    }
    LoopManager::Instance().AddDataModifier(DataModifier::MODIFY);
    // Recycling follows the commits, because it executes the transaction they were added to.
    Recycle();
    return true;
}

bool Magma::CheckTarget() {
    engine::SceneObject* object = gameObject();
    if (object == nullptr) {
        return false;
    }
    const engine::Vector3 at = object->position();
    // Only what the cast hits first counts: an object with another tag on the default layer makes
    // this answer false, even with a bubble further down.
    const engine::RaycastHit2D hit = engine::Physics2D::BoxCast({at.x, at.y}, {CastWidth, CastHeight}, 0, {0, -1},
                                                                CastDistance, 1 << BubbleScreen::LayerDefault());
    engine::SceneObject* target = hit ? hit.gameObject.Get() : nullptr;
    if (target == nullptr) {
        return false;
    }
    Quenmark::Log::I(std::string(RaycastLog) + target->name());
    return target->tag() == TargetTag;
}

void Magma::FadeOut() {
    // Once per drop: a miss in every later step would stack sequences otherwise.
    if (_fading) {
        return;
    }
    _fading = true;
    Quenmark::Log::I(FadeOutLog);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    for (const auto& effect : Effects) {
        engine::ParticleSystem* particles = effect.Get();
        if (particles == nullptr) {
            continue;
        }
        // The tween callbacks hold handles, as a particle system may be destroyed while the fade
        // runs.
        engine::Handle<engine::ParticleSystem> held(particles);
        sequence.Insert(0,
                        engine::Tweens::To([held] { return held.Get() != nullptr ? held.Get()->startColor.a : 0.0f; },
                                           [held](float alpha) {
                                               if (engine::ParticleSystem* p = held.Get(); p != nullptr) {
                                                   p->startColor.a = alpha;
                                               }
                                           },
                                           0.0f, FadeOutSeconds));
    }
    if (Effects.empty()) {
        // With no effects the sequence would be empty; the interval keeps the same 0.5 s before
        // the drop is recycled.
        sequence.AppendInterval(FadeOutSeconds);
    }
    engine::Handle<Magma> self(this);
    sequence.SetTarget(gameObject()).OnComplete([self] {
        if (Magma* drop = self.Get(); drop != nullptr && !drop->_recycleFlag) {
            drop->Recycle();
        }
    });
}

void Magma::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::SceneObject* object = other.gameObject();
    BubbleComponent* bubble = object != nullptr ? object->GetComponent<BubbleComponent>() : nullptr;
    // The bubble the drop came from is not a target, and contacts after recycling must not carry
    // over into the next use.
    if (bubble == nullptr || bubble == _parentBubble.Get() || _recycleFlag) {
        return;
    }
    _collidedBubble.emplace_back(bubble);
}

void Magma::NotifySemaphore() {
    if (Chain* chain = CurrentChain(); chain != nullptr && !chain->IsCompleted()) {
        chain->ExecuteTransaction(true);
    }
}

void Magma::Recycle() {
    // Set before the chain runs, so a contact or check caused by the chain's follow events finds
    // the drop already finished.
    _recycleFlag = true;
    NotifySemaphore();
    if (engine::Rigidbody2D* body = _rigidbody.Get(); body != nullptr) {
        body->simulated = false;
    }
    _parentBubble.Reset();
    _chain = nullptr;
    _collidedBubble.clear();
    if (!_explosionEffect.empty()) {
        auto splashes = std::move(_explosionEffect);
        _explosionEffect.clear();
        // The splashes outlive the drop's flight, so the delayed call owns its own list of handles
        // and does not touch the drop, which may be in use again by then.
        Components::Handler::Delay(SplashSeconds, [splashes] {
            ObjectPoolManager* pools = EffectsContext::PoolManager();
            for (const auto& handle : splashes) {
                AutomicParticleSystemOwner* splash = handle.Get();
                if (splash == nullptr) {
                    continue;
                }
                try {
                    if (pools == nullptr) {
                        throw std::runtime_error("no pools");
                    }
                    pools->RecycleMagmeExplosion(splash);
                } catch (const std::exception& error) {
                    // A splash that no pool takes is removed, not left on the board.
                    Quenmark::Log::I(std::string("[Magma]:") + error.what());
                    SceneObjectRelease::RemoveSceneObject(splash->gameObject());
                }
            }
        });
    }
    engine::SceneObject* object = gameObject();
    if (object == nullptr) {
        return;
    }
    // The fade must not survive into the pool: its completion tests only _recycleFlag, which the
    // next Initialize clears, and would then recycle the new flight.
    engine::Tweens::Kill(object);
    object->SetActive(false);
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
        pools->RecycleBubbleSkill(BubbleColor::FURNACE, object);
    } else {
        SceneObjectRelease::RemoveSceneObject(object);
    }
}

} // namespace game
