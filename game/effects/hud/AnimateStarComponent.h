#pragma once

#include "engine/core/ProcessState.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <functional>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

/// One earned star: after a short pause it flies on a curve into its mark on the top bar, bursts
/// there and is released a little later. Its waits run in real time, so it also flies while the
/// game is paused. At most one star waits in the pending slot. Main thread only.
class AnimateStarComponent : public BaseBehaviour {
public:
    static constexpr float StartDelaySeconds = 1.05f; ///< real time before the flight
    static constexpr float FlySeconds = 0.4f;
    static constexpr float RecycleSeconds = 0.8f; ///< real time from the arrival to the release

    /// Flies to the world position `position`, then runs `action` on arrival.
    void PlayStar(engine::Vector3 position, std::function<void()> action);
    /// The flight's curve from `start` to `position`: the target, then the two control points.
    /// The second control point's height is taken from the start's horizontal coordinate.
    static std::vector<engine::Vector3> PathPoints(engine::Vector3 start, engine::Vector3 position);
    /// Releases the star's object when the star and its object still exist.
    static void RecycleSceneObject(const engine::Handle<AnimateStarComponent>& star);

    /// The star waiting in the pending slot, or nullptr.
    static AnimateStarComponent* ExistComponent() noexcept { return s_exist->Get(); }
    static void SetExistComponent(AnimateStarComponent* star) noexcept { s_exist = star; }
    /// Takes the star out of the pending slot (the play screen's pools go).
    static AnimateStarComponent* PullExistComponemt() noexcept {
        AnimateStarComponent* star = s_exist->Get();
        s_exist->Reset();
        return star;
    }

    void Awake() override;

    /// The burst at the mark; found as the child "Burst" when not set.
    engine::Handle<engine::SceneObject> _ParticleSystem;
    /// The flying picture; found as the child "Main" when not set, else the star's own object.
    engine::Handle<engine::SceneObject> mainTran;

private:
    static inline engine::ProcessState<engine::Handle<AnimateStarComponent>> s_exist{
        "game::AnimateStarComponent::s_exist"};
};

} // namespace game
