/*
 * Builds tweens for plain values, scene objects, sprites, canvas groups, paths and shakes, and
 * forwards kill requests. A factory with a target refuses null, keeps the target behind a handle
 * and passes a core to Start, which tags it with the target's id and registers it with the
 * TweenManager. In a core, Startup reads the start state and Render writes the value for a loop
 * index and time, so Startup has to come first. In a speed-based value or path core, duration
 * holds a speed until it is converted, once, to seconds.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Console.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>
#include <optional>
#include <random>

namespace engine::Tweens {

namespace {

using engine::detail::TweenCore;

// The arithmetic ValueCore needs from a type: scaling a change, and its size for speed-based
// durations. A type without a specialisation does not compile.
template <typename T>
struct ValueMath;

template <>
struct ValueMath<float> {
    static float Scale(float change, double k) { return static_cast<float>(change * k); }
    static double Distance(float change) { return std::fabs(change); }
};
template <>
struct ValueMath<int> {
    // Rounds to the nearest whole number: a change of 10 at ratio 0.26 gives 3, where a plain cast
    // would give 2.
    static int Scale(int change, double k) { return static_cast<int>(std::lround(change * k)); }
    static double Distance(int change) { return std::abs(change); }
};
template <>
struct ValueMath<Vector2> {
    static Vector2 Scale(Vector2 change, double k) { return change * static_cast<float>(k); }
    static double Distance(Vector2 change) { return change.magnitude(); }
};
template <>
struct ValueMath<Vector3> {
    static Vector3 Scale(Vector3 change, double k) { return change * static_cast<float>(k); }
    static double Distance(Vector3 change) { return change.magnitude(); }
};
template <>
struct ValueMath<Color> {
    static Color Scale(Color change, double k) { return change * static_cast<float>(k); }
    static double Distance(Color c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }
};

// Turns a speed into seconds: 10 units at 4 per second give 2.5. A speed of 0 or less gives 0
// instead of a division by zero.
double SpeedDuration(double distance, double speed) { return speed > 0 ? distance / speed : 0; }

/// A tween of one value between a start read at the start and an end.
template <typename T>
class ValueCore : public TweenCore {
public:
    ValueCore(std::function<T()> getter, std::function<void(T)> setter, T end, double duration_)
        : TweenCore(false), m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end) {
        duration = duration_ > 0 ? duration_ : 0;
    }

    // Settles a speed-based duration before the tween starts, from the value the getter gives now.
    // It works on local copies, so Startup still reads its own start, and sets m_speedResolved so
    // that Startup does not divide by what is now seconds.
    void ResolveSpeedNow() override {
        if (speedBased && !m_speedResolved) {
            T start = m_getter();
            T end = relative ? start + m_end : m_end;
            // Needed before measuring, so that a rotation is timed by its folded change: 350 to 10
            // degrees at 40 per second lasts 0.5 s, not 8.5.
            AdjustEnds(start, end);
            m_speedResolved = true;
            duration = SpeedDuration(ValueMath<T>::Distance(end - start), duration);
        }
    }

protected:
    /// Rotations fold their change here.
    virtual void AdjustEnds(T& /*start*/, T& /*end*/) {}

    bool Startup() override {
        m_start = m_getter();
        T end = relative ? m_start + m_end : m_end;
        AdjustEnds(m_start, end);
        m_change = end - m_start;
        if (speedBased && !m_speedResolved) {
            m_speedResolved = true;
            duration = SpeedDuration(ValueMath<T>::Distance(m_change), duration);
        }
        return true;
    }

    // Writes the start plus the eased share of the change. The eased ratio is not clamped here, so
    // one above 1 carries the value past its end.
    bool Render(int loopIndex, double loopTime) override {
        double ratio = LoopRatio(loopIndex, loopTime);
        T from = m_start;
        if (loopType == LoopType::Incremental) {
            // Shifts the start by the finished loops: for a tween from 2 to 5, loop index 2 starts
            // at 2 + 3 * 2 = 8 and ends at 11.
            from = from + ValueMath<T>::Scale(m_change, loopIndex);
        }
        m_setter(from + ValueMath<T>::Scale(m_change, EasedRatio(ratio)));
        return true;
    }

private:
    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    T m_end;
    T m_start{};
    T m_change{};
    bool m_speedResolved = false;
};

class RotationCore final : public ValueCore<float> {
public:
    RotationCore(std::function<float()> getter, std::function<void(float)> setter, float end, double duration_,
                 RotateMode mode)
        : ValueCore(std::move(getter), std::move(setter), end, duration_), m_mode(mode) {}

protected:
    void AdjustEnds(float& start, float& end) override {
        // A relative end is an offset, so folding it would turn a requested 270 degrees into -90.
        if (m_mode != RotateMode::Fast || relative) {
            return;
        }
        // fmod keeps the sign of its input, so -30 stays -30 and needs the extra 360 to become
        // 330.
        start = std::fmod(start, 360.0f);
        if (start < 0) {
            start += 360.0f;
        }
        // From 350 to 10 the change of -340 becomes 20 and the end 370, so the angle rises through
        // 360 instead of turning back. One turn at most is taken off: from 0 to 720 the change is
        // still 360.
        float change = end - start;
        if (change > 180.0f) {
            change -= 360.0f;
        } else if (change < -180.0f) {
            change += 360.0f;
        }
        end = start + change;
    }

private:
    RotateMode m_mode;
};

// Moves a scene object along a TweenPath, in local or world space. The path is built at startup,
// not at creation, because it begins where the target stands at that time.
class PathCore final : public TweenCore {
public:
    PathCore(SceneObject* target, bool local, std::vector<Vector3> waypoints, double duration_, PathType type,
             int resolution)
        : TweenCore(false), m_target(target), m_local(local), m_waypoints(std::move(waypoints)), m_type(type),
          m_resolution(resolution) {
        duration = duration_ > 0 ? duration_ : 0;
    }

    void ResolveSpeedNow() override {
        if (speedBased && !m_speedResolved) {
            if (SceneObject* target = m_target.Get()) {
                m_speedResolved = true;
                // This path is measured and dropped. Startup builds its own from the position at
                // that time but keeps this duration. If the target is gone, the flag stays unset
                // and duration is still a speed.
                duration = SpeedDuration(Build(Current(*target)).Length(), duration);
            }
        }
    }

protected:
    bool Startup() override {
        SceneObject* target = m_target.Get();
        if (target == nullptr) {
            return false;
        }
        // Render reads m_path without checking it, so it relies on this having run.
        m_path.emplace(Build(Current(*target)));
        if (speedBased && !m_speedResolved) {
            m_speedResolved = true;
            duration = SpeedDuration(m_path->Length(), duration);
        }
        return true;
    }

    bool Render(int loopIndex, double loopTime) override {
        SceneObject* target = m_target.Get();
        if (target == nullptr) {
            return false;
        }
        double ratio = LoopRatio(loopIndex, loopTime);
        // The ease is applied to the progress over the whole path, not to each segment.
        // PointAtProgress clamps to the path's ends, so an ease that overshoots stops there.
        Vector3 point = m_path->PointAtProgress(EasedRatio(ratio));
        if (loopType == LoopType::Incremental && !m_path->Points().empty()) {
            // Each loop is moved on by the vector from the first point to the last: a path from
            // (0, 0, 0) to (4, 0, 0) is shifted by 8 in x at loop index 2.
            point = point + (m_path->Points().back() - m_path->Points().front()) * static_cast<float>(loopIndex);
        }
        if (m_local) {
            target->localPosition = point;
        } else {
            target->SetPosition(point);
        }
        return true;
    }

private:
    Vector3 Current(const SceneObject& target) const { return m_local ? target.localPosition : target.position(); }

    // Puts the start in front of the waypoints, unless the first waypoint lies within 0.0001 of
    // it: a doubled point would add a segment of almost no length and change a curve's tangent
    // there. With no waypoints the path is the start alone, its length is 0 and the target stays
    // put.
    TweenPath Build(Vector3 start) const {
        std::vector<Vector3> points;
        points.reserve(m_waypoints.size() + 1);
        if (m_waypoints.empty() || Vector3::Distance(start, m_waypoints.front()) > 1e-4f) {
            points.push_back(start);
        }
        points.insert(points.end(), m_waypoints.begin(), m_waypoints.end());
        return TweenPath(std::move(points), m_type, m_resolution);
    }

    Handle<SceneObject> m_target;
    bool m_local;
    std::vector<Vector3> m_waypoints;
    PathType m_type;
    int m_resolution;
    std::optional<TweenPath> m_path;
    bool m_speedResolved = false;
};

// Moves the local position through a table of random offsets made at startup, in straight lines
// from one to the next. The table begins and ends with a zero offset, which stands for m_origin.
class ShakeCore final : public TweenCore {
public:
    ShakeCore(SceneObject* target, double duration_, Vector3 strength, int vibrato, float randomness, bool fadeOut,
              std::uint32_t seed)
        : TweenCore(false), m_target(target), m_strength(strength), m_vibrato(vibrato),
          m_randomness(std::clamp(randomness, 0.0f, 180.0f)), m_fadeOut(fadeOut), m_seed(seed) {
        duration = duration_ > 0 ? duration_ : 0;
    }

protected:
    bool Startup() override {
        SceneObject* target = m_target.Get();
        if (target == nullptr) {
            return false;
        }
        m_origin = target->localPosition;
        // At least two shakes, however short the tween: vibrato 10 gives 5 over 0.5 s, but over
        // 0.1 s the result of 1 is raised to 2.
        int shakes = std::max(2, static_cast<int>(std::lround(m_vibrato * duration)));
        std::mt19937 random(m_seed);
        std::uniform_real_distribution<float> anyAngle(0.0f, 360.0f);
        // The constructor's clamp to 0..180 keeps the lower bound from exceeding the upper one,
        // which the distribution requires.
        std::uniform_real_distribution<float> turn(-m_randomness, m_randomness);
        std::uniform_real_distribution<float> depth(-1.0f, 1.0f);
        float angle = anyAngle(random);
        m_offsets.assign(1, Vector3{});
        for (int i = 0; i < shakes; ++i) {
            if (i > 0) {
                angle += 180.0f + turn(random); // bounce back, turned by up to the randomness
            }
            // Falls in equal steps but not to zero: 4 shakes get 1, 0.75, 0.5 and 0.25, and the
            // zero offset added after the loop brings the object home.
            float decay = m_fadeOut ? static_cast<float>(shakes - i) / shakes : 1.0f;
            float radians = angle * 3.14159265f / 180.0f;
            // x and y follow the angle and stay within their axis strength; z has no part in the
            // angle and gets its own random depth.
            m_offsets.push_back({std::cos(radians) * m_strength.x * decay, std::sin(radians) * m_strength.y * decay,
                                 depth(random) * m_strength.z * decay});
        }
        m_offsets.push_back(Vector3{});
        return true;
    }

    bool Render(int loopIndex, double loopTime) override {
        SceneObject* target = m_target.Get();
        if (target == nullptr) {
            return false;
        }
        double ratio = LoopRatio(loopIndex, loopTime);
        // Maps the ratio onto the spans between offsets: 5 shakes make 7 offsets and 6 spans, so
        // 0.75 gives 4.5, halfway from offset 4 to offset 5. Without the clamp, an ease outside
        // 0..1 would index outside the table.
        double at = std::clamp<double>(EasedRatio(ratio), 0.0, 1.0) * (m_offsets.size() - 1);
        // At ratio 1 the position is the last offset itself, so the index stops one earlier and
        // within becomes 1, which keeps index + 1 valid.
        std::size_t index = std::min(static_cast<std::size_t>(at), m_offsets.size() - 2);
        float within = static_cast<float>(at - index);
        Vector3 offset = m_offsets[index] + (m_offsets[index + 1] - m_offsets[index]) * within;
        // Set from m_origin rather than added to the current position, so offsets do not pile up.
        // Other changes to the local position during the shake are overwritten.
        target->localPosition = m_origin + offset;
        return true;
    }

private:
    Handle<SceneObject> m_target;
    Vector3 m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_fadeOut;
    std::uint32_t m_seed;
    Vector3 m_origin{};
    std::vector<Vector3> m_offsets;
};

// The target id has to be set before Register, because the core is moved away there. Without a
// target the id is 0.
Tweener Start(std::unique_ptr<TweenCore> core, const Object* target) {
    core->targetId = target != nullptr ? target->InstanceId() : 0;
    return Tweener(TweenManager::Instance().Register(std::move(core)));
}

template <typename T>
Tweener StartValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                   const Object* target) {
    return Start(std::make_unique<ValueCore<T>>(std::move(getter), std::move(setter), end, duration), target);
}

// Returns true when the caller has to stop: the target is null, and a warning naming the factory
// has gone to the manager.
bool Refuse(const void* target, const char* what) {
    if (target != nullptr) {
        return false;
    }
    TweenManager::Instance().Warn(std::string(what) + ": no target, no tween.");
    return true;
}

// Sums the ancestors' angles without the target's own; an object with no parent gives 0.
float ParentRotation(const SceneObject& target) {
    float sum = 0;
    for (const SceneObject* p = target.parent(); p != nullptr; p = p->parent()) {
        sum += p->localRotationZ;
    }
    return sum;
}

/// A getter and setter pair on a scene object, through a handle.
template <typename T, typename Get, typename Set>
Tweener ObjectValue(const char* what, SceneObject* target, T end, float duration, Get get, Set set) {
    if (Refuse(target, what)) {
        return {};
    }
    // Both closures look the object up on each call. Once it is gone, the getter gives a default
    // value and the setter does nothing.
    Handle<SceneObject> handle(target);
    return StartValue<T>(
        [handle, get] {
            SceneObject* object = handle.Get();
            return object != nullptr ? get(*object) : T{};
        },
        [handle, set](T value) {
            if (SceneObject* object = handle.Get()) {
                set(*object, value);
            }
        },
        end, duration, target);
}

/// A tween of a member of the object reached by `Path` (a member, or an axis of one): a fold of `.*`.
template <auto... Path, typename T>
Tweener MemberTo(const char* what, SceneObject* target, T end, float duration) {
    // For localPosition and x the fold becomes (o.*localPosition).*x, so the setter writes that
    // one axis in place and leaves the others alone.
    return ObjectValue(
        what, target, end, duration, [](SceneObject& o) -> T { return (o.*....*Path); },
        [](SceneObject& o, T value) { (o.*....*Path) = value; });
}

} // namespace

// As in the other To overloads, no target is recorded and the callables run as given, without a
// handle check, so whatever they capture by reference has to outlive the tween.
Tweener To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return StartValue<float>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tweener To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
    return StartValue<int>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tweener To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration) {
    return StartValue<Vector2>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tweener To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration) {
    return StartValue<Vector3>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tweener To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    return StartValue<Color>(std::move(getter), std::move(setter), endValue, duration, nullptr);
}

Tweener MoveTo(SceneObject* target, Vector3 endValue, float duration) {
    return ObjectValue(
        "MoveTo", target, endValue, duration, [](SceneObject& o) { return o.position(); },
        [](SceneObject& o, Vector3 v) { o.SetPosition(v); });
}

Tweener MoveXTo(SceneObject* target, float endValue, float duration) {
    return ObjectValue(
        "MoveXTo", target, endValue, duration, [](SceneObject& o) { return o.position().x; },
        [](SceneObject& o, float x) {
            // The position is read again on each write, so y and z can be moved by something else
            // meanwhile without being undone.
            Vector3 p = o.position();
            o.SetPosition({x, p.y, p.z});
        });
}

Tweener MoveYTo(SceneObject* target, float endValue, float duration) {
    return ObjectValue(
        "MoveYTo", target, endValue, duration, [](SceneObject& o) { return o.position().y; },
        [](SceneObject& o, float y) {
            Vector3 p = o.position();
            o.SetPosition({p.x, y, p.z});
        });
}

Tweener LocalMoveTo(SceneObject* target, Vector3 endValue, float duration) {
    return MemberTo<&SceneObject::localPosition>("LocalMoveTo", target, endValue, duration);
}

Tweener LocalMoveXTo(SceneObject* target, float endValue, float duration) {
    return MemberTo<&SceneObject::localPosition, &Vector3::x>("LocalMoveXTo", target, endValue, duration);
}

Tweener LocalMoveYTo(SceneObject* target, float endValue, float duration) {
    return MemberTo<&SceneObject::localPosition, &Vector3::y>("LocalMoveYTo", target, endValue, duration);
}

Tweener ScaleTo(SceneObject* target, Vector3 endValue, float duration) {
    return MemberTo<&SceneObject::localScale>("ScaleTo", target, endValue, duration);
}

Tweener ScaleTo(SceneObject* target, float uniform, float duration) {
    return ScaleTo(target, Vector3{uniform, uniform, uniform}, duration);
}

Tweener ScaleXTo(SceneObject* target, float endValue, float duration) {
    return MemberTo<&SceneObject::localScale, &Vector3::x>("ScaleXTo", target, endValue, duration);
}

Tweener ScaleYTo(SceneObject* target, float endValue, float duration) {
    return MemberTo<&SceneObject::localScale, &Vector3::y>("ScaleYTo", target, endValue, duration);
}

Tweener RotateTo(SceneObject* target, float endAngle, float duration, RotateMode mode) {
    if (Refuse(target, "RotateTo")) {
        return {};
    }
    Handle<SceneObject> handle(target);
    return Start(std::make_unique<RotationCore>(
                     [handle] {
                         SceneObject* o = handle.Get();
                         return o != nullptr ? ParentRotation(*o) + o->localRotationZ : 0.0f;
                     },
                     [handle](float angle) {
                         if (SceneObject* o = handle.Get()) {
                             // The parents' angles are summed anew on each write, so the world
                             // angle is kept even if a parent turns during the tween: 90 under a
                             // parent at 30 is stored as 60.
                             o->localRotationZ = angle - ParentRotation(*o);
                         }
                     },
                     endAngle, duration, mode),
                 target);
}

// Parents are left out here, so a parent that turns carries the object along.
Tweener LocalRotateTo(SceneObject* target, float endAngle, float duration, RotateMode mode) {
    if (Refuse(target, "LocalRotateTo")) {
        return {};
    }
    Handle<SceneObject> handle(target);
    return Start(std::make_unique<RotationCore>([handle] { return handle ? handle->localRotationZ : 0.0f; },
                                                [handle](float angle) {
                                                    if (SceneObject* o = handle.Get()) {
                                                        o->localRotationZ = angle;
                                                    }
                                                },
                                                endAngle, duration, mode),
                 target);
}

Tweener FadeTo(SpriteRenderer* target, float endAlpha, float duration) {
    if (Refuse(target, "FadeTo")) {
        return {};
    }
    Handle<SpriteRenderer> handle(target);
    return StartValue<float>([handle] { return handle ? handle->color.a : 0.0f; },
                             [handle](float alpha) {
                                 if (SpriteRenderer* r = handle.Get()) {
                                     r->color.a = alpha;
                                 }
                             },
                             endAlpha, duration, target);
}

// Writes all four channels, alpha included, so this and a FadeTo running on the same renderer
// overwrite each other.
Tweener ColorTo(SpriteRenderer* target, Color endValue, float duration) {
    if (Refuse(target, "ColorTo")) {
        return {};
    }
    Handle<SpriteRenderer> handle(target);
    return StartValue<Color>([handle] { return handle ? handle->color : Color{}; },
                             [handle](Color color) {
                                 if (SpriteRenderer* r = handle.Get()) {
                                     r->color = color;
                                 }
                             },
                             endValue, duration, target);
}

Tweener FadeTo(CanvasGroup* target, float endAlpha, float duration) {
    if (Refuse(target, "FadeTo")) {
        return {};
    }
    Handle<CanvasGroup> handle(target);
    return StartValue<float>([handle] { return handle ? handle->alpha : 0.0f; },
                             [handle](float alpha) {
                                 if (CanvasGroup* g = handle.Get()) {
                                     g->alpha = alpha;
                                 }
                             },
                             endAlpha, duration, target);
}

Tweener PathTo(SceneObject* target, std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
    if (Refuse(target, "PathTo")) {
        return {};
    }
    return Start(std::make_unique<PathCore>(target, false, std::move(waypoints), duration, type, resolution), target);
}

Tweener LocalPathTo(SceneObject* target, std::vector<Vector3> waypoints, float duration, PathType type,
                    int resolution) {
    if (Refuse(target, "LocalPathTo")) {
        return {};
    }
    // With true, the start is taken from localPosition and the waypoints are read in the same
    // local space.
    return Start(std::make_unique<PathCore>(target, true, std::move(waypoints), duration, type, resolution), target);
}

Tweener ShakePosition(SceneObject* target, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (Refuse(target, "ShakePosition")) {
        return {};
    }
    TweenManager& manager = TweenManager::Instance();
    // The seed is drawn here and kept in the core, so building the offsets again at startup with
    // the same settings gives the same shake.
    return Start(
        std::make_unique<ShakeCore>(target, duration, strength, vibrato, randomness, fadeOut, manager.NextRandomSeed()),
        target);
}

Sequence CreateSequence() {
    return Sequence(TweenManager::Instance().Register(std::make_unique<engine::detail::SequenceCore>()));
}

int Kill(const Object* target, bool complete) {
    return target != nullptr ? KillTarget(target->InstanceId(), complete) : 0;
}

int KillTarget(std::uint64_t instanceId, bool complete) {
    // TryInstance can return null; then there is nothing to kill and the count is 0.
    TweenManager* manager = TweenManager::TryInstance();
    return manager != nullptr ? manager->KillTarget(instanceId, complete) : 0;
}

int KillById(const TweenId& id, bool complete) {
    TweenManager* manager = TweenManager::TryInstance();
    return manager != nullptr ? manager->Kill(id, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* manager = TweenManager::TryInstance();
    return manager != nullptr ? manager->KillAll(complete) : 0;
}

bool IsTweening(const Object* target) {
    TweenManager* manager = TweenManager::TryInstance();
    // A null target or a missing manager gives false.
    return manager != nullptr && target != nullptr && manager->IsTweening(target->InstanceId());
}

} // namespace engine::Tweens
