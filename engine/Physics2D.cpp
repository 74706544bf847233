/*
 * Keeps one process-wide list of colliders and bodies, moves the bodies in fixed steps and answers
 * ray, shape and overlap queries against the colliders. The first registration under an engine
 * hooks Simulate into its FixedStep phase, and the hook goes when both lists are empty. A step
 * moves the bodies first, then compares the touching trigger pairs with those of the step before
 * and calls the listeners. Casts read a frozen copy of the colliders while a Physics2DQueryScope
 * is alive; overlap queries and the simulation read the live list. The shared state has no lock.
 */
#include "engine/Physics2D.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/TriggerListener2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace engine {

using detail::ConvexShape2D;
using detail::kTouchTolerance;
using detail::Vec2d;

namespace {

using ContactKey = std::pair<std::uint64_t, std::uint64_t>;

// Held as handles, not pointers, because a contact outlives the step that found it and either
// collider may be destroyed before the next event is sent.
struct TriggerContact {
    Handle<Collider2D> a;
    Handle<Collider2D> b;
};

/// A collider as a query scope took it.
struct FrozenCollider {
    Collider2D* collider = nullptr;
    bool queryable = false; ///< in the world, and not a trigger unless queries hit triggers
    int layerBit = 0;
    std::vector<ConvexShape2D> shapes;
};

struct World {
    std::vector<Collider2D*> colliders; // creation order, which keeps every pass deterministic
    // Filled by the outermost query scope and emptied when the last one ends; Unregister only
    // switches entries off.
    std::vector<FrozenCollider> frozen;  // the colliders while a query scope is alive
    int queryScopes = 0;
    std::vector<Rigidbody2D*> bodies;
    // The trigger pairs found touching by the last step, less those ended or unregistered since;
    // UpdateTriggers tells Enter from Stay by looking here.
    std::map<ContactKey, TriggerContact> contacts;
    Physics2DSettings settings;
    Engine* hookEngine = nullptr;
    int hookId = 0;
};

World& TheWorld() {
    static World world;
    return world;
}

// Runs on each registration. Without a current engine it does nothing, so the hook waits for a
// later registration. When another engine has become current, the step is hooked there and that
// engine is remembered instead.
void EnsureHook() {
    World& world = TheWorld();
    if (!Engine::HasCurrent() || world.hookEngine == &Engine::Current()) {
        return;
    }
    world.hookEngine = &Engine::Current();
    world.hookId = world.hookEngine->AddFrameHook(FramePhase::FixedStep,
                                                  [] { Physics2D::Simulate(Time::fixedDeltaTime()); });
}

void ReleaseHookWhenEmpty() {
    World& world = TheWorld();
    if (!world.colliders.empty() || !world.bodies.empty() || world.hookEngine == nullptr) {
        return;
    }
    // The stored engine is only followed while it is still the current one; otherwise it may be
    // gone, and the pointer is just dropped.
    if (Engine::HasCurrent() && &Engine::Current() == world.hookEngine) {
        world.hookEngine->RemoveFrameHook(world.hookId);
    }
    world.hookEngine = nullptr;
}

// Row a holds one bit per layer that a ignores: with 3 and 5 ignored, row 3 has 1u << 5 = 32 set.
// A layer outside 0 to 31 has neither row nor bit, so it collides with everything, and the check
// keeps the index and the shift in range.
bool LayersCollide(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        return true;
    }
    return (TheWorld().settings.ignoredLayers[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

bool InMask(const Collider2D& collider, int mask) { return (LayerMask::Bit(collider.layer()) & mask) != 0; }

constexpr int AllLayersMask = ~0;

bool Queryable(const Collider2D& collider, int mask) {
    return collider.IsInWorld() && InMask(collider, mask) &&
           (!collider.isTrigger || TheWorld().settings.queriesHitTriggers);
}

struct Box2 {
    Vec2d min;
    Vec2d max;
    static Box2 Of(const ConvexShape2D& shape) {
        Box2 box;
        shape.Bounds(box.min, box.max);
        return box;
    }
    Box2 Union(const Box2& other) const {
        return {{std::min(min.x, other.min.x), std::min(min.y, other.min.y)},
                {std::max(max.x, other.max.x), std::max(max.y, other.max.y)}};
    }
    // Widened by the same tolerance as the exact tests, so that two shapes a hair apart are not
    // thrown out here before Separate can call them touching.
    bool Overlaps(const Box2& other) const {
        return min.x <= other.max.x + kTouchTolerance && other.min.x <= max.x + kTouchTolerance &&
               min.y <= other.max.y + kTouchTolerance && other.min.y <= max.y + kTouchTolerance;
    }
};

// A vector too short to have a direction, or one whose length is NaN, gives zero, which CastAll
// treats as a cast that stays in place.
Vec2d Normalised(Vector2 v) {
    Vec2d d(v);
    double length = d.Length();
    return length > 1e-12 ? d * (1.0 / length) : Vec2d{};
}

/// A circle around a shape, for the cheap test along a cast.
struct Reach {
    Vec2d centre;
    double radius = 0;
    // The centre is the average of the points and the radius reaches the farthest one, so the
    // circle covers the shape without being the smallest that does. Points (0,0) and (4,0) with a
    // shape radius of 1 give centre (2,0) and radius 2 + 1 plus the tolerance. The shape needs at
    // least one point, as the sum is divided by the count.
    static Reach Of(const ConvexShape2D& shape) {
        Reach reach;
        for (std::size_t i = 0; i < shape.count; ++i) {
            reach.centre = reach.centre + shape.points[i];
        }
        reach.centre = reach.centre * (1.0 / static_cast<double>(shape.count));
        for (std::size_t i = 0; i < shape.count; ++i) {
            reach.radius = std::max(reach.radius, (shape.points[i] - reach.centre).Length());
        }
        reach.radius += shape.radius + kTouchTolerance;
        return reach;
    }
};

/// Every hit of `caster` (placed at `origin`) moving along `direction`, nearest first; with
/// `nearestOnly` at most the nearest one.
std::vector<RaycastHit2D> CastAll(const ConvexShape2D& caster, Vector2 origin, Vector2 direction, float distance,
                                  int mask, bool nearestOnly = false) {
    // Each collider yields at most one hit, from the nearest of its shapes. Frozen shapes are
    // reused as they are; without a scope they are rebuilt for each collider on each cast.
    World& world = TheWorld();
    Vec2d dir = Normalised(direction);
    // A negative or NaN distance becomes 0, which leaves only what the caster touches at its
    // start. Infinity is let through.
    double maxDistance = std::isnan(distance) || distance < 0 ? 0.0 : static_cast<double>(distance);
    Reach casterReach = Reach::Of(caster);
    // Stays at the full distance when all hits are wanted; with nearestOnly it shrinks at each hit
    // kept, so later shapes beyond it skip the exact cast.
    double nearest = maxDistance;

    std::vector<RaycastHit2D> hits;
    std::vector<ConvexShape2D> ownShapes;
    const bool frozen = world.queryScopes > 0;
    const std::size_t count = frozen ? world.frozen.size() : world.colliders.size();
    for (std::size_t index = 0; index < count; ++index) {
        Collider2D* collider = nullptr;
        const std::vector<ConvexShape2D>* found = &ownShapes;
        if (frozen) {
            const FrozenCollider& entry = world.frozen[index];
            if (!entry.queryable || (entry.layerBit & mask) == 0) {
                continue;
            }
            collider = entry.collider;
            found = &entry.shapes;
        } else {
            collider = world.colliders[index];
            if (!Queryable(*collider, mask)) {
                continue;
            }
            ownShapes.clear();
            collider->AppendShapes(ownShapes);
        }
        const std::vector<ConvexShape2D>& shapes = *found;
        std::optional<detail::ShapeCast> best;
        const ConvexShape2D* bestShape = nullptr;
        for (const ConvexShape2D& shape : shapes) {
            // Skip shapes the swept shape cannot reach (or, for a single hit, not before the nearest so far).
            Reach reach = Reach::Of(shape);
            Vec2d toShape = reach.centre - casterReach.centre;
            // Splits the way between the two centres into a part along the cast and a part across
            // it. With dir (1,0), both radii 1 and the target at (10,1.5), sideways is 1.5 against
            // a sum of 2, so the paths can meet, but no earlier than 10 - 2 = 8; if nearest is
            // already 7 the shape is skipped.
            double along = Vec2d::Dot(toShape, dir);
            double sideways = std::abs(Vec2d::Cross(dir, toShape));
            double both = casterReach.radius + reach.radius;
            // Without a direction there is no along or sideways, so the plain distance between the
            // centres decides.
            bool reachable = dir.x == 0 && dir.y == 0 ? toShape.Length() <= both
                                                      : sideways <= both && along >= -both && along - both <= nearest;
            if (!reachable) {
                continue;
            }
            auto cast = detail::Cast(caster, dir, maxDistance, shape);
            // With queriesStartInColliders off, a shape the caster starts in is passed over, yet
            // another shape of the same collider can still be hit.
            if (!cast || (cast->startedOverlapping && !world.settings.queriesStartInColliders)) {
                continue;
            }
            if (!best || cast->distance < best->distance) {
                best = cast;
                bestShape = &shape;
            }
        }
        // In nearest-only mode hits never holds more than one entry, so front() is the best of the
        // colliders seen so far.
        if (!best || (nearestOnly && !hits.empty() && best->distance >= hits.front().distance)) {
            continue;
        }
        RaycastHit2D hit;
        // The caster has not travelled, so distance and fraction keep their defaults and the
        // normal points back against the cast. A wide caster can overlap a shape that its origin
        // lies outside of; then the point is the shape's closest one to the origin, not the origin
        // itself.
        if (best->startedOverlapping) {
            auto closest = detail::Separate(ConvexShape2D::Point(origin), *bestShape);
            hit.centroid = origin;
            hit.point = closest.distance <= 0 ? origin : closest.closest.ToFloat();
            hit.normal = (-dir).ToFloat();
        } else {
            hit.centroid = (Vec2d(origin) + dir * best->distance).ToFloat();
            hit.point = best->point.ToFloat();
            hit.normal = best->normal.ToFloat();
            hit.distance = static_cast<float>(best->distance);
            // The share of the cast used up: a hit at 2.5 of 10 gives 0.25. An infinite or zero
            // length has no useful share and gives 0.
            hit.fraction = std::isfinite(maxDistance) && maxDistance > 0
                               ? static_cast<float>(best->distance / maxDistance)
                               : 0.0f;
        }
        hit.collider = collider;
        hit.gameObject = collider->gameObject();
        hit.rigidbody = collider->attachedRigidbody();
        if (nearestOnly) {
            nearest = best->distance;
            hits.assign(1, hit);
        } else {
            hits.push_back(hit);
        }
    }
    // The stable sort leaves hits at equal distance in the order the colliders were created.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

// A miss comes back as a default-constructed hit, not as an error.
RaycastHit2D First(std::vector<RaycastHit2D> hits) { return hits.empty() ? RaycastHit2D{} : hits.front(); }

// Relies on CastAll's order: when the span is too short, it is the farthest hits that are left
// out. Entries past the returned count are not written.
int CopyNearest(const std::vector<RaycastHit2D>& hits, std::span<RaycastHit2D> results) {
    std::size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

// Bounding boxes are compared first to spare the exact test. The break after a match lists a
// collider once however many of its shapes touch, and firstOnly stops at the earliest created
// match, not the closest.
std::vector<Collider2D*> OverlapAll(const ConvexShape2D& probe, int mask, bool firstOnly) {
    std::vector<Collider2D*> found;
    Box2 probeBox = Box2::Of(probe);
    std::vector<ConvexShape2D> shapes;
    for (Collider2D* collider : TheWorld().colliders) {
        if (!Queryable(*collider, mask)) {
            continue;
        }
        shapes.clear();
        collider->AppendShapes(shapes);
        for (const ConvexShape2D& shape : shapes) {
            if (probeBox.Overlaps(Box2::Of(shape)) && detail::Separate(probe, shape).distance <= kTouchTolerance) {
                found.push_back(collider);
                break;
            }
        }
        if (firstOnly && !found.empty()) {
            break;
        }
    }
    return found;
}

// The collider's own material wins over its body's; with neither set, the default material
// applies.
PhysicsMaterial2D MaterialOf(const Collider2D& collider) {
    if (collider.sharedMaterial) {
        return *collider.sharedMaterial;
    }
    if (Rigidbody2D* body = collider.attachedRigidbody(); body != nullptr && body->sharedMaterial) {
        return *body->sharedMaterial;
    }
    return {};
}

// Keeps the owner beside each shape, because a hit found between two shapes still needs their
// colliders' layers and materials.
struct ColliderShape {
    ConvexShape2D shape;
    Collider2D* collider;
};

/// Moves a dynamic body through its step, bouncing off every other solid collider in its way.
void StepDynamic(Rigidbody2D& body, double dt) {
    // Gravity and drag change the velocity first, and the new velocity then moves the body.
    World& world = TheWorld();
    Vec2d gravity(world.settings.gravity);
    Vec2d v = Vec2d(body.velocity) + gravity * (static_cast<double>(body.gravityScale) * dt);
    // Dividing can slow the body but not turn it round, however strong the drag: dt 0.02 and drag
    // 5 scale v by 1 / 1.1, about 0.91. Negative drag counts as none.
    v = v * (1.0 / (1.0 + dt * std::max(0.0f, body.drag)));

    // Solid colliders of other bodies count as obstacles wherever they stand now, so bodies
    // earlier in the list have already made their move. Only this body is pushed or slowed; the
    // one it hits keeps its velocity.
    std::vector<Collider2D*> own;
    std::vector<Collider2D*> obstacles;
    for (Collider2D* collider : world.colliders) {
        if (!collider->IsInWorld() || collider->isTrigger) {
            continue;
        }
        (collider->attachedRigidbody() == &body ? own : obstacles).push_back(collider);
    }
    Vec2d position(body.position());
    // With no solid collider there is nothing to bounce with, so the body moves straight through
    // everything.
    if (own.empty()) {
        body.SetPosition((position + v * dt).ToFloat());
        body.velocity = v.ToFloat();
        return;
    }

    std::vector<ConvexShape2D> scratch;
    auto shapesOf = [&scratch](const std::vector<Collider2D*>& colliders) {
        std::vector<ColliderShape> shapes;
        for (Collider2D* collider : colliders) {
            scratch.clear();
            collider->AppendShapes(scratch);
            for (const auto& shape : scratch) {
                shapes.push_back({shape, collider});
            }
        }
        return shapes;
    };
    // Built once for all passes, unlike the body's own shapes, which are rebuilt in each pass
    // because SetPosition has moved them.
    std::vector<ColliderShape> targets = shapesOf(obstacles);

    double remaining = dt;
    // Each pass goes to the first obstacle, changes the velocity there and leaves the rest of the
    // time to the next. Four passes bound the work in a tight corner; time still left after them
    // is dropped.
    for (int iteration = 0; iteration < 4 && remaining > 0; ++iteration) {
        Vec2d delta = v * remaining;
        double length = delta.Length();
        // Also keeps the division below from running on a zero length.
        if (length < 1e-12) {
            break;
        }
        Vec2d dir = delta * (1.0 / length);
        std::optional<detail::ShapeCast> best;
        const ColliderShape* bestMover = nullptr;
        const ColliderShape* bestTarget = nullptr;
        std::vector<ColliderShape> movers = shapesOf(own);
        for (const ColliderShape& mover : movers) {
            // The motion is straight, so the box around the start and end places covers the whole
            // path, and targets outside it need no exact cast.
            Box2 swept = Box2::Of(mover.shape).Union(Box2::Of(mover.shape.Translated(delta)));
            for (const ColliderShape& target : targets) {
                if (!LayersCollide(mover.collider->layer(), target.collider->layer()) ||
                    !swept.Overlaps(Box2::Of(target.shape))) {
                    continue;
                }
                auto cast = detail::Cast(mover.shape, dir, length, target.shape);
                if (cast && (!best || cast->distance < best->distance)) {
                    // The pointers lead into movers and targets, so neither vector may grow before
                    // the pass is done with them.
                    best = cast;
                    bestMover = &mover;
                    bestTarget = &target;
                }
            }
        }
        // Nothing in the way: the whole remaining move is made and the step is over. Position is
        // carried in double between passes, not read back from the body.
        if (!best) {
            position = position + delta;
            body.SetPosition(position.ToFloat());
            break;
        }
        Vec2d normal = best->normal;
        double travelled = 0;
        // Already inside an obstacle: the body is pushed out along the separation normal by the
        // depth, so a distance of -0.3 with normal (0,1) lifts it by 0.3. No time is spent on
        // this; travelled stays 0 and the next pass has the same time left.
        if (best->startedOverlapping) {
            auto separation = detail::Separate(bestMover->shape, bestTarget->shape);
            if (separation.distance < -kTouchTolerance) {
                position = position + separation.normal * -separation.distance;
                normal = separation.normal;
            }
        } else {
            travelled = best->distance;
            position = position + dir * travelled;
        }
        body.SetPosition(position.ToFloat());

        double normalSpeed = Vec2d::Dot(v, normal);
        // Only a body moving into the surface is turned; one already leaving keeps its velocity,
        // or it would be pulled back.
        if (normalSpeed < 0) {
            PhysicsMaterial2D a = MaterialOf(*bestMover->collider);
            PhysicsMaterial2D b = MaterialOf(*bestTarget->collider);
            double bounciness = std::max(a.bounciness, b.bounciness);
            // Slow impacts do not bounce, which lets a body come to rest under gravity instead of
            // hopping on.
            if (-normalSpeed < world.settings.bounceThreshold) {
                bounciness = 0;
            }
            // Cancels the speed into the surface and adds the bounce. With v (3,-4), normal (0,1)
            // and bounciness 0.5 the normal speed is -4, the impulse 1.5 * 4 = 6, and v becomes
            // (3,2).
            double impulse = -(1.0 + bounciness) * normalSpeed;
            v = v + normal * impulse;
            Vec2d tangent = v - normal * Vec2d::Dot(v, normal);
            double tangentSpeed = tangent.Length();
            if (tangentSpeed > 0) {
                // Friction grows with the impulse but takes at most the sliding speed, so it can
                // stop a slide and never reverse it. Continuing the example, 0.25 on both sides
                // gives 0.25 * 6 = 1.5, and v goes from (3,2) to (1.5,2).
                double friction = std::sqrt(std::max(0.0f, a.friction) * std::max(0.0f, b.friction));
                v = v - tangent * (std::min(tangentSpeed, friction * impulse) / tangentSpeed);
            }
        }
        // Takes off the share of time used to reach the contact: 0.5 travelled of 2 leaves three
        // quarters.
        remaining *= 1.0 - travelled / length;
    }
    body.velocity = v.ToFloat();
}

enum class TriggerEvent { Enter, Stay, Exit };

// Calls the listeners on the collider's object and on its body's object, if that is another one.
// Handles to them are gathered before the first call, because a callback may change the component
// lists being walked.
void NotifyListeners(TriggerEvent event, const Handle<Collider2D>& self, const Handle<Collider2D>& other) {
    Collider2D* collider = self.Get();
    if (collider == nullptr || other.Get() == nullptr || collider->gameObject() == nullptr) {
        return;
    }
    std::vector<SceneObject*> objects{collider->gameObject()};
    if (Rigidbody2D* body = collider->attachedRigidbody();
        body != nullptr && body->gameObject() != collider->gameObject()) {
        objects.push_back(body->gameObject());
    }
    std::vector<Handle<Behaviour>> listeners;
    for (SceneObject* object : objects) {
        if (object->IsDestroying()) {
            continue;
        }
        for (const auto& component : object->components()) {
            if (dynamic_cast<ITriggerListener2D*>(component.get()) != nullptr) {
                listeners.emplace_back(component.get());
            }
        }
    }
    // A callback may destroy either side; each call re-checks both.
    for (const auto& handle : listeners) {
        Behaviour* behaviour = handle.Get();
        Collider2D* otherCollider = other.Get();
        if (behaviour == nullptr || otherCollider == nullptr || behaviour->IsDestroying() ||
            behaviour->gameObject() == nullptr || behaviour->gameObject()->IsDestroying()) {
            continue;
        }
        // Cannot be null: only components that passed this same cast were put in the list.
        auto* listener = dynamic_cast<ITriggerListener2D*>(behaviour);
        switch (event) {
        case TriggerEvent::Enter:
            listener->OnTriggerEnter2D(*otherCollider);
            break;
        case TriggerEvent::Stay:
            listener->OnTriggerStay2D(*otherCollider);
            break;
        case TriggerEvent::Exit:
            listener->OnTriggerExit2D(*otherCollider);
            break;
        }
    }
}

// Both sides hear the event, each given the other. The second call looks both handles up again, so
// it does nothing if a callback in the first destroyed either collider.
void Notify(TriggerEvent event, const TriggerContact& contact) {
    NotifyListeners(event, contact.a, contact.b);
    NotifyListeners(event, contact.b, contact.a);
}

/// Finds the trigger pairs overlapping now and reports what changed since the last step.
void UpdateTriggers() {
    World& world = TheWorld();
    // Shapes and bounds are worked out once per collider, not once per pair.
    struct Entry {
        Collider2D* collider;
        Rigidbody2D* body;
        std::vector<ConvexShape2D> shapes;
        Box2 bounds;
    };
    std::vector<Entry> entries;
    for (Collider2D* collider : world.colliders) {
        if (!collider->IsInWorld()) {
            continue;
        }
        Entry entry{collider, collider->attachedRigidbody(), {}, {}};
        collider->AppendShapes(entry.shapes);
        if (entry.shapes.empty()) {
            continue;
        }
        // Starts from a real shape, as a default box could stretch the bounds to a place the
        // collider does not reach.
        entry.bounds = Box2::Of(entry.shapes.front());
        for (const auto& shape : entry.shapes) {
            entry.bounds = entry.bounds.Union(Box2::Of(shape));
        }
        entries.push_back(std::move(entry));
    }

    std::map<ContactKey, TriggerContact> now;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& a = entries[i];
        // Starting at i + 1 visits each pair once, with the earlier created collider first. The
        // key of a pair thus comes out the same in each step, which the comparison with the old
        // contacts depends on.
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const Entry& b = entries[j];
            // A trigger needs a trigger on one side and a body on at least one; a body's own
            // colliders never trigger each other.
            if (!(a.collider->isTrigger || b.collider->isTrigger) || (a.body == nullptr && b.body == nullptr) ||
                a.body == b.body || !LayersCollide(a.collider->layer(), b.collider->layer()) ||
                !a.bounds.Overlaps(b.bounds)) {
                continue;
            }
            bool touching = false;
            for (const auto& pa : a.shapes) {
                for (const auto& pb : b.shapes) {
                    if (detail::Separate(pa, pb).distance <= kTouchTolerance) {
                        touching = true;
                        break;
                    }
                }
                if (touching) {
                    break;
                }
            }
            if (touching) {
                now.emplace(ContactKey{a.collider->InstanceId(), b.collider->InstanceId()},
                            TriggerContact{a.collider, b.collider});
            }
        }
    }

    auto before = std::move(world.contacts);
    // The new contacts are stored before any callback runs, so a collider that is disabled or
    // destroyed in one ends its contacts in the current set. The events are sent from local copies
    // that such changes do not touch.
    world.contacts = now;
    // If A and B touched before and B and C touch now, the list becomes Exit A, Stay B, Enter C,
    // and the sort below sends it as Exit A, Enter C, Stay B.
    std::vector<std::pair<TriggerEvent, TriggerContact>> events;
    for (const auto& [key, contact] : before) {
        if (!now.contains(key)) {
            events.emplace_back(TriggerEvent::Exit, contact);
        }
    }
    for (const auto& [key, contact] : now) {
        events.emplace_back(before.contains(key) ? TriggerEvent::Stay : TriggerEvent::Enter, contact);
    }
    // Exits first, so an object leaving one trigger for another hears them in that order.
    std::stable_sort(events.begin(), events.end(), [](const auto& x, const auto& y) {
        auto rank = [](TriggerEvent e) { return e == TriggerEvent::Exit ? 0 : e == TriggerEvent::Enter ? 1 : 2; };
        return rank(x.first) < rank(y.first);
    });
    for (const auto& [event, contact] : events) {
        Notify(event, contact);
    }
}

} // namespace

// Scopes may nest; only the outermost takes the copy. Until the last one ends, casts do not see
// colliders that move, change layer or are registered in the meantime.
Physics2DQueryScope::Physics2DQueryScope() {
    World& world = TheWorld();
    if (world.queryScopes++ > 0) {
        return;
    }
    world.frozen.clear();
    world.frozen.reserve(world.colliders.size());
    for (Collider2D* collider : world.colliders) {
        FrozenCollider entry;
        entry.collider = collider;
        // Frozen for all layers, because the mask is only known at each cast, which tests it
        // against layerBit.
        entry.queryable = Queryable(*collider, AllLayersMask);
        entry.layerBit = LayerMask::Bit(collider->layer());
        if (entry.queryable) {
            collider->AppendShapes(entry.shapes);
        }
        world.frozen.push_back(std::move(entry));
    }
}

Physics2DQueryScope::~Physics2DQueryScope() {
    World& world = TheWorld();
    if (--world.queryScopes == 0) {
        world.frozen.clear();
    }
}

Physics2DSettings& Physics2D::Settings() { return TheWorld().settings; }

// Both rows are written, so the answer is the same whichever layer is asked about first. Layers
// outside 0 to 31 are ignored.
void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        return;
    }
    auto& ignored = TheWorld().settings.ignoredLayers;
    auto set = [&](int row, int column) {
        auto& bits = ignored[static_cast<std::size_t>(row)];
        bits = ignore ? (bits | (1u << column)) : (bits & ~(1u << column));
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) { return !LayersCollide(layerA, layerB); }

// A ray is a point swept along the direction, so it shares all of CastAll with the circle and box
// casts.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return First(CastAll(ConvexShape2D::Point(origin), origin, direction, distance, layerMask, true));
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return CastAll(ConvexShape2D::Point(origin), origin, direction, distance, layerMask);
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                               int layerMask) {
    return CopyNearest(RaycastAll(origin, direction, distance, layerMask), results);
}

// The sign of the radius is dropped, here and in the other circle queries.
RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
    return First(
        CastAll(ConvexShape2D::Point(origin, std::abs(radius)), origin, direction, distance, layerMask, true));
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   int layerMask) {
    return CastAll(ConvexShape2D::Point(origin, std::abs(radius)), origin, direction, distance, layerMask);
}

int Physics2D::CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                                  float distance, int layerMask) {
    return CopyNearest(CircleCastAll(origin, radius, direction, distance, layerMask), results);
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                int layerMask) {
    return First(CastAll(ConvexShape2D::Box(origin, size, angle), origin, direction, distance, layerMask, true));
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance, int layerMask) {
    return CastAll(ConvexShape2D::Box(origin, size, angle), origin, direction, distance, layerMask);
}

int Physics2D::BoxCastNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                               std::span<RaycastHit2D> results, float distance, int layerMask) {
    return CopyNearest(BoxCastAll(origin, size, angle, direction, distance, layerMask), results);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto found = OverlapAll(ConvexShape2D::Point(point), layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return OverlapAll(ConvexShape2D::Point(point), layerMask, false);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    auto found = OverlapAll(ConvexShape2D::Point(point, std::abs(radius)), layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    return OverlapAll(ConvexShape2D::Point(point, std::abs(radius)), layerMask, false);
}

// A zero, negative or NaN step moves no dynamic body but still refreshes the trigger contacts and
// sends their events.
void Physics2D::Simulate(float step) {
    double dt = step > 0 ? static_cast<double>(step) : 0.0;
    // No user code runs while bodies move, so the list cannot change under us.
    for (Rigidbody2D* body : TheWorld().bodies) {
        if (!body->IsSimulating()) {
            continue;
        }
        if (body->bodyType == RigidbodyType2D::Dynamic) {
            StepDynamic(*body, dt);
        } else if (body->bodyType == RigidbodyType2D::Kinematic) {
            body->StepKinematic(dt);
        }
    }
    // Comes after all bodies have moved, so pairs are judged by final places, and the listeners,
    // which may register or destroy bodies, run outside the loop above.
    UpdateTriggers();
}

// Keeps the bare pointer, so the collider must be unregistered before it is destroyed.
void Physics2D::Register(Collider2D* collider) {
    TheWorld().colliders.push_back(collider);
    EnsureHook();
}

void Physics2D::Unregister(Collider2D* collider) {
    World& world = TheWorld();
    std::erase(world.colliders, collider);
    // A query scope never hands out a collider that has gone.
    for (FrozenCollider& entry : world.frozen) {
        if (entry.collider == collider) {
            entry.queryable = false;
        }
    }
    std::uint64_t id = collider->InstanceId();
    // Drops the contacts without an Exit; EndContacts has to run before this if the listeners are
    // to hear of it.
    std::erase_if(world.contacts, [id](const auto& entry) { return entry.first.first == id || entry.first.second == id; });
    ReleaseHookWhenEmpty();
}

void Physics2D::Register(Rigidbody2D* body) {
    TheWorld().bodies.push_back(body);
    EnsureHook();
}

void Physics2D::Unregister(Rigidbody2D* body) {
    std::erase(TheWorld().bodies, body);
    ReleaseHookWhenEmpty();
}

// Goes up from the object through its parents and returns the nearest body, passing over bodies
// being destroyed. Null when there is none or the object is null.
Rigidbody2D* Physics2D::BodyOf(const SceneObject* object) {
    // Bodies are few (walls, bullets, drops) and colliders many, so search the bodies.
    const auto& bodies = TheWorld().bodies;
    if (bodies.empty()) {
        return nullptr;
    }
    for (; object != nullptr; object = object->parent()) {
        for (Rigidbody2D* body : bodies) {
            if (body->gameObject() == object && !body->IsDestroying()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Physics2D::EndContacts(Collider2D* collider) {
    World& world = TheWorld();
    std::uint64_t id = collider->InstanceId();
    // Destruction (scene unloads and engine shutdown included) ends contacts silently: the other
    // side may be half torn down already.
    SceneObject* object = collider->gameObject();
    bool silent = collider->IsDestroying() || object == nullptr || object->IsDestroying();
    // The contacts are taken out of the map before anyone is told, since a callback may change the
    // map and break a walk over it. They are removed in the silent case too, so the next step
    // reports no late Exit for them.
    std::vector<TriggerContact> ended;
    for (auto it = world.contacts.begin(); it != world.contacts.end();) {
        if (it->first.first == id || it->first.second == id) {
            ended.push_back(it->second);
            it = world.contacts.erase(it);
        } else {
            ++it;
        }
    }
    if (silent) {
        return;
    }
    for (const auto& contact : ended) {
        Notify(TriggerEvent::Exit, contact);
    }
}

} // namespace engine
