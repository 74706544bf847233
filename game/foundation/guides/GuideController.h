#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace game {

/// The level screen's guide holder: shows its picture when made, and names the spotlight
/// material's properties the booster-charge guides set.
class GuideController final : public engine::Behaviour {
public:
    /// The spotlight's centre and radius properties.
    static inline const std::string Center = "_Center";
    static inline const std::string Radius = "_Radius";

    /// Set in the scene; activated when the component is made.
    engine::Handle<engine::SceneObject> newima;

    void Awake() override;
};

} // namespace game
