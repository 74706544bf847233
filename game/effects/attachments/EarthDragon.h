#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <string_view>

namespace engine {
class Animator;
class SceneObject;
class SkeletonAnimation;
} // namespace engine

namespace game {

class BubbleComponent;

/// The earth dragon's template behaviour. No game code drives it; the template's animation events may.
class EarthDragonComponent : public BaseBehaviour {
public:
    /// Shows the body.
    void Settle();
    void Fly() {}
    engine::Animator* LeftWing() const;
    engine::Animator* RightWing() const;

    engine::Handle<engine::Animator> _leftWing;
    engine::Handle<engine::Animator> _rightWing;
    engine::Handle<engine::SceneObject> _spark;
    engine::Handle<engine::SceneObject> _body;
    engine::Handle<engine::SceneObject> _fire;
    engine::Handle<BubbleComponent> bubble;
};

/// The earth dragon's crash: a skeletal animation shown a moment after it is triggered.
class EarthDargonCrash : public BaseBehaviour {
public:
    static constexpr std::string_view AnimationName = "animation";
    /// Real time between the trigger and the crash showing.
    static constexpr float ShowDelay = 0.2f;

    /// Hides the crash animation's object; 0.2 s later shows it and plays "animation" once on track 0.
    void Trigger();

    engine::Handle<engine::SkeletonAnimation> animation;
};

} // namespace game
