#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/common/BaseBehaviour.h"
#include "game/foundation/common/SceneObjectRecyclers.h"

#include <functional>
#include <memory>

namespace game {

class BubbleShooter;

/// Turns the bullets left at a victory into score: they fly as trails from the gun to the score
/// counter, 500 points each, and a fire-power effect closes the show. The player may skip it.
class LevelEndController : public BaseBehaviour {
public:
    using Template = std::function<engine::SceneObject*()>;

    static constexpr int ScorePerBullet = 500;
    static constexpr int MaxIdle = 6;
    static constexpr float StepSeconds = 0.05f;

    /// The session calls this on ID_ACTION_SKIP.
    void SkipShootingBullets() noexcept { SkipShootingAction = true; }
    /// The session calls this when it loads a level.
    void ResetSkipSkill() noexcept { SkipShootingAction = false; }

    /// The victory's bullet show, stepped; the gun was emptied and set upright before.
    engine::Routine ShootRemainingBullets(BubbleShooter* shooter);
    /// One bullet's trail from the gun to the counter.
    void ShowTrail(engine::Vector3 start, engine::Vector3 end);

    Template bulletTrail;
    Template bulletHit;
    engine::Handle<engine::SceneObject> firePower;
    engine::Handle<engine::SceneObject> scoreAnchor;
    engine::Handle<engine::SceneObject> coinAnchor;
    bool SkipShootingAction = false;
    /// The level is a coin level (its trails end at the coin counter).
    std::function<bool()> isCoinLevel;

    ReferenceSceneObjectRecycler* TrailRecycler() const noexcept { return _bulletTrailRecycler.get(); }
    ReferenceSceneObjectRecycler* HitRecycler() const noexcept { return _bulletHitRecycler.get(); }

protected:
    void Awake() override;

private:
    void SkipRest(BubbleShooter* shooter);
    void ScoreChanged();

    std::unique_ptr<ReferenceSceneObjectRecycler> _bulletTrailRecycler;
    std::unique_ptr<ReferenceSceneObjectRecycler> _bulletHitRecycler;
};

} // namespace game
