#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <vector>

namespace engine {
class Behaviour;
}

namespace game {

/// One step of a shake timeline: wait `delay` seconds of game time after the previous step, then
/// shake at `shakeLevel` (a level of the camera-shake settings).
struct ShakeScreenTime {
    float delay = 0;
    int shakeLevel = 0;
};

/// Sits on effect templates: each time its object is enabled during a play it shakes the camera
/// along its timeline. The timeline runs on the play session, so it outlives the object being
/// disabled or pooled; enabling again restarts it. Main thread only.
class ShakeScreenScript : public BaseBehaviour {
public:
    std::vector<ShakeScreenTime> shakeScreenTimeLine;

    void OnEnable() override;
    /// The timeline still runs.
    bool Shaking() const;

private:
    engine::Handle<engine::Behaviour> _host;
    engine::RoutineHandle _shakeRoutine;
};

} // namespace game
