#pragma once

#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/play/shooter/modes/ShootModeBase.h"

namespace game {

/// The ordinary shot: the current bullet flies along the path and becomes a bubble on its landing
/// seat, or bursts where it arrives when the seat is gone.
class ShootBubbleMode final : public ShootModeBase {
public:
    using ShootModeBase::ShootModeBase;

    ShooterMode ShootMode() const override { return ShooterMode::Bubble; }
    static constexpr bool CanSwitch = true;
    static constexpr bool IsRenderColorTrack = true;

    /// Swaps the shooter's two bullets.
    bool Switch() override;
    bool Shoot(std::vector<engine::Vector3> points) override;
    void Enter(std::function<void()> onEnterCompleted) override;
    void Quit(std::function<void()> onQuitCompleted) override;

private:
    void OnArrived(int seat, engine::Vector3 direction, AsyncSemaphorePtr signal);
};

} // namespace game
