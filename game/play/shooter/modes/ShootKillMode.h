#pragma once

#include "game/play/shooter/modes/ShootKillBubbleCount.h"
#include "game/play/shooter/modes/ShootSkillMode.h"

#include <vector>

namespace game {

class BubbleTable;
class IKillController;

/// The final flurry: the bubbles left are grouped into clusters that the kill controller strikes.
/// It neither spends a bullet nor charges a booster.
class ShootKillMode final : public ShootSkillMode {
public:
    /// Every bubble of a merged cluster lies this close (inclusive, world units) to the centre.
    static constexpr float MergeDistance = 3.63f;

    using ShootSkillMode::ShootSkillMode;

    ShooterMode ShootMode() const override { return ShooterMode::Kill; }
    bool Shoot(std::vector<engine::Vector3> points) override;
    void Enter(std::function<void()> onEnterCompleted) override;

    /// The clusters of the table: connected groups of occupied cells holding at least one plain
    /// colour, in scan order, with nearby groups merged into the first one they fit.
    static std::vector<ShootKillBubbleCount> GroupClusters(const BubbleTable& table);

private:
    IKillController* KillController() const;
    void OnArrived(int cell, AsyncSemaphorePtr signal, bool strike);
};

} // namespace game
