#pragma once

#include "engine/media/Animator.h"
#include "engine/scene/Object.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/foundation/signals/AsyncSemaphore.h"

#include <functional>
#include <memory>

namespace game {

/// QUICK_SAND: swallows a shot bubble that lands beside it without a match; the shot's round goes
/// on 0.8 s later. It never bursts itself (not Explosable).
class QuickSandBubble final : public DynamicBubbleComponent {
public:
    static constexpr const char* RootName = "Root";
    static constexpr const char* RecycleState = "FX_Special_Sand_RecycleAni";
    static constexpr float SwallowSeconds = 0.8f; ///< real time

    void Awake() override;

    /// The first neighbour of the bubble's cell, in neighbour order, holding a quick sand; nullptr
    /// for none.
    static QuickSandBubble* QueryQuickSandComponent(const BubbleTable& table, const BubbleComponent& bubble);
    /// The shot vanishes at once; 0.8 s later `action` runs (when set) and the semaphore completes.
    /// Without a level play the semaphore completes at once, then `action` runs.
    void SwallowBubble(BubbleComponent& bubble, std::function<void()> action,
                       std::shared_ptr<AsyncSemaphore> semaphore);

    engine::Animator* RootAnimator() const noexcept { return _animator.Get(); }

private:
    engine::Handle<engine::Animator> _animator;
};

/// Fills the level play's quick-sand seams. Called by the effects' install function.
void InstallQuickSandSeams();

} // namespace game
