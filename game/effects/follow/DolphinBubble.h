#pragma once

#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/rounds/RoundDispatcher.h"
#include "game/foundation/common/IntSet.h"
#include "game/foundation/signals/AsyncSemaphore.h"

#include <memory>

namespace game {

/// DOLPHIN: after every shot, while it hangs in a visible row, it wraps up to three random plain
/// bubbles in membranes, one every 0.4 s from 0.25 s on (PostEffect, dispatcher "DolphinBubble",
/// registered while enabled). The stage waits until every membrane has landed.
class DolphinBubble final : public DynamicBubbleComponent {
public:
    static constexpr const char* DispatcherName = "DolphinBubble";
    static constexpr int MaxTargets = 3;
    static constexpr float FirstSeconds = 0.25f; ///< real time to the first membrane
    static constexpr float StepSeconds = 0.4f;   ///< real time between membranes

    DolphinBubble();
    ~DolphinBubble() override;

    void OnEnable() override;
    void OnDisable() override;

    SemaphorePtr Dispatch(RoundLifecycle stage);
    const RoundDispatcher& Dispatcher() const noexcept { return *_dispatcher; }

private:
    std::unique_ptr<RoundDispatcher> _dispatcher;
    std::shared_ptr<AsyncSemaphore> semaphore;
    IntSet _targetIds;
};

} // namespace game
