#pragma once

// Behaviours for a scene built to try out flight paths, line drawing and the bouncing fall. Nothing
// in the game places or starts them; they act when an object carrying them is in a scene.

#include "engine/scene/Mesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/common/BaseBehaviour.h"
#include "game/foundation/settings/SceneObjectTemplate.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class SceneObject;
} // namespace engine

namespace game {

/// Orbits an instance of `trail` around the centre, and flies new instances along the
/// "kaleidoscope" path: a curve out to a slot on the circle, along the circle, then straight on.
class TestPath : public BaseBehaviour {
public:
    static constexpr std::string_view AngleLog = "Angle = {0}";
    /// Seconds of one turn of the orbiting instance, and of a flight's first leg.
    static constexpr float TurnSeconds = 0.4f;

    /// A flight from the centre to `endObject` through slot `index` of `count`.
    void Fly();
    /// The three legs through exactly four points (else nothing): a quadratic Bézier from where
    /// `target` is through points 1 to 2 in `duration`, along the circle of `radius` round that start
    /// from `startAngle` to the direction of point 3, then straight to point 4, at `speed` along the
    /// last two legs. The target is destroyed on arrival.
    void DoKaleidoscope(engine::SceneObject* target, float startAngle, float radius,
                        const std::vector<engine::Vector3>& points, float duration, float speed);

    void Start() override;

    engine::Handle<engine::SceneObject> startObject;
    engine::Handle<engine::SceneObject> endObject;
    SceneObjectTemplate trail;
    engine::Handle<engine::SceneObject> cc;
    engine::Handle<engine::SceneObject> selected;
    engine::Handle<engine::SceneObject> unselected;
    int count = 8;
    int index = 0;
    float radius = 1;
    float speed = 5; ///< units per second
    engine::Handle<engine::SceneObject> _circle;

private:
    engine::Vector3 Centre() const;
    engine::Vector3 SlotPoint(int slot) const;
};

/// Draws a textured line quad from `start` to `end` every frame, on the bubble field's default layer.
class DrawMeshScript : public BaseBehaviour {
public:
    static constexpr float Width = 0.64f;
    /// The texture repeats every this many units of line.
    static constexpr float TextureLength = 3;

    void Update() override;
    /// The quad's placement from `start` to `end`.
    static engine::Matrix4x4 LineMatrix(engine::Vector2 start, engine::Vector2 end, float width);
    /// The one mesh record the quad is built into, frame after frame.
    const engine::Mesh& LineMesh() const noexcept { return m_mesh; }

    std::shared_ptr<engine::Material> material;
    engine::Vector2 start;
    engine::Vector2 end;

private:
    engine::Mesh m_mesh;
};

/// Copies its object's local x and y into `localPosition` every frame.
class ShowLocalPosition : public BaseBehaviour {
public:
    void Update() override;
    engine::Vector2 localPosition;
};

/// Starts the bouncing fall of its own object; the end is logged.
class FallScript : public BaseBehaviour {
public:
    static constexpr std::string_view DeadLog = "------------->Dead";

    void StartFalling();

    float startXSpeed = 0;
    float startYSpeed = 0;
    float g = -9.8f;
    float lifeKill = 1;
    float speedKill = 1;
    float planLine = 0;
};

} // namespace game
