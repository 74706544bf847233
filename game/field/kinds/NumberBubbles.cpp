/*
 * Flips a number bubble between adding and subtracting as the rounds go by. The bubble owns a
 * dispatcher that is registered while its object is enabled, and each PostEffect call inverts the
 * sign and swaps the two child sprites. Initialisation takes the starting sign from the cell's
 * flags. The multi-shot kind builds a dispatcher as well, but its callback changes nothing.
 */
#include "game/field/kinds/NumberBubbles.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"

namespace game {

namespace {

engine::SpriteRenderer* SpriteOf(engine::SceneObject* object, const char* name) {
    engine::SceneObject* child = object != nullptr ? object->FindChild(name) : nullptr;
    return child != nullptr ? child->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void Show(engine::SpriteRenderer* sprite, bool shown) {
    if (sprite != nullptr && sprite->gameObject() != nullptr) {
        sprite->gameObject()->SetActive(shown);
    }
}

} // namespace

NumberBubble::NumberBubble(const char* dispatcherName)
    : _dispatcher(std::make_unique<RoundDispatcher>(dispatcherName,
                                                    [this](RoundLifecycle stage) { return Dispatch(stage); })) {}

NumberBubble::~NumberBubble() = default;

void NumberBubble::OnEnable() {
    DynamicBubbleComponent::OnEnable();
    // The manager is handed a raw pointer while the bubble keeps ownership, so OnDisable must
    // withdraw the same pointer from the same stage.
    RoundManager::Instance().RegisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
}

void NumberBubble::OnDisable() {
    RoundManager::Instance().UnregisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
    DynamicBubbleComponent::OnDisable();
}

void NumberBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    _isAdd = !HasFlag(BubbleFlags::AddSubtractState);
    add = SpriteOf(gameObject(), AddName);
    sub = SpriteOf(gameObject(), SubName);
    UpdateState();
}

void NumberBubble::UpdateState() {
    Show(add.Get(), _isAdd);
    Show(sub.Get(), !_isAdd);
}

// The flip is immediate, so the answer is an already completed semaphore and the round has nothing
// to wait for. A bubble that starts at +1 shows -1 after one dispatch and +1 again after two.
SemaphorePtr NumberBubble::Dispatch(RoundLifecycle /*stage*/) {
    _isAdd = !_isAdd;
    UpdateState();
    return CompletedSemaphore::Instance();
}

MultiShotBubble::~MultiShotBubble() = default;

void MultiShotBubble::OnInitialized(IBubblePools* pool) {
    DynamicBubbleComponent::OnInitialized(pool);
    _dispatcher =
        std::make_unique<RoundDispatcher>(DispatcherName, [this](RoundLifecycle stage) { return Dispatch(stage); });
}

SemaphorePtr MultiShotBubble::Dispatch(RoundLifecycle /*stage*/) { return CompletedSemaphore::Instance(); }

} // namespace game
