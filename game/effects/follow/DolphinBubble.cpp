/*
 * Wraps random plain bubbles in membranes after a shot. While enabled, the dolphin is registered
 * with the round manager, whose PostEffect stage reaches Dispatch through the dispatcher. Dispatch
 * picks its targets at once, starts their flights one by one on timers and returns a semaphore
 * that a shared counter opens after the last landing.
 */
#include "game/effects/follow/DolphinBubble.h"

#include "game/effects/attachments/AttachmentKinds.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/timers/Handler.h"

namespace game {

DolphinBubble::DolphinBubble()
    : _dispatcher(std::make_unique<RoundDispatcher>(DispatcherName,
                                                    [this](RoundLifecycle stage) { return Dispatch(stage); })) {}

DolphinBubble::~DolphinBubble() = default;

void DolphinBubble::OnEnable() {
    DynamicBubbleComponent::OnEnable();
    RoundManager::Instance().RegisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
}

// The manager was given a raw pointer to a dispatcher this object owns, so it must be withdrawn
// before the object goes away.
void DolphinBubble::OnDisable() {
    RoundManager::Instance().UnregisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
    DynamicBubbleComponent::OnDisable();
}

SemaphorePtr DolphinBubble::Dispatch(RoundLifecycle /*stage*/) {
    BubbleTable* table = FieldContext::CurrentTable();
    // A dolphin that does not act returns a completed semaphore, so the stage does not wait for
    // it.
    if (!VisibleInScreen() || State != BubbleState::HANG || table == nullptr) {
        return CompletedSemaphore::Instance();
    }
    semaphore = AsyncSemaphore::Await();
    _targetIds.Clear();
    // Lands are counted down; the signal opens once every started flight has landed.
    auto count = std::make_shared<int>(0);
    // The callbacks keep this copy, so they notify the semaphore of their own shot even if the
    // member has since been replaced.
    auto signal = semaphore;
    auto done = [count, signal] {
        if (--*count == 0) {
            signal->Notify();
        }
    };
    engine::Handle<DolphinBubble> self(this);
    for (int i = 0; i < MaxTargets; ++i) {
        BubbleComponent* target = table->RandomPureBubble(_targetIds);
        if (target == nullptr) {
            break;
        }
        ++*count;
        engine::Handle<BubbleComponent> held(target);
        // The three timers run out after 0.25, 0.65 and 1.05 s.
        Components::Handler::Delay(FirstSeconds + StepSeconds * static_cast<float>(i), [self, held, done] {
            BubbleComponent* bubble = held.Get();
            DolphinBubble* dolphin = self.Get();
            // A lost target still counts as landed; without the call the counter would never reach
            // 0.
            if (bubble == nullptr || dolphin == nullptr || bubble->State != BubbleState::HANG) {
                done();
                return;
            }
            bubble->AddAttachment(BubbleAttachment::MEMBRANE);
            std::shared_ptr<MembraneAttachment> membrane = bubble->FindAttach<MembraneAttachment>();
            if (membrane == nullptr || membrane->SceneObject() == nullptr || dolphin->gameObject() == nullptr) {
                done(); // nothing flies: the stage must not wait for it
                return;
            }
            membrane->StartFly(dolphin->gameObject(), done);
        });
    }
    // With no target picked, no callback will ever open the semaphore.
    if (*count == 0) {
        semaphore->Notify();
    }
    return semaphore;
}

} // namespace game
