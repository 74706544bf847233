#pragma once

#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundDispatcher.h"

#include <memory>

namespace game {

class Chain;
class LoopTransaction;

/// FURNACE: while it hangs in a visible row it spills a lava drop after each shot. At PostSkill it
/// asks the cascade for one post-skill loop; that loop gives it an extra chain, it wobbles and,
/// part way through, drops a Magma on the chain (dispatcher "furnace", registered while enabled).
class FurnaceBubble final : public DynamicBubbleComponent {
public:
    static constexpr const char* DispatcherName = "furnace";

    FurnaceBubble();
    ~FurnaceBubble() override;

    void OnEnable() override;
    void OnDisable() override;
    void RecycleBubble() override;

    SemaphorePtr Dispatch(RoundLifecycle stage);
    SemaphorePtr OnDispatch(LoopTransaction& transaction);
    void SpillMagma(Chain& chain);

    /// Subscribed to the cascade's post-skill loop, not yet spilled.
    bool Subscribed() const noexcept { return _subscribed; }
    const RoundDispatcher& Dispatcher() const noexcept { return *_dispatcher; }

private:
    void Unsubscribe();

    std::unique_ptr<RoundDispatcher> _dispatcher;
    LoopExplosionEvent _onDispatch;
    bool _subscribed = false;
};

} // namespace game
