/*
 * Runs a mud splash from its show animation to its return to the pool. Initialize starts the turn
 * count and subscribes to round stages and new levels; either source can lead to DestroyThis,
 * which unsubscribes and plays the hide animation. OnDestroyed then ends the cycle, after which
 * the same object can be initialized again.
 */
#include "game/effects/attachments/MudEffect.h"

#include "engine/media/SkeletonAnimation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/signals/CompletedSemaphore.h"

namespace game {

MudEffect::MudEffect()
    : _dispatcher(std::make_unique<RoundDispatcher>(DispatcherName,
                                                    [this](RoundLifecycle stage) { return OnPostEffect(stage); })) {}

// The dispatcher's callback holds a bare this, so the round manager must let go of it before the
// members are destroyed.
MudEffect::~MudEffect() { Unregister(); }

void MudEffect::Awake() {
    AttachExploseComponent::Awake();
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        spriteRenderer = object->GetComponent<engine::SpriteRenderer>();
        skeleton = object->GetComponentInChildren<engine::SkeletonAnimation>();
    }
}

void MudEffect::Initialize(int lives) {
    liveTurns = lives;
    _living = true;
    // Initializing a splash that is still registered must not enter its dispatcher twice.
    if (!_registered) {
        _registered = true;
        RoundManager::Instance().RegisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
    }
    engine::Handle<MudEffect> self(this);
    _newLevel = EventBus::Instance().Register<bool>(Events::ID_NEW_LEVEL, EventCallback<bool>::From([self](bool skin) {
                                                        if (MudEffect* mud = self.Get(); mud != nullptr) {
                                                            mud->ForceDestroy(skin);
                                                        }
                                                    }));
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        object->SetActive(true);
    }
    if (engine::SkeletonAnimation* animation = skeleton.Get(); animation != nullptr) {
        animation->SetAnimation(0, ShowAnimation, false);
    }
}

SemaphorePtr MudEffect::OnPostEffect(RoundLifecycle /*lifecycle*/) {
    ProcessTurn();
    // Already completed, so the round does not wait for the hide animation.
    return CompletedSemaphore::Instance();
}

void MudEffect::ProcessTurn() {
    if (!_living) {
        return;
    }
    // With 3 turns the count goes 3, 2, 1 and the third stage destroys the splash. A count of 0 or
    // less never matches, so turns alone do not end it.
    if (liveTurns-- == 1) {
        DestroyThis();
    }
}

void MudEffect::ForceDestroy(bool /*switchSkin*/) {
    if (_living) {
        DestroyThis();
    }
}

void MudEffect::Unregister() {
    if (_registered) {
        _registered = false;
        RoundManager::Instance().UnregisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
    }
    _newLevel = ScopedEventConnection();
}

void MudEffect::DestroyThis() {
    // Cleared before the hide animation starts, so a later turn or new level cannot begin the
    // removal again.
    _living = false;
    Unregister();
    engine::SkeletonAnimation* animation = skeleton.Get();
    if (animation == nullptr) {
        // Without a skeleton no animation would ever report its end, so the last step runs
        // directly.
        OnDestroyed(nullptr);
        return;
    }
    engine::Handle<MudEffect> self(this);
    engine::Handle<engine::SkeletonAnimation> held(animation);
    animation->SetAnimation(0, HideAnimation, false).Complete = [self, held](engine::SkeletonAnimation::Entry&) {
        if (MudEffect* mud = self.Get(); mud != nullptr) {
            mud->OnDestroyed(held.Get());
        }
    };
}

void MudEffect::OnDestroyed(engine::SkeletonAnimation* animation) {
    if (animation != nullptr) {
        if (engine::SkeletonAnimation::Entry* entry = animation->Current(0); entry != nullptr) {
            // The skeleton is reused with the splash, so its track must not keep a callback from
            // this life.
            entry->Complete = nullptr;
        }
    }
    attachment = BubbleAttachment::None;
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        pool->RecycleAttachmentExplose(BubbleAttachment::MUD, this);
    } else {
        SceneObjectRelease::RemoveSceneObject(gameObject());
    }
}

} // namespace game
