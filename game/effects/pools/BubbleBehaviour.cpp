#include "game/effects/pools/BubbleBehaviour.h"

#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/attachments/AttachmentHandle.h"
#include "game/effects/decorators/BubbleDecorators.h"
#include "game/effects/decorators/IBubbleDecorator.h"
#include "game/effects/decorators/TreasureComponent.h"
#include "game/field/IFallingReLocator.h"
#include "game/field/IHittable.h"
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
    auto it = std::find_if(attachObjects.begin(), attachObjects.end(),
                           [&handle](const auto& listed) { return listed.get() == &handle; });
    if (it == attachObjects.end()) {
        return;
    }
    attachObjects.erase(it);
    Attachment &= ~kind;
    OnDetachAttachment(kind);
}

IBubbleDecorator* BubbleBehaviour::DecoratorEntry::Get() const {
    if (owned != nullptr) {
        return owned.get();
    }
    return behaviour.Get() != nullptr ? decorator : nullptr;
}

void BubbleBehaviour::AddEntry(DecoratorEntry entry) {
    IBubbleDecorator* decorator = entry.Get();
    if (decorator == nullptr) {
        return;
    }
    Decorators |= decorator->Point();
    decorators.push_back(std::move(entry));
}

void BubbleBehaviour::AddDecorator(std::shared_ptr<IBubbleDecorator> decorator) {
    AddEntry(DecoratorEntry{std::move(decorator), {}, nullptr});
}

void BubbleBehaviour::AddDecorator(BaseBehaviour* behaviour, IBubbleDecorator* decorator) {
    if (behaviour == nullptr) {
        return;
    }
    AddEntry(DecoratorEntry{nullptr, engine::Handle<BaseBehaviour>(behaviour), decorator});
}

void BubbleBehaviour::RemoveDecorator(const IBubbleDecorator& decorator) {
    auto it = std::find_if(decorators.begin(), decorators.end(),
                           [&decorator](const DecoratorEntry& e) { return e.Get() == &decorator; });
    if (it == decorators.end()) {
        return;
    }
    Decorators &= ~decorator.Point();
    decorators.erase(it);
}

IBubbleDecorator* BubbleBehaviour::FindDecorator(BubbleDecorator kind) const {
    for (const DecoratorEntry& e : decorators) {
        if (IBubbleDecorator* d = e.Get(); d != nullptr && d->Point() == kind) {
            return d;
        }
    }
    return nullptr;
}

int BubbleBehaviour::DecoratorCount() const {
    return static_cast<int>(std::count_if(decorators.begin(), decorators.end(),
                                          [](const DecoratorEntry& e) { return e.Get() != nullptr; }));
}

void BubbleBehaviour::RecycleDecorators(bool animate) {
    // Taken out first: a decorator's recycle may reach back into the bubble.
    std::vector<DecoratorEntry> taken = std::move(decorators);
    decorators.clear();
    Decorators = BubbleDecorator::None;
    for (const DecoratorEntry& e : taken) {
        if (IBubbleDecorator* d = e.Get(); d != nullptr) {
            d->Recycle(animate);
        }
    }
}

bool BubbleBehaviour::StartFalling(int streak) {
    if (!BubbleStateExtension::Active(State)) {
        return false;
    }
    const auto self = engine::Handle<BaseBehaviour>(this);
    AttachmentList attachments = attachObjects;
    for (const auto& handle : attachments) {
        if (handle->IsFallingRecycle()) {
            handle->Recycle(false, false, -1, true);
        }
    }
    bool destroyInPlace = false;
    for (std::size_t i = decorators.size(); i-- > 0 && self.Get() != nullptr;) {
        DecoratorEntry entry = decorators[i];
        IBubbleDecorator* d = entry.Get();
        if (d == nullptr) {
            decorators.erase(decorators.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (d->DecoratedFalling()) {
            continue;
        }
        destroyInPlace = destroyInPlace || d->FallingDestroy();
        Decorators &= ~d->Point();
        decorators.erase(decorators.begin() + static_cast<std::ptrdiff_t>(i));
        d->Recycle(false);
    }
    if (self.Get() == nullptr) {
        return false;
    }
    if (destroyInPlace) {
        DestroyInPlace(streak);
        return false;
    }
    return BubbleComponent::StartFalling(streak);
}

void BubbleBehaviour::Recycle() {
    RecycleDecorators(false);
    BubbleComponent::Recycle();
}

void BubbleBehaviour::DestroyInPlace(int /*streak*/) { State = BubbleState::DESTROYED; }

void BubbleBehaviour::DropTo(engine::Vector3 world) {
    if (engine::SceneObject* own = gameObject(); own != nullptr) {
        own->SetPosition(world);
    }
    for (const auto& handle : AttachmentList(attachObjects)) {
        handle->SetPosition(world);
    }
    for (const DecoratorEntry& e : decorators) {
        if (IBubbleDecorator* d = e.Get(); d != nullptr) {
            d->Move(world);
        }
    }
}

void BubbleBehaviour::MoveLocal(engine::Vector3 local) {
    engine::SceneObject* own = gameObject();
    if (own == nullptr) {
        return;
    }
    own->localPosition = local;
    DropTo(own->position());
}

IHittable* BubbleBehaviour::FindHittable(BubbleAttachment kind) const noexcept {
    if (kind != BubbleAttachment::SNOW && kind != BubbleAttachment::MEMBRANE) {
        return nullptr;
    }
    for (const auto& handle : attachObjects) {
        if (handle->Type() == kind) {
            return dynamic_cast<IHittable*>(handle.get());
        }
    }
    return nullptr;
}

engine::Vector3 BubbleBehaviour::WorldPosition() const {
    if (engine::SceneObject* own = gameObject(); own != nullptr) {
        return own->position();
    }
    return BubbleComponent::WorldPosition();
}

IFallingReLocator* BubbleBehaviour::FallingReLocator() noexcept {
    for (const auto& handle : attachObjects) {
        if (handle->Type() == BubbleAttachment::CANARY) {
            if (auto* relocator = dynamic_cast<IFallingReLocator*>(handle.get()); relocator != nullptr) {
                return relocator;
            }
        }
    }
    return nullptr;
}

bool BubbleBehaviour::IsDestroyed() const noexcept {
    return IsDestroying() || gameObject() == nullptr || gameObject()->IsDestroying();
}

void BubbleBehaviour::OnDetachAttachment(BubbleAttachment kinds) {
    if ((kinds & BubbleAttachment::MESH) == BubbleAttachment::None) {
        return;
    }
    if (BubbleTable* table = FieldContext::CurrentTable(); table != nullptr) {
        table->RemoveMesh(ID);
    }
}

void StaticBubbleComponent::InitDecorators() {
    ObjectPoolManager* pool = EffectsContext::PoolManager();
    engine::SceneObject* own = gameObject();
    if (pool == nullptr || own == nullptr) {
        return;
    }
    const engine::Vector3 at = own->position();
    if (TreasureBubble || ContainsDecorator(BubbleDecorator::Treasure)) {
        if (TreasureComponent* treasure = TreasureComponent::Create(pool, static_cast<int>(ColorType));
            treasure != nullptr) {
            treasure->Move(at);
            AddDecorator(treasure);
        }
    }
    if (auto effect = BubbleEffect::FromBubbleColor(pool, ColorType); effect != nullptr) {
        effect->Move(at);
        AddDecorator(std::move(effect));
    }
}

void StaticBubbleComponent::SetAlpha(float alpha) {
    if (engine::SceneObject* own = gameObject(); own != nullptr) {
        if (auto* sprite = own->GetComponentInChildren<engine::SpriteRenderer>(); sprite != nullptr) {
            sprite->color.a = alpha;
        }
    }
}

} // namespace game
