/*
 * Tracks an attachment's scene object through its life: Retrieved, Attached to a bubble, Detached,
 * then Recycled into a pool or Destroyed. Recycle and Destroy both detach first, and a recycled
 * handle must pass through Initialized before AttachToBubble accepts it again. The bubble and the
 * pool may hold the handle's shared references, so methods that hand it over or remove it from
 * them keep a local one until they finish.
 */
#include "game/effects/attachments/AttachmentHandle.h"

#include "game/effects/EffectsContext.h"
#include "game/effects/attachments/AttachmentKinds.h"
#include "game/effects/pools/AttachExploseComponent.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <utility>

namespace game {

// Visibility starts from the object's own active flag, and a null object counts as hidden.
AttachmentHandle::AttachmentHandle(engine::SceneObject* sceneObject)
    : _sceneObject(sceneObject), _visible(sceneObject != nullptr && sceneObject->activeSelf()) {}

// Picks the handle class for the kind. A kind without a case yields null, so the result has to be
// checked.
std::shared_ptr<AttachmentHandle> AttachmentHandle::From(BubbleAttachment kind, engine::SceneObject* object) {
    switch (kind) {
    case BubbleAttachment::ICE: return std::make_shared<IceAttachment>(object);
    case BubbleAttachment::MESH: return std::make_shared<MeshAttachment>(object);
    case BubbleAttachment::SNOW: return std::make_shared<SnowAttachment>(object);
    case BubbleAttachment::NEST: return std::make_shared<NestAttachment>(object);
    case BubbleAttachment::BURNING_METEOR: return std::make_shared<BurningMeteorAttachment>(object);
    case BubbleAttachment::MUD: return std::make_shared<MudAttachment>(object);
    case BubbleAttachment::TREE_HOLE: return std::make_shared<TreeHoleAttachment>(object);
    case BubbleAttachment::CANARY: return std::make_shared<CanaryAttachment>(object);
    case BubbleAttachment::METAL: return std::make_shared<MetalAttachment>(object);
    case BubbleAttachment::VINE: return std::make_shared<VineAttachment>(object);
    case BubbleAttachment::MEMBRANE: return std::make_shared<MembraneAttachment>(object);
    default: return nullptr;
    }
}

bool AttachmentHandle::AttachToBubble(BubbleComponent* bubble) {
    if (_state != State::Retrieved) {
        Quenmark::Log::E("bubble attachment is not attached!");
        return false;
    }
    _bubble = bubble;
    // The bubble and state are set before the hook runs, so Bubble() already answers inside it.
    _state = State::Attached;
    OnAttachToBubble();
    return true;
}

void AttachmentHandle::DetachFromBubble() {
    if (_state != State::Attached) {
        return;
    }
    // Removing the attachment may drop the bubble's reference to this handle; this one keeps the
    // members valid for the lines below. It is null when the handle is not owned by a shared_ptr.
    std::shared_ptr<AttachmentHandle> keep = weak_from_this().lock();
    // Bubble() answers only while attached, so this has to come before the state changes.
    if (BubbleComponent* bubble = Bubble(); bubble != nullptr && !bubble->IsDestroyed()) {
        bubble->RemoveAttachment(*this);
    }
    _bubble.Reset();
    _state = State::Detached;
    OnDetachFromBubble();
}

void AttachmentHandle::Recycle(bool playEffect, bool playAudio, int turn, bool isFalling) {
    std::shared_ptr<AttachmentHandle> keep = weak_from_this().lock();
    DetachFromBubble();
    // Only a handle that has just left its bubble, or left it earlier, goes on. One that was
    // retrieved but never attached, or is already recycled, is left as it is, so a second call
    // does not pool it twice.
    if (_state != State::Detached) {
        return;
    }
    if (SceneObject() == nullptr) {
        _state = State::Destroyed;
        return;
    }
    // False means no pool took the handle, so its scene object is destroyed here instead of being
    // left behind.
    if (!OnRecycle(playEffect, playAudio, isFalling, turn)) {
        Destroy();
        return;
    }
    // The pool may have destroyed the handle (it was full): it stays Destroyed.
    if (_state == State::Detached) {
        _state = State::Recycled;
    }
}

void AttachmentHandle::Destroy() {
    std::shared_ptr<AttachmentHandle> keep = weak_from_this().lock();
    DetachFromBubble();
    if (_state == State::Destroyed) {
        return;
    }
    engine::SceneObject* object = SceneObject();
    if (object == nullptr) {
        return;
    }
    engine::Object::Destroy(object);
    _sceneObject.Reset();
    _state = State::Destroyed;
}

void AttachmentHandle::Initialized() {
    // Destroyed is final: a handle whose object is gone cannot be made ready for use again.
    if (_state != State::Destroyed) {
        _state = State::Retrieved;
        _bubble.Reset(); // a handle pooled straight from its bubble still names it
    }
}

void AttachmentHandle::SetPosition(engine::Vector3 world) {
    if (engine::SceneObject* object = SceneObject(); object != nullptr && IsAttached()) {
        object->SetPosition(world);
    }
}

void AttachmentHandle::SetVisible(bool visible) {
    engine::SceneObject* object = SceneObject();
    if (IsDestroyed() || object == nullptr) {
        return;
    }
    if (object->activeSelf() != visible) {
        object->SetActive(visible);
    }
    _visible = visible;
}

void AttachmentHandle::SetParent(engine::SceneObject* parent) {
    if (engine::SceneObject* object = SceneObject(); object != nullptr && !IsDestroyed()) {
        object->SetParent(parent);
    }
}

// An object already being destroyed is treated as absent, which is why the other methods go
// through here and not through the raw handle.
engine::SceneObject* AttachmentHandle::SceneObject() const noexcept {
    engine::SceneObject* object = _sceneObject.Get();
    return object != nullptr && !object->IsDestroying() ? object : nullptr;
}

BubbleComponent* AttachmentHandle::Bubble() const noexcept { return IsAttached() ? _bubble.Get() : nullptr; }

// Drops the turn and passes the rest on, so kinds that do not depend on it share the pooling
// below.
bool AttachmentHandle::OnRecycle(bool playEffect, bool playAudio, bool falling, int /*turn*/) {
    return OnRecycle(playEffect, playAudio, falling);
}

bool AttachmentHandle::OnRecycle(bool playEffect, bool playAudio, bool /*falling*/) {
    ObjectPoolManager* pool = EffectsContext::PoolManager();
    if (pool == nullptr) {
        return false;
    }
    std::shared_ptr<AttachmentHandle> self = weak_from_this().lock();
    if (self == nullptr) {
        return false; // not shared, so no pool can hold it
    }
    // Kind and position are read before the handle goes to the pool, since a full pool may destroy
    // the object and the explosion still needs the place where it stood.
    const BubbleAttachment kind = Type();
    engine::SceneObject* object = SceneObject();
    const engine::Vector3 where = object != nullptr ? object->position() : engine::Vector3{};
    pool->RecycleAttachment(kind, std::move(self));
    if (playAudio) {
        PlaySound(SoundId::AttachmentDetach, static_cast<int>(kind));
    }
    if (playEffect) {
        if (AttachExploseComponent* effect = pool->RetrieveAttachmentExplose(kind); effect != nullptr) {
            effect->Play(kind, where);
        }
    }
    return true;
}

} // namespace game
