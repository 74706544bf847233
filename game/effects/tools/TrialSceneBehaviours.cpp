/*
 * Moves and draws objects to try out motion: an endless orbit, a three-leg flight, a stretched
 * line quad, a position readout and a bouncing fall. A flight begins in Fly, which creates the
 * flyer at the centre, works out the points its path goes through and hands them to
 * DoKaleidoscope, which chains the tweens and destroys the flyer at the end. Angles are in
 * degrees, counter-clockwise from +x. The tween callbacks hold handles and look their objects up
 * at each step, because an object may go before its tween ends.
 */
#include "game/effects/tools/TrialSceneBehaviours.h"

#include "engine/core/Console.h"
#include "engine/scene/GL.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/motion/Animators.h"
#include "game/field/motion/FallingMonitor.h"
#include "game/foundation/common/VectorUtils.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180;

// 0 degrees lies on +x and 90 straight above the centre. The result has z = 0 whatever the
// centre's depth.
engine::Vector3 OnCircle(engine::Vector3 centre, float degrees, float radius) {
    return {centre.x + std::cos(degrees * DegreesToRadians) * radius,
            centre.y + std::sin(degrees * DegreesToRadians) * radius, 0};
}

void Place(const engine::Handle<engine::SceneObject>& marker, engine::Vector3 at) {
    if (engine::SceneObject* object = marker.Get(); object != nullptr) {
        object->SetPosition(at);
    }
}

} // namespace

// ---- TestPath -----------------------------------------------------------------------------------

engine::Vector3 TestPath::Centre() const {
    const engine::SceneObject* centre = startObject.Get();
    return centre != nullptr ? centre->position() : engine::Vector3{};
}

// Divides by count, so count must not be 0; Fly checks that first. Slot 2 of 8 is at 2 * 360 / 8 =
// 90 degrees.
engine::Vector3 TestPath::SlotPoint(int slot) const {
    return OnCircle(Centre(), static_cast<float>(slot) * 360.0f / static_cast<float>(count), radius);
}

void TestPath::Start() {
    if (!trail) {
        return;
    }
    engine::SceneObject* circle = trail();
    _circle = circle;
    if (circle == nullptr) {
        return;
    }
    // The getter and the setter share this value and outlive Start, so it lives on the heap.
    auto angle = std::make_shared<float>(0.0f);
    engine::Handle<TestPath> self(this);
    engine::Tweens::To([angle] { return *angle; },
                       [angle, self, held = _circle](float value) {
                           *angle = value;
                           const TestPath* path = self.Get();
                           if (engine::SceneObject* object = held.Get(); path != nullptr && object != nullptr) {
                               // The centre is read afresh at each step, so the orbit follows
                               // startObject when that moves.
                               object->SetPosition(OnCircle(path->Centre(), value, path->radius));
                           }
                       },
                       360.0f, TurnSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetTarget(circle);
}

void TestPath::Fly() {
    if (!trail || count <= 0) {
        return;
    }
    engine::SceneObject* flyer = trail();
    if (flyer == nullptr) {
        return;
    }
    const engine::Vector3 centre = Centre();
    flyer->SetPosition(centre);
    const float step = 360.0f / static_cast<float>(count);
    const engine::Vector3 slot = SlotPoint(index);
    Place(cc, slot);
    // Slot 0 wraps round to the last one: with 8 slots its neighbour is slot 7, at 315 degrees.
    const engine::Vector3 previous = SlotPoint(index == 0 ? count - 1 : index - 1);
    // Where the perpendicular from the centre meets the chord between the two slots.
    const engine::Vector3 foot = VectorUtils::GetPerpendicular(previous, slot, previous, slot);

    const engine::SceneObject* endObj = endObject.Get();
    // Without an end object the destination is the centre itself, so the distance below is 0 and
    // the flight takes the direct branch.
    const engine::Vector3 destination = endObj != nullptr ? endObj->position() : centre;
    // A destination inside the circle has no tangent to leave the orbit by, so the flyer goes
    // straight there. The tween is speed-based: 0.5 units at speed 5 take 0.1 s.
    if (engine::Vector3::Distance(destination.xy(), centre.xy()) <= radius) {
        engine::Tweens::MoveTo(flyer, destination, speed)
            .SetSpeedBased()
            .OnComplete([held = engine::Handle<engine::SceneObject>(flyer)] { engine::Object::Destroy(held.Get()); });
        return;
    }
    const auto touches = VectorUtils::TryGetCircleInteract(centre, destination, radius);
    if (!touches.has_value()) {
        // The instance has already been created, so giving up has to destroy it.
        engine::Object::Destroy(flyer);
        return;
    }
    // The point whose way on to the destination turns the same way as the centre's.
    const engine::Vector2 fromCentre = (destination - centre).xy().normalized();
    const engine::Vector2 fromFirst = (destination - touches->first).xy().normalized();
    // Example: centre (0, 0), radius 1, destination (2, 0), touch points (0.5, 0.866) and (0.5,
    // -0.866). Seen from the upper point the destination lies at -30 degrees, from the lower one
    // at +30, so the lower is picked. There a counter-clockwise orbit already heads for the
    // destination, and the flyer leaves it without a corner.
    const bool firstPicked = engine::Vector2::SignedAngle(fromCentre, fromFirst) >= 0;
    const engine::Vector3 picked = firstPicked ? touches->first : touches->second;
    const engine::Vector3 other = firstPicked ? touches->second : touches->first;
    Place(selected, picked);
    Place(unselected, other);
    DoKaleidoscope(flyer, static_cast<float>(index) * step, radius, {foot, slot, picked, destination}, TurnSeconds,
                   speed);
}

void TestPath::DoKaleidoscope(engine::SceneObject* target, float startAngle, float radius,
                              const std::vector<engine::Vector3>& points, float duration, float speed) {
    // The durations of the last two legs are lengths divided by speed, so it has to be above zero.
    if (target == nullptr || points.size() != 4 || speed <= 0) {
        return;
    }
    // The target must already stand at the circle's centre, and points[1] must lie on the circle
    // at startAngle; otherwise the target jumps when the orbit takes over from the curve.
    const engine::Vector3 centre = target->position();
    const engine::Handle<engine::SceneObject> held(target);
    auto progress = std::make_shared<float>(0.0f);
    engine::Tweener curve =
        engine::Tweens::To([progress] { return *progress; },
                           [progress, held, centre, p1 = points[0], p2 = points[1]](float value) {
                               *progress = value;
                               if (engine::SceneObject* object = held.Get(); object != nullptr) {
                                   object->SetPosition(Animators::GetQuoteBezier(centre, p1, p2, value));
                               }
                           },
                           1.0f, duration);
    curve.SetTarget(target);

    // Counter-clockwise from the slot's direction to the picked point's.
    const engine::Vector2 from = (points[1] - centre).xy();
    const engine::Vector2 to = (points[2] - centre).xy();
    float angle = engine::Vector2::Angle(from, to);
    // Angle gives the shorter way round, at most 180, but the orbit runs counter-clockwise only.
    // From (1, 0) to (0.5, -0.866) the signed angle is -60, so the orbit covers 360 - 60 = 300.
    if (engine::Vector2::SignedAngle(from, to) < 0) {
        angle = 360 - angle;
    }
    engine::Console::Log(fmt::format(AngleLog, angle));
    // The seconds of a full turn, scaled to the arc: radius 1, speed 5 and 300 degrees give 6.283
    // / 5 / 360 * 300, about 1.05 s.
    const float orbitSeconds = radius * 2 * std::numbers::pi_v<float> / speed / 360 * angle;
    auto orbitAngle = std::make_shared<float>(startAngle);
    // The end angle may pass 360 and still lands on the picked point: 315 + 345 = 660 is the same
    // place as 300.
    engine::Tweener orbit = engine::Tweens::To([orbitAngle] { return *orbitAngle; },
                                               [orbitAngle, held, centre, radius](float value) {
                                                   *orbitAngle = value;
                                                   if (engine::SceneObject* object = held.Get(); object != nullptr) {
                                                       object->SetPosition(OnCircle(centre, value, radius));
                                                   }
                                               },
                                               startAngle + angle, orbitSeconds);
    orbit.SetTarget(target);

    const float straightSeconds = engine::Vector3::Distance(points[2], points[3]) / speed;
    engine::Tweens::CreateSequence()
        .Append(curve)
        .Append(orbit)
        .Append(engine::Tweens::MoveTo(target, points[3], straightSeconds))
        .SetTarget(target)
        .OnComplete([held] { engine::Object::Destroy(held.Get()); });
}

// ---- DrawMeshScript -----------------------------------------------------------------------------

engine::Matrix4x4 DrawMeshScript::LineMatrix(engine::Vector2 start, engine::Vector2 end, float width) {
    const engine::Vector3 a{start.x, start.y, 0};
    const engine::Vector3 delta = engine::Vector3{end.x, end.y, 0} - a;
    const float length = delta.magnitude();
    // A line of no length has no direction; +x stands in to avoid dividing by zero, and the quad
    // collapses to nothing.
    const engine::Vector3 d = length > 0 ? delta * (1 / length) : engine::Vector3{1, 0, 0};
    // The backward axis made perpendicular to the line: in the plane it stays (0, 0, -1).
    engine::Vector3 u{0, 0, -1};
    const float along = u.x * d.x + u.y * d.y + u.z * d.z;
    u = u - d * along;
    u = u * (1 / u.magnitude());
    const engine::Vector3 s{d.y * u.z - d.z * u.y, d.z * u.x - d.x * u.z, d.x * u.y - d.y * u.x};
    engine::Matrix4x4 matrix;
    // Mesh x runs along the line and mesh y across it. From (0, 0) to (3, 0) with width 0.64, the
    // corner (1, 0.5) lands on (3, 0.32).
    matrix.SetColumn(0, d * length, 0);
    matrix.SetColumn(1, s * (width / s.magnitude()), 0);
    matrix.SetColumn(2, u, 0);
    matrix.SetColumn(3, a, 1);
    return matrix;
}

void DrawMeshScript::Update() {
    const float length = engine::Vector3::Distance(engine::Vector3(start), engine::Vector3(end));
    const float r = length / TextureLength;
    // The corners stay one unit long and wide, because the matrix does the stretching and turning.
    // Only the uv depends on the length: a line of 4.5 units gives r = 1.5, one and a half
    // repeats.
    m_mesh.vertices = {{0, -0.5f, 0}, {1, -0.5f, 0}, {0, 0.5f, 0}, {1, 0.5f, 0}};
    m_mesh.triangles = {0, 1, 3, 3, 2, 0};
    m_mesh.uv = {{0, 0}, {r, 0}, {0, 1}, {r, 1}};
    engine::Graphics::DrawMesh(m_mesh, LineMatrix(start, end, Width), material.get(), BubbleScreen::LayerDefault());
}

// ---- ShowLocalPosition, FallScript --------------------------------------------------------------

void ShowLocalPosition::Update() { localPosition = {gameObject()->localPosition.x, gameObject()->localPosition.y}; }

void FallScript::StartFalling() {
    // The end callback captures nothing, so it does not depend on this behaviour still being there
    // when the fall ends.
    FallingMonitor::DoParabola(gameObject(), startXSpeed, startYSpeed, g, lifeKill, speedKill, planLine,
                               [] { engine::Console::Log(DeadLog); });
}

} // namespace game
