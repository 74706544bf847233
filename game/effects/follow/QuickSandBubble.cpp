/*
 * Lets a quick sand bubble swallow a shot that lands next to it. The level play reaches this code
 * through two function seams: one finds a neighbouring quick sand, the other has it remove the
 * shot, play its effects and, after a delay, run the caller's action and complete the semaphore.
 * The paths that cannot swallow still do both, so the waiting round goes on.
 */
#include "game/effects/follow/QuickSandBubble.h"

#include "engine/media/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSession.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/PlayServices.h"

#include <utility>

namespace game {

namespace {

// Accepts a null semaphore and one that is already completed, so a signal given elsewhere is not
// repeated.
void Complete(const std::shared_ptr<AsyncSemaphore>& semaphore) {
    if (semaphore != nullptr && !semaphore->IsCompleted()) {
        semaphore->Notify();
    }
}

} // namespace

// Without the root child or its animator the handle stays empty, and swallowing then just skips
// the animation.
void QuickSandBubble::Awake() {
    DynamicBubbleComponent::Awake();
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        if (engine::SceneObject* root = object->FindChild(RootName); root != nullptr) {
            _animator = root->GetComponent<engine::Animator>();
        }
    }
}

QuickSandBubble* QuickSandBubble::QueryQuickSandComponent(const BubbleTable& table, const BubbleComponent& bubble) {
    for (int id : BubbleExtension::GetNeighbors(bubble)) {
        const BubbleComponent* neighbour = table.LiveBubble(id);
        if (neighbour != nullptr && neighbour->ColorType == BubbleColor::QUICK_SAND) {
            // The lookup is repeated because the first pointer is const. A bubble with the right
            // colour but another type is passed over and the search goes on.
            if (auto* sand = dynamic_cast<QuickSandBubble*>(table.LiveBubble(id)); sand != nullptr) {
                return sand;
            }
        }
    }
    return nullptr;
}

void QuickSandBubble::SwallowBubble(BubbleComponent& bubble, std::function<void()> action,
                                    std::shared_ptr<AsyncSemaphore> semaphore) {
    FieldSession* session = FieldSession::Current();
    if (session == nullptr) {
        Complete(semaphore);
        if (action) {
            action();
        }
        return;
    }
    // Read before the bubble is recycled, since the killed effect is placed there later.
    const engine::Vector3 where = bubble.WorldPosition();
    PlaySound(SoundId::SanQuickBubbleExplosion);
    // The cell is cleared only if it still holds this very bubble, so another bubble filed under
    // the same ID stays on the board. With no table to ask, the clear goes ahead.
    if (const BubbleTable* table = FieldContext::CurrentTable();
        table == nullptr || table->GetBubble(bubble.ID) == &bubble) {
        session->ClearBubble(bubble);
    }
    bubble.RecycleBubble();
    if (engine::Animator* animator = _animator.Get(); animator != nullptr) {
        if (!animator->enabled()) {
            animator->SetEnabled(true);
        }
        animator->Play(RecycleState);
    }
    engine::Handle<engine::SceneObject> effect;
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        effect = pool->RetrieveBubbleKilled(BubbleColor::QUICK_SAND);
        if (engine::SceneObject* object = effect.Get(); object != nullptr) {
            object->SetPosition(where);
            object->SetActive(true);
        }
    }
    // Captures no pointer to the quick sand, so the action and the signal still come if it
    // disappears meanwhile. The action runs before the semaphore completes, so whoever waits on it
    // sees the action's results.
    Components::Handler::Delay(SwallowSeconds, [action = std::move(action), semaphore = std::move(semaphore), effect] {
        if (action) {
            action();
        }
        Complete(semaphore);
        if (engine::SceneObject* object = effect.Get(); object != nullptr) {
            if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
                pool->RecycleBubbleKilled(BubbleColor::QUICK_SAND, object);
            } else {
                engine::Object::Destroy(object);
            }
        }
    });
}

// The functions capture nothing and ask for the current state when called, so they can be
// installed before any quick sand exists.
void InstallQuickSandSeams() {
    play::PlayServices& play = play::PlayServices::Get();
    play.QueryQuickSandComponent = [](const BubbleTable& table, const BubbleComponent& bubble) -> BubbleComponent* {
        return QuickSandBubble::QueryQuickSandComponent(table, bubble);
    };
    play.SwallowBubble = [](BubbleComponent& quickSand, BubbleComponent& bubble, std::function<void()> action,
                            std::shared_ptr<AsyncSemaphore> semaphore) {
        if (auto* sand = dynamic_cast<QuickSandBubble*>(&quickSand); sand != nullptr) {
            sand->SwallowBubble(bubble, std::move(action), std::move(semaphore));
        } else {
            // A bubble that is no quick sand swallows nothing: the shot is left as it is, and the
            // caller gets its signal and action without the delay.
            Complete(semaphore);
            if (action) {
                action();
            }
        }
    };
}

} // namespace game
