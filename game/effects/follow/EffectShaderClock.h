#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Material.h"

#include <memory>

namespace game {

/// Feeds an effect's time-animated material the seconds since the effect started, as "_PastTime",
/// every frame. It counts game time, so a paused game (time scale 0) holds the effect still.
class EffectShaderClock : public engine::Behaviour {
public:
    static constexpr const char* PastTime = "_PastTime";

    /// Set on the template; otherwise taken from the object's sprite renderer when it wakes.
    std::shared_ptr<engine::Material> material;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float m_startTime = 0;
};

} // namespace game
