/*
 * Carries out the reactions that set some attachment kinds apart: what a hit, a removal, a fall or
 * a colour change does to them. The recycle overrides add their own step and leave the return to
 * the pool to the base OnRecycle; the meteor puts that return off unless its bubble is falling.
 * Scene objects and bubbles are looked up again at each use, because a handle can outlive both.
 * Flights run as tweens, so their callbacks report the arrival after the starting call has
 * returned.
 */
#include "game/effects/attachments/AttachmentKinds.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/attachments/BurningMeteor.h"
#include "game/effects/attachments/MudEffect.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/signals/AsyncSemaphore.h"

#include <memory>
#include <stdexcept>

namespace game {

// Snow.

void SnowAttachment::OnHit() { Recycle(true, true, -1, false); }

bool SnowAttachment::OnRecycle(bool playEffect, bool playAudio, bool falling) {
    if (playAudio) {
        const float now = engine::Time::time();
        // The time is shared by all snow handles: after a sound at 5.00 s, a removal at 5.05 s is
        // silent and one at 5.11 s is heard. The initial minus infinity lets the first one
        // through.
        if (now - _lastPlayAudioTime > AudioInterval) {
            PlaySound(SoundId::SnowFall);
            _lastPlayAudioTime = now;
        }
    }
    // Audio goes on as false because the sound was settled above; passing playAudio would let the
    // base sound every removal.
    return AttachmentHandle::OnRecycle(playEffect, false, falling);
}

// Membrane.

void MembraneAttachment::OnHit() {
    BubbleComponent* bubble = Bubble();
    if (bubble == nullptr) {
        return;
    }
    // The bubble may hold the last other reference, so this one keeps the handle alive until the
    // pool has been given it.
    std::shared_ptr<AttachmentHandle> keep = shared_from_this();
    bubble->RemoveAttachment(*this);
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        pool->RecycleAttachment(BubbleAttachment::MEMBRANE, keep);
    }
}

// With an object missing it returns early and never runs the action. Growth and flight run side by
// side: growing takes 0.5 s, while the flight depends on distance, so 10 units at speed 5 take
// about 2 s before easing. The bubble's position is read once, at the start.
void MembraneAttachment::StartFly(engine::SceneObject* parent, std::function<void()> action) {
    engine::SceneObject* object = SceneObject();
    BubbleComponent* bubble = Bubble();
    if (object == nullptr || parent == nullptr || bubble == nullptr || bubble->gameObject() == nullptr) {
        return;
    }
    const engine::Vector3 from = parent->position();
    object->SetPosition({from.x - 0.37f, from.y + 0.21f, from.z});
    object->localScale = {0, 0, 0};
    engine::Tweens::ScaleTo(object, 1.0f, GrowSeconds);
    engine::Tweens::MoveTo(object, bubble->gameObject()->position(), FlySpeed)
        .SetSpeedBased(true)
        .SetEase(engine::Ease::InOutCubic)
        .OnComplete([action = std::move(action)] {
            if (action) {
                action();
            }
        });
}

// Mud.

bool MudAttachment::OnRecycle(bool /*playEffect*/, bool playAudio, bool falling) {
    engine::SceneObject* object = SceneObject();
    // Read before the base call, which can hand the object back to the pool and so lose the place
    // where the mud was.
    const engine::Vector3 where = object != nullptr ? object->position() : engine::Vector3{};
    const bool recycled = AttachmentHandle::OnRecycle(false, playAudio, falling);
    ObjectPoolManager* pool = EffectsContext::PoolManager();
    if (pool == nullptr || SceneObject() == nullptr) {
        return recycled;
    }
    // The splash is left whether or not an effect was asked for.
    if (AttachExploseComponent* effect = pool->RetrieveAttachmentExplose(BubbleAttachment::MUD); effect != nullptr) {
        if (auto* splash = dynamic_cast<MudEffect*>(effect); splash != nullptr) {
            splash->Play(BubbleAttachment::MUD, where);
            splash->Initialize(SplashTurns);
        } else {
            // An effect of another type cannot count turns, so it goes straight back instead of
            // staying out of the pool.
            pool->RecycleAttachmentExplose(BubbleAttachment::MUD, effect);
        }
    }
    return recycled;
}

// Canary.

void CanaryAttachment::StartFalling(BubbleComponent* bubble) {
    // Idle stays off until Relocate finishes its flight or finds nothing to move.
    _isPlayIdleAnim = false;
    if (BubbleTable* table = FieldContext::CurrentTable(); table != nullptr && bubble != nullptr) {
        table->ClearBubble(bubble->ID);
    }
}

// The returned signal is never null. Without a table or a scene object it is already completed, so
// a waiter is not held up.
SemaphorePtr CanaryAttachment::Relocate(BubbleComponent* bubble) {
    std::shared_ptr<AsyncSemaphore> signal = AsyncSemaphore::Await();
    BubbleTable* table = FieldContext::CurrentTable();
    auto* behaviour = dynamic_cast<BubbleComponent*>(bubble);
    engine::SceneObject* object = behaviour != nullptr ? behaviour->gameObject() : nullptr;
    if (table == nullptr || object == nullptr) {
        _isPlayIdleAnim = true;
        signal->Notify();
        return signal;
    }
    const int id = table->GetRandomBubbleIdCanary();
    // The cell is reserved and the bubble entered in the table before the flight starts, so the
    // board already counts it there while it is still moving on screen.
    table->AddRelocateID(id);
    table->LocateBubble(bubble, id);
    // Cell ids run row by row: if Columns were 11, id 25 would give row 2 and column 3.
    const engine::Vector3 target =
        BubbleComponent::GetLocalPosition(id / CellExtension::Columns, id % CellExtension::Columns);
    // The bubble and the canary may go before the flight ends, so the callbacks hold them weakly;
    // the signal is held strongly and can still be notified.
    engine::Handle<BubbleComponent> handle(behaviour);
    std::weak_ptr<AttachmentHandle> self = weak_from_this();
    engine::Tweens::To(
        [handle] {
            BubbleComponent* b = handle.Get();
            return b != nullptr && b->gameObject() != nullptr ? b->gameObject()->localPosition : engine::Vector3{};
        },
        [handle](engine::Vector3 local) {
            if (BubbleComponent* b = handle.Get(); b != nullptr) {
                b->MoveLocal(local);
            }
        },
        target, MoveSpeed)
        .SetSpeedBased(true)
        .SetDelay(MoveDelay)
        .SetTarget(object)
        .OnComplete([self, signal] {
            if (auto canary = std::dynamic_pointer_cast<CanaryAttachment>(self.lock()); canary != nullptr) {
                canary->_isPlayIdleAnim = true;
            }
            signal->Notify();
        })
        .OnKill([signal] {
            // A killed flight still releases the input lock held on it.
            if (!signal->IsCompleted()) {
                // The check keeps a flight that completed before its kill from notifying twice.
                signal->Notify();
            }
        });
    return signal;
}

// Burning meteor.

BurningMeteorComponent* BurningMeteorAttachment::MeteorComponent() const {
    engine::SceneObject* object = SceneObject();
    return object != nullptr ? object->GetComponent<BurningMeteorComponent>() : nullptr;
}

engine::SceneObject* BurningMeteorAttachment::Trail() const {
    engine::SceneObject* object = SceneObject();
    return object != nullptr ? object->FindChild("TrailFX") : nullptr;
}

void BurningMeteorAttachment::OnAttachToBubble() {
    // Handles are reused, so the flag is cleared for each binding; otherwise RecycleImpl would do
    // nothing the second time.
    IsRecycled = false;
    if (engine::SceneObject* trail = Trail(); trail != nullptr) {
        trail->SetActive(false);
        // A trail is found only through an existing object, so SceneObject() needs no check here.
        SceneObject()->localScale = {1, 1, 1};
        if (BurningMeteorComponent* meteor = MeteorComponent(); meteor != nullptr) {
            meteor->SetOverlay(false);
        }
    }
}

void BurningMeteorAttachment::OnDetachFromBubble() {
    if (BurningMeteorComponent* meteor = MeteorComponent(); meteor != nullptr) {
        // The sorting group is on only while the meteor is off a bubble; attaching turns it off
        // again.
        meteor->SetOverlay(true);
    }
}

bool BurningMeteorAttachment::OnRecycle(bool /*playEffect*/, bool playAudio, bool falling) {
    if (falling) {
        // A falling meteor shows its effect even when the caller asked for none.
        return AttachmentHandle::OnRecycle(true, playAudio, falling);
    }
    // Left in the scene for the meteor hang skill, which ends it with RecycleImpl.
    SetParent(nullptr);
    // True makes the handle count as recycled although nothing went to the pool, so the object is
    // not destroyed before the skill has used it.
    return true;
}

void BurningMeteorAttachment::RecycleImpl(bool playAudio) {
    if (IsRecycled) {
        return;
    }
    IsRecycled = true;
    // The qualified call skips this class's own override, which would only leave the meteor in the
    // scene again. False means the pool did not take it, so it is destroyed.
    if (!AttachmentHandle::OnRecycle(false, playAudio, false)) {
        Destroy();
    }
}

void BurningMeteorAttachment::SetColor(BubbleColor color) {
    // Stored first, so Color() is right even when the object has no meteor component.
    _color = color;
    if (BurningMeteorComponent* meteor = MeteorComponent(); meteor != nullptr) {
        meteor->SetSprite(color);
    }
}

void BurningMeteorComponent::SetSprite(BubbleColor color) {
    const int value = static_cast<int>(color);
    if (engine::SpriteRenderer* sprite = spriteRender.Get(); sprite != nullptr) {
        sprite->sprite = BubblesManager::GetStaticSprite(value);
    }
    const engine::Color render = BubblesManager::GetRenderColor(value);
    for (const auto& handle : particleSystems) {
        if (engine::ParticleSystem* system = handle.Get(); system != nullptr) {
            system->startColor = {render.r, render.g, render.b, system->startColor.a};
        }
    }
}

void BurningMeteorComponent::SetOverlay(bool overlay) {
    // The flag records the search, not its result, so an object without a group is not searched
    // again on later calls.
    if (!_groupLooked) {
        _groupLooked = true;
        if (engine::SceneObject* object = gameObject(); object != nullptr) {
            _group = object->GetComponent<engine::SortingGroup>();
        }
    }
    if (engine::SortingGroup* group = _group.Get(); group != nullptr) {
        group->SetEnabled(overlay);
    }
}

// The reference points into items and holds only while that list is unchanged. In a list of red
// and blue, asking for green gives red's entry.
const BurningMeteorConfig::ItemMap& BurningMeteorConfig::Find(BubbleColor color) const {
    if (items.empty()) {
        throw std::out_of_range("BurningMeteorConfig has no items");
    }
    for (const ItemMap& item : items) {
        if (item.Color == color) {
            return item;
        }
    }
    return items.front();
}

} // namespace game
