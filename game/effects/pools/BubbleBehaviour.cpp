/*
 * Keeps a bubble's attachment flags and its list of attachment handles in step. Adding by kind
 * draws a handle from the pool, binds it to the bubble and passes it to the overload that
 * registers it. Removing undoes both records and then lets the field table drop a mesh.
 */
#include "game/effects/pools/BubbleBehaviour.h"

#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/attachments/AttachmentHandle.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/BubbleTable.h"
#include "game/field/FieldContext.h"

#include <algorithm>
#include <utility>

namespace game {

void BubbleBehaviour::AddAttachment(BubbleAttachment kind) {
    if (ContainsAttachment(kind)) {
        return;
    }
    ObjectPoolManager* pool = EffectsContext::PoolManager();
    if (pool == nullptr) {
        return;
    }
    std::shared_ptr<AttachmentHandle> handle = pool->RetrieveAttachment(kind);
    if (handle == nullptr) {
        return;
    }
    // A handle that did not bind is not registered: it would never be recycled with the bubble.
    if (!handle->AttachToBubble(this)) {
        pool->RecycleAttachment(kind, std::move(handle));
        return;
    }
    AddAttachment(std::move(handle));
}

void BubbleBehaviour::AddAttachment(std::shared_ptr<AttachmentHandle> handle) {
    // The handle must already be bound to this bubble, so a direct caller has to attach it first.
    // A kind the bubble already has is refused, which keeps one handle per flag.
    if (handle == nullptr || ContainsAttachment(handle->Type()) || handle->Bubble() != this) {
        return;
    }
    if (engine::SceneObject* own = gameObject(); own != nullptr) {
        if (engine::SceneObject* object = handle->SceneObject(); object != nullptr) {
            object->SetPosition(own->position());
        }
    }
    Attachment |= handle->Type();
    attachObjects.push_back(std::move(handle));
}

void BubbleBehaviour::RemoveAttachment(const AttachmentHandle& handle) {
    const BubbleAttachment kind = handle.Type();
    if (!ContainsAttachment(kind)) {
        return;
    }
    // Matched by address, not by kind: a different handle of the same kind leaves the bubble
    // unchanged.
    auto it = std::find_if(attachObjects.begin(), attachObjects.end(),
                           [&handle](const auto& listed) { return listed.get() == &handle; });
    if (it == attachObjects.end()) {
        return;
    }
    // Erasing may release the last owner and leave `handle` dangling, which is why the kind was
    // copied at the top and is used from here on.
    attachObjects.erase(it);
    Attachment &= ~kind;
    OnDetachAttachment(kind);
}

bool BubbleBehaviour::IsDestroyed() const noexcept {
    return IsDestroying() || gameObject() == nullptr || gameObject()->IsDestroying();
}

void BubbleBehaviour::OnDetachAttachment(BubbleAttachment kinds) {
    // `kinds` is a bit mask, so a combined value that includes `MESH` also reaches the table.
    if ((kinds & BubbleAttachment::MESH) == BubbleAttachment::None) {
        return;
    }
    if (BubbleTable* table = FieldContext::CurrentTable(); table != nullptr) {
        table->RemoveMesh(ID);
    }
}

// Changes only the alpha of the first sprite renderer found, leaving its red, green and blue as
// they are.
void StaticBubbleComponent::SetAlpha(float alpha) {
    if (engine::SceneObject* own = gameObject(); own != nullptr) {
        if (auto* sprite = own->GetComponentInChildren<engine::SpriteRenderer>(); sprite != nullptr) {
            sprite->color.a = alpha;
        }
    }
}

} // namespace game
