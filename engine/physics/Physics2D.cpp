#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/physics/TriggerListener2D.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace engine {

using detail::ConvexShape2D;
using detail::kTouchTolerance;
using detail::Vec2d;

namespace {

using ContactKey = std::pair<std::uint64_t, std::uint64_t>;

struct TriggerContact {
    Handle<Collider2D> a;
    Handle<Collider2D> b;
};

Vec2d Normalised(Vector2 v) {
    Vec2d d(v);
    double length = d.Length();
    return length > 1e-12 ? d * (1.0 / length) : Vec2d{};
}

/// A circle around a shape, for the cheap test along a cast.
struct Reach {
    Vec2d centre;
    double radius = 0;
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

/// A collider as a query scope took it.
struct FrozenCollider {
    Collider2D* collider = nullptr;
    bool queryable = false; ///< in the world, and not a trigger unless queries hit triggers
    int layerBit = 0;
    std::vector<ConvexShape2D> shapes;
    std::vector<Reach> reaches; ///< one per shape, as a cast computes it
};

/// The frozen colliders binned by where their shapes' reach circles are centred, so that a cast
/// visits only the colliders near its line. Colliders with a large shape (walls) are in `always`.
/// A cast still tests its candidates in creation order with the same filter as a full pass, so
/// the grid only leaves out colliders that filter would skip whatever the nearest hit so far.
class CastGrid {
public:
    void Build(const std::vector<FrozenCollider>& frozen);
    bool Built() const { return m_built; }
    void Clear() { m_built = false; }
    /// Ascending indices into `frozen` of every collider that may pass the cast filter for a
    /// caster of `casterReach` moving along unit `dir` (not zero) for at most `maxDistance`:
    /// every collider whose shapes could be met within that distance, and maybe a few more.
    const std::vector<std::uint32_t>& Candidates(const Reach& casterReach, Vec2d dir, double maxDistance);
    /// The same colliders, each once, in no set order.
    template <typename Fn>
    void ForEachCandidate(const Reach& casterReach, Vec2d dir, double maxDistance, Fn&& fn);
    /// The last candidates hold every collider the cast could meet at any distance.
    bool CoveredAll() const { return m_coveredAll; }

private:
    /// A shape with a reach radius above this goes to `always`.
    static constexpr double LargeReach = 2.0;
    /// Slack on every bound, far above rounding at world sizes.
    static constexpr double Margin = 1e-3;

    bool m_built = false;
    Vec2d m_min; ///< bounds of the binned centres
    Vec2d m_max;
    double m_cell = 1;
    double m_perCell = 1; ///< 1 / m_cell
    int m_columns = 0;
    int m_rows = 0;
    double m_reach = 0;                 ///< the largest binned reach radius
    std::vector<std::uint32_t> m_start; ///< per cell, its first entry in m_items (one extra at the end)
    std::vector<std::uint32_t> m_items;
    std::vector<std::uint32_t> m_always;
    std::vector<std::uint32_t> m_stamp; ///< per collider, the query that last collected it
    std::uint32_t m_query = 0;
    std::vector<std::uint32_t> m_candidates;
    bool m_coveredAll = true;
};

struct World {
    std::vector<Collider2D*> colliders; // creation order, which keeps every pass deterministic
    std::vector<FrozenCollider> frozen; // the colliders while a query scope is alive
    CastGrid grid;                      // over `frozen`, built at the scope's first cast
    int queryScopes = 0;
    std::vector<Rigidbody2D*> bodies;
    std::map<ContactKey, TriggerContact> contacts;
    Physics2DSettings settings;
    Engine* hookEngine = nullptr;
    int hookId = 0;
};

World& TheWorld() {
    static ProcessState<World> world{"engine::Physics2D::World"};
    return *world;
}

void EnsureHook() {
    World& world = TheWorld();
    if (!Engine::HasCurrent() || world.hookEngine == &Engine::Current()) {
        return;
    }
    world.hookEngine = &Engine::Current();
    world.hookId =
        world.hookEngine->AddFrameHook(FramePhase::FixedStep, [] { Physics2D::Simulate(Time::fixedDeltaTime()); });
}

void ReleaseHookWhenEmpty() {
    World& world = TheWorld();
    if (!world.colliders.empty() || !world.bodies.empty() || world.hookEngine == nullptr) {
        return;
    }
    if (Engine::HasCurrent() && &Engine::Current() == world.hookEngine) {
        world.hookEngine->RemoveFrameHook(world.hookId);
    }
    world.hookEngine = nullptr;
}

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
    bool Overlaps(const Box2& other) const {
        return min.x <= other.max.x + kTouchTolerance && other.min.x <= max.x + kTouchTolerance &&
               min.y <= other.max.y + kTouchTolerance && other.min.y <= max.y + kTouchTolerance;
    }
};

void CastGrid::Build(const std::vector<FrozenCollider>& frozen) {
    m_built = true;
    m_items.clear();
    m_always.clear();
    m_start.clear();
    m_stamp.assign(frozen.size(), 0);
    m_query = 0;
    m_columns = m_rows = 0;
    m_reach = 0;
    struct Binned {
        Vec2d centre;
        std::uint32_t index;
    };
    std::vector<Binned> binned;
    binned.reserve(frozen.size());
    for (std::size_t i = 0; i < frozen.size(); ++i) {
        const FrozenCollider& entry = frozen[i];
        if (!entry.queryable || entry.reaches.empty()) {
            continue;
        }
        const bool large = std::any_of(entry.reaches.begin(), entry.reaches.end(), [](const Reach& r) {
            return !(r.radius <= LargeReach) || !std::isfinite(r.centre.x) || !std::isfinite(r.centre.y);
        });
        if (large) {
            m_always.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        for (const Reach& reach : entry.reaches) {
            binned.push_back({reach.centre, static_cast<std::uint32_t>(i)});
            m_reach = std::max(m_reach, reach.radius);
        }
    }
    if (binned.empty()) {
        return;
    }
    m_min = m_max = binned.front().centre;
    for (const Binned& b : binned) {
        m_min = {std::min(m_min.x, b.centre.x), std::min(m_min.y, b.centre.y)};
        m_max = {std::max(m_max.x, b.centre.x), std::max(m_max.y, b.centre.y)};
    }
    // About one shape per cell on a packed field; coarser when the shapes lie far apart.
    m_cell = std::max(2 * m_reach, 0.05);
    const double cellLimit = 4.0 * static_cast<double>(binned.size()) + 1024;
    auto span = [this](double extent) { return static_cast<double>(std::floor(extent / m_cell)) + 1; };
    while (span(m_max.x - m_min.x) * span(m_max.y - m_min.y) > cellLimit) {
        m_cell *= 2;
    }
    m_perCell = 1 / m_cell;
    m_columns = static_cast<int>(span(m_max.x - m_min.x));
    m_rows = static_cast<int>(span(m_max.y - m_min.y));
    auto cellOf = [this](Vec2d p) {
        const int column = std::clamp(static_cast<int>((p.x - m_min.x) / m_cell), 0, m_columns - 1);
        const int row = std::clamp(static_cast<int>((p.y - m_min.y) / m_cell), 0, m_rows - 1);
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column);
    };
    m_start.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows) + 1, 0);
    for (const Binned& b : binned) {
        ++m_start[cellOf(b.centre) + 1];
    }
    for (std::size_t c = 1; c < m_start.size(); ++c) {
        m_start[c] += m_start[c - 1];
    }
    m_items.resize(binned.size());
    std::vector<std::uint32_t> fill(m_start.begin(), m_start.end() - 1);
    for (const Binned& b : binned) { // in collider order, so each cell lists ascending indices
        m_items[fill[cellOf(b.centre)]++] = b.index;
    }
}

template <typename Fn>
void CastGrid::ForEachCandidate(const Reach& casterReach, Vec2d dir, double maxDistance, Fn&& fn) {
    if (++m_query == 0) { // wrapped: no stamp may look current
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_query = 1;
    }
    auto visit = [&](std::uint32_t index) {
        if (m_stamp[index] != m_query) {
            m_stamp[index] = m_query;
            fn(index);
        }
    };
    for (std::uint32_t index : m_always) {
        visit(index);
    }
    m_coveredAll = true;
    if (m_columns > 0) {
        // Centres that can pass the filter lie in this strip: within `width` of the line, from
        // `width` behind the caster to `width` past the end of the cast.
        const double width = casterReach.radius + m_reach + Margin;
        const Vec2d c0 = casterReach.centre;
        double far = -std::numeric_limits<double>::infinity();
        double near = std::numeric_limits<double>::infinity();
        for (const Vec2d corner : {m_min, m_max, Vec2d{m_min.x, m_max.y}, Vec2d{m_max.x, m_min.y}}) {
            const double along = Vec2d::Dot(corner - c0, dir);
            far = std::max(far, along);
            near = std::min(near, along);
        }
        const double a0 = std::max(-width, near - Margin);
        const double a1 = std::min(maxDistance + width, far + Margin);
        m_coveredAll = a1 >= far + Margin;
        if (a0 <= a1) {
            // Every point of the strip lies within `width` of its centre segment p0-p1, so a row
            // band holds no strip point beyond `width` of the part of the segment within `width`
            // of the band: cheaper than clipping the strip itself, and never narrower.
            const Vec2d p0 = c0 + dir * a0;
            const Vec2d p1 = c0 + dir * a1;
            const double low = std::min(p0.y, p1.y) - width;
            const double high = std::max(p0.y, p1.y) + width;
            const double rise = p1.y - p0.y;
            const bool level = std::abs(rise) < 1e-9;
            // Truncation instead of floor only widens the ranges below the grid, which the
            // clamps cut back.
            const int firstRow = std::max(0, static_cast<int>((low - m_min.y) * m_perCell));
            const int lastRow = std::min(m_rows - 1, static_cast<int>((high - m_min.y) * m_perCell));
            for (int row = firstRow; row <= lastRow; ++row) {
                const double bottom = m_min.y + row * m_cell - Margin - width;
                const double top = m_min.y + (row + 1) * m_cell + Margin + width;
                double left = std::min(p0.x, p1.x);
                double right = std::max(p0.x, p1.x);
                if (!level) {
                    double t0 = std::clamp((bottom - p0.y) / rise, 0.0, 1.0);
                    double t1 = std::clamp((top - p0.y) / rise, 0.0, 1.0);
                    const double x0 = p0.x + (p1.x - p0.x) * t0;
                    const double x1 = p0.x + (p1.x - p0.x) * t1;
                    left = std::min(x0, x1);
                    right = std::max(x0, x1);
                }
                left -= width;
                right += width;
                const int firstColumn = std::max(0, static_cast<int>((left - Margin - m_min.x) * m_perCell));
                const int lastColumn =
                    std::min(m_columns - 1, static_cast<int>((right + Margin - m_min.x) * m_perCell));
                const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns);
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    const std::size_t cell = base + static_cast<std::size_t>(column);
                    for (std::uint32_t i = m_start[cell]; i < m_start[cell + 1]; ++i) {
                        visit(m_items[i]);
                    }
                }
            }
        }
    }
}

const std::vector<std::uint32_t>& CastGrid::Candidates(const Reach& casterReach, Vec2d dir, double maxDistance) {
    m_candidates.clear();
    ForEachCandidate(casterReach, dir, maxDistance, [this](std::uint32_t index) { m_candidates.push_back(index); });
    std::sort(m_candidates.begin(), m_candidates.end());
    return m_candidates;
}

/// The first stretch of a line searched for its nearest hit (world units).
constexpr double FirstStretch = 8.0;

/// How far a circle (centre `from.centre`, moving along unit `dir`) can go before it comes within
/// `width` of segment ab, a little less to stay below the exact figure whatever the rounding;
/// none when the line never comes that close.
std::optional<double> EarliestTouch(const Reach& from, Vec2d dir, Vec2d a, Vec2d b, double width) {
    std::optional<double> earliest;
    auto take = [&](double t) { earliest = earliest ? std::min(*earliest, t) : t; };
    const Vec2d c0 = from.centre;
    // The round ends.
    for (const Vec2d end : {a, b}) {
        const Vec2d f = c0 - end;
        const double half = Vec2d::Dot(f, dir);
        const double disc = half * half - (Vec2d::Dot(f, f) - width * width);
        if (disc >= 0) {
            take(-half - std::sqrt(disc));
        }
    }
    // The band along the segment: 0 <= u <= length and |v| <= width in the segment's own frame.
    const Vec2d e = b - a;
    const double length = e.Length();
    if (length > 1e-12) {
        const Vec2d along{e.x / length, e.y / length};
        const Vec2d across{-along.y, along.x};
        const Vec2d start = c0 - a;
        double low = -std::numeric_limits<double>::infinity();
        double high = std::numeric_limits<double>::infinity();
        auto clip = [&](double position, double speed, double min, double max) {
            if (std::abs(speed) < 1e-15) {
                if (position < min || position > max) {
                    low = std::numeric_limits<double>::infinity();
                }
                return;
            }
            double t0 = (min - position) / speed;
            double t1 = (max - position) / speed;
            if (t0 > t1) {
                std::swap(t0, t1);
            }
            low = std::max(low, t0);
            high = std::min(high, t1);
        };
        clip(Vec2d::Dot(start, along), Vec2d::Dot(dir, along), 0, length);
        clip(Vec2d::Dot(start, across), Vec2d::Dot(dir, across), -width, width);
        if (low <= high && std::isfinite(low)) {
            take(low);
        }
    }
    if (earliest) {
        *earliest -= 1e-7 * (1 + std::abs(*earliest));
    }
    return earliest;
}

/// One shape a scoped nearest-hit cast may meet, with the least distance at which it could.
struct Approach {
    double earliest;
    std::uint32_t collider;
    std::uint32_t shape;
    bool rough = false; ///< only the line through an edge was taken: EarliestTouch before the cast
};

/// How far a circle (centre `from.centre`, moving along unit `dir`) can go before it comes within
/// `width` of the line through a and b, a little less whatever the rounding: never later than it
/// comes that close to segment ab, and far cheaper to find. Minus infinity when it starts that
/// close, none when it never comes so close.
std::optional<double> EarliestNearLine(const Reach& from, Vec2d dir, Vec2d a, Vec2d b, double width) {
    const Vec2d e = b - a;
    const double length = e.Length();
    if (!(length > 1e-12)) {
        return -std::numeric_limits<double>::infinity();
    }
    const Vec2d normal{-e.y / length, e.x / length};
    const double offset = Vec2d::Dot(from.centre - a, normal);
    const double speed = Vec2d::Dot(dir, normal);
    // Slack far above the rounding of these few products at world sizes.
    constexpr double Slack = 1e-6;
    if (!(std::abs(offset) > width + Slack)) {
        return -std::numeric_limits<double>::infinity();
    }
    if (offset * speed >= 0) {
        return std::nullopt; // along the line or away from it, and never within reach
    }
    const double t = (std::abs(offset) - width - Slack) / std::abs(speed);
    return t - 1e-7 * (1 + std::abs(t));
}

/// One cast of `caster` (placed at `origin`) along `direction`, with what each of its steps reads.
class CastPass {
public:
    CastPass(std::vector<RaycastHit2D>& hits, const ConvexShape2D& caster, Vector2 origin, Vector2 direction,
             float distance, int mask, bool nearestOnly)
        : m_hits(hits), m_world(TheWorld()), m_caster(caster), m_origin(origin), m_dir(Normalised(direction)),
          m_maxDistance(std::isnan(distance) || distance < 0 ? 0.0 : static_cast<double>(distance)),
          m_casterReach(Reach::Of(caster)), m_nearest(m_maxDistance), m_still(m_dir.x == 0 && m_dir.y == 0),
          m_mask(mask), m_nearestOnly(nearestOnly), m_frozen(m_world.queryScopes > 0) {}

    /// Every hit into the list, nearest first; with `nearestOnly` at most the nearest one.
    void Run();

private:
    /// Where a shape's reach circle lies from the swept caster.
    struct Path {
        double along;
        double both;
        bool sideways;    ///< within reach of the line, and not behind the start
        double sideways2; ///< the squared distance of the shape's reach centre from the line
    };

    Path PathTo(const Reach& reach) const;
    std::optional<detail::ShapeCast> CastAt(const ConvexShape2D& shape, bool withPoint = true) const;
    RaycastHit2D MakeHit(const detail::ShapeCast& best, const ConvexShape2D& bestShape, Collider2D* collider) const;
    void Consider(std::size_t index);
    void NearestByApproaches();
    void CollectApproaches(double stretch, std::vector<Approach>& approaches) const;
    std::optional<double> EarliestOf(const ConvexShape2D& shape, const Path& path) const;
    const Approach* NearestOf(const std::vector<Approach>& approaches, std::optional<detail::ShapeCast>& best) const;

    std::vector<RaycastHit2D>& m_hits;
    World& m_world;
    const ConvexShape2D& m_caster;
    Vector2 m_origin;
    Vec2d m_dir;
    double m_maxDistance;
    Reach m_casterReach;
    double m_nearest; ///< for a single hit, the distance of the nearest so far
    bool m_still;
    int m_mask;
    bool m_nearestOnly;
    bool m_frozen;
    std::vector<ConvexShape2D> m_ownShapes; ///< the shapes of the collider in hand, outside a scope
};

void CastPass::Run() {
    m_hits.clear();
    if (m_frozen && !m_still && !m_world.grid.Built()) {
        m_world.grid.Build(m_world.frozen);
    }
    if (!m_frozen || m_still) {
        // A still direction has no line to narrow the pass to: every collider.
        const std::size_t count = m_frozen ? m_world.frozen.size() : m_world.colliders.size();
        for (std::size_t index = 0; index < count; ++index) {
            Consider(index);
        }
    } else if (!m_nearestOnly) {
        // In a scope the grid narrows the pass to the colliders near the line, still taken in
        // creation order.
        for (std::uint32_t index : m_world.grid.Candidates(m_casterReach, m_dir, m_maxDistance)) {
            Consider(index);
        }
    } else {
        NearestByApproaches();
    }
    std::stable_sort(m_hits.begin(), m_hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
}

/// The shapes the swept shape can reach (for a single hit, not before the nearest so far).
CastPass::Path CastPass::PathTo(const Reach& reach) const {
    const Vec2d toShape = reach.centre - m_casterReach.centre;
    const double along = Vec2d::Dot(toShape, m_dir);
    const double sideways = std::abs(Vec2d::Cross(m_dir, toShape));
    const double both = m_casterReach.radius + reach.radius;
    return Path{along, both, m_still ? toShape.Length() <= both : sideways <= both && along >= -both,
                sideways * sideways};
}

std::optional<detail::ShapeCast> CastPass::CastAt(const ConvexShape2D& shape, bool withPoint) const {
    auto cast = detail::Cast(m_caster, m_dir, m_maxDistance, shape, withPoint);
    if (!cast || (cast->startedOverlapping && !m_world.settings.queriesStartInColliders)) {
        return std::nullopt;
    }
    return cast;
}

RaycastHit2D CastPass::MakeHit(const detail::ShapeCast& best, const ConvexShape2D& bestShape,
                               Collider2D* collider) const {
    RaycastHit2D hit;
    if (best.startedOverlapping) {
        auto closest = detail::Separate(ConvexShape2D::Point(m_origin), bestShape);
        hit.centroid = m_origin;
        hit.point = closest.distance <= 0 ? m_origin : closest.closest.ToFloat();
        hit.normal = (-m_dir).ToFloat();
    } else {
        hit.centroid = (Vec2d(m_origin) + m_dir * best.distance).ToFloat();
        hit.point = best.point.ToFloat();
        hit.normal = best.normal.ToFloat();
        hit.distance = static_cast<float>(best.distance);
        hit.fraction = std::isfinite(m_maxDistance) && m_maxDistance > 0
                           ? static_cast<float>(best.distance / m_maxDistance)
                           : 0.0f;
    }
    hit.collider = collider;
    hit.gameObject = collider->gameObject();
    hit.rigidbody = collider->attachedRigidbody();
    return hit;
}

/// One collider of a pass in creation order: its nearest shape hit, kept when it is a hit to report.
void CastPass::Consider(std::size_t index) {
    Collider2D* collider = nullptr;
    const std::vector<ConvexShape2D>* found = &m_ownShapes;
    const std::vector<Reach>* reaches = nullptr;
    if (m_frozen) {
        const FrozenCollider& entry = m_world.frozen[index];
        if (!entry.queryable || (entry.layerBit & m_mask) == 0) {
            return;
        }
        collider = entry.collider;
        found = &entry.shapes;
        reaches = &entry.reaches;
    } else {
        collider = m_world.colliders[index];
        if (!Queryable(*collider, m_mask)) {
            return;
        }
        m_ownShapes.clear();
        collider->AppendShapes(m_ownShapes);
    }
    const std::vector<ConvexShape2D>& shapes = *found;
    std::optional<detail::ShapeCast> best;
    const ConvexShape2D* bestShape = nullptr;
    for (std::size_t shapeIndex = 0; shapeIndex < shapes.size(); ++shapeIndex) {
        const ConvexShape2D& shape = shapes[shapeIndex];
        const Path path = PathTo(reaches != nullptr ? (*reaches)[shapeIndex] : Reach::Of(shape));
        if (!path.sideways || (!m_still && path.along - path.both > m_nearest)) {
            continue;
        }
        auto cast = CastAt(shape);
        if (cast && (!best || cast->distance < best->distance)) {
            best = cast;
            bestShape = &shape;
        }
    }
    if (!best || (m_nearestOnly && !m_hits.empty() && best->distance >= m_hits.front().distance)) {
        return;
    }
    if (m_nearestOnly) {
        m_nearest = best->distance;
        m_hits.assign(1, MakeHit(*best, *bestShape, collider));
    } else {
        m_hits.push_back(MakeHit(*best, *bestShape, collider));
    }
}

/// The nearest hit alone in a scope, as the pass in creation order gives it: the least distance,
/// the older collider and then its earlier shape on a tie. No shape is met before its reach circle
/// touches the caster's, so shapes are cast in the order of that distance, and the search stops at
/// the first that could only be met after the nearest hit so far. The line is searched a stretch at
/// a time: a hit within the stretch is nearer than any shape beyond it.
void CastPass::NearestByApproaches() {
    static std::vector<Approach> approaches; // main thread only; kept to save its allocations
    double stretch = std::min(m_maxDistance, FirstStretch);
    for (;;) {
        CollectApproaches(stretch, approaches);
        std::optional<detail::ShapeCast> best;
        const Approach* bestAt = NearestOf(approaches, best);
        if (best && (best->distance <= stretch || stretch >= m_maxDistance || m_world.grid.CoveredAll())) {
            const FrozenCollider& entry = m_world.frozen[bestAt->collider];
            const ConvexShape2D& shape = entry.shapes[bestAt->shape];
            if (!best->startedOverlapping) {
                best->point = detail::ContactPointOf(m_caster, m_dir, *best, shape);
            }
            m_hits.assign(1, MakeHit(*best, shape, entry.collider));
            break;
        }
        if (stretch >= m_maxDistance || m_world.grid.CoveredAll()) {
            break;
        }
        stretch = std::min(m_maxDistance, stretch * 4);
    }
}

/// Into `approaches`, sorted by their least distance, every shape within `stretch` of the line that
/// the cast could meet.
void CastPass::CollectApproaches(double stretch, std::vector<Approach>& approaches) const {
    approaches.clear();
    m_world.grid.ForEachCandidate(m_casterReach, m_dir, stretch, [&](std::uint32_t index) {
        const FrozenCollider& entry = m_world.frozen[index];
        if (!entry.queryable || (entry.layerBit & m_mask) == 0) {
            return;
        }
        for (std::size_t shapeIndex = 0; shapeIndex < entry.reaches.size(); ++shapeIndex) {
            const Path path = PathTo(entry.reaches[shapeIndex]);
            if (!path.sideways || path.along - path.both > m_maxDistance) {
                continue;
            }
            const ConvexShape2D& shape = entry.shapes[shapeIndex];
            std::optional<double> earliest = EarliestOf(shape, path);
            if (earliest) {
                approaches.push_back({*earliest, index, static_cast<std::uint32_t>(shapeIndex), shape.count == 2});
            }
        }
    });
    std::sort(approaches.begin(), approaches.end(), [](const Approach& x, const Approach& y) {
        return x.earliest != y.earliest ? x.earliest < y.earliest
                                        : (x.collider != y.collider ? x.collider < y.collider : x.shape < y.shape);
    });
}

/// Where the caster's reach circle first touches the shape's reach circle, or for an edge the band
/// along its line (its own capsule, which hugs a long wall far closer, is found when that bound
/// comes due): neither shape can meet the other sooner.
std::optional<double> CastPass::EarliestOf(const ConvexShape2D& shape, const Path& path) const {
    if (shape.count == 2) {
        return EarliestNearLine(m_casterReach, m_dir, shape.points[0], shape.points[1],
                                m_casterReach.radius + shape.radius + kTouchTolerance);
    }
    return std::optional<double>(path.along - std::sqrt(std::max(0.0, path.both * path.both - path.sideways2)));
}

/// The nearest hit among `approaches` into `best`, and the approach it came from (none without a hit).
const Approach* CastPass::NearestOf(const std::vector<Approach>& approaches,
                                    std::optional<detail::ShapeCast>& best) const {
    const Approach* bestAt = nullptr;
    for (const Approach& approach : approaches) {
        if (best && approach.earliest > best->distance) {
            break;
        }
        const ConvexShape2D& shape = m_world.frozen[approach.collider].shapes[approach.shape];
        if (approach.rough) {
            const std::optional<double> touch = EarliestTouch(m_casterReach, m_dir, shape.points[0], shape.points[1],
                                                              m_casterReach.radius + shape.radius + kTouchTolerance);
            if (!touch || (best && *touch > best->distance)) {
                continue;
            }
        }
        // Only the kept hit needs its contact point.
        auto cast = CastAt(shape, false);
        if (!cast) {
            continue;
        }
        if (!best || cast->distance < best->distance ||
            (cast->distance == best->distance &&
             (approach.collider < bestAt->collider ||
              (approach.collider == bestAt->collider && approach.shape < bestAt->shape)))) {
            best = cast;
            bestAt = &approach;
        }
    }
    return bestAt;
}

/// Every hit of `caster` (placed at `origin`) moving along `direction` into `hits`, nearest first;
/// with `nearestOnly` at most the nearest one.
void CastInto(std::vector<RaycastHit2D>& hits, const ConvexShape2D& caster, Vector2 origin, Vector2 direction,
              float distance, int mask, bool nearestOnly) {
    CastPass(hits, caster, origin, direction, distance, mask, nearestOnly).Run();
}

std::vector<RaycastHit2D> CastAll(const ConvexShape2D& caster, Vector2 origin, Vector2 direction, float distance,
                                  int mask) {
    std::vector<RaycastHit2D> hits;
    CastInto(hits, caster, origin, direction, distance, mask, false);
    return hits;
}

/// The nearest hit, kept in a list that lives on (main thread only, and nothing casts meanwhile).
RaycastHit2D CastFirst(const ConvexShape2D& caster, Vector2 origin, Vector2 direction, float distance, int mask) {
    static std::vector<RaycastHit2D> hits;
    CastInto(hits, caster, origin, direction, distance, mask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

int CopyNearest(const std::vector<RaycastHit2D>& hits, std::span<RaycastHit2D> results) {
    std::size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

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

PhysicsMaterial2D MaterialOf(const Collider2D& collider) {
    if (collider.sharedMaterial) {
        return *collider.sharedMaterial;
    }
    if (Rigidbody2D* body = collider.attachedRigidbody(); body != nullptr && body->sharedMaterial) {
        return *body->sharedMaterial;
    }
    return {};
}

struct ColliderShape {
    ConvexShape2D shape;
    Collider2D* collider;
};

/// Moves a dynamic body through its step, bouncing off every other solid collider in its way.
void StepDynamic(Rigidbody2D& body, double dt) {
    World& world = TheWorld();
    Vec2d gravity(world.settings.gravity);
    Vec2d v = Vec2d(body.velocity) + gravity * (static_cast<double>(body.gravityScale) * dt);
    v = v * (1.0 / (1.0 + dt * std::max(0.0f, body.drag)));

    std::vector<Collider2D*> own;
    std::vector<Collider2D*> obstacles;
    for (Collider2D* collider : world.colliders) {
        if (!collider->IsInWorld() || collider->isTrigger) {
            continue;
        }
        (collider->attachedRigidbody() == &body ? own : obstacles).push_back(collider);
    }
    Vec2d position(body.position());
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
    std::vector<ColliderShape> targets = shapesOf(obstacles);

    double remaining = dt;
    for (int iteration = 0; iteration < 4 && remaining > 0; ++iteration) {
        Vec2d delta = v * remaining;
        double length = delta.Length();
        if (length < 1e-12) {
            break;
        }
        Vec2d dir = delta * (1.0 / length);
        std::optional<detail::ShapeCast> best;
        const ColliderShape* bestMover = nullptr;
        const ColliderShape* bestTarget = nullptr;
        std::vector<ColliderShape> movers = shapesOf(own);
        for (const ColliderShape& mover : movers) {
            Box2 swept = Box2::Of(mover.shape).Union(Box2::Of(mover.shape.Translated(delta)));
            for (const ColliderShape& target : targets) {
                if (!LayersCollide(mover.collider->layer(), target.collider->layer()) ||
                    !swept.Overlaps(Box2::Of(target.shape))) {
                    continue;
                }
                auto cast = detail::Cast(mover.shape, dir, length, target.shape);
                if (cast && (!best || cast->distance < best->distance)) {
                    best = cast;
                    bestMover = &mover;
                    bestTarget = &target;
                }
            }
        }
        if (!best) {
            position = position + delta;
            body.SetPosition(position.ToFloat());
            break;
        }
        Vec2d normal = best->normal;
        double travelled = 0;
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
        if (normalSpeed < 0) {
            PhysicsMaterial2D a = MaterialOf(*bestMover->collider);
            PhysicsMaterial2D b = MaterialOf(*bestTarget->collider);
            double bounciness = std::max(a.bounciness, b.bounciness);
            if (-normalSpeed < world.settings.bounceThreshold) {
                bounciness = 0;
            }
            double impulse = -(1.0 + bounciness) * normalSpeed;
            v = v + normal * impulse;
            Vec2d tangent = v - normal * Vec2d::Dot(v, normal);
            double tangentSpeed = tangent.Length();
            if (tangentSpeed > 0) {
                double friction = std::sqrt(std::max(0.0f, a.friction) * std::max(0.0f, b.friction));
                v = v - tangent * (std::min(tangentSpeed, friction * impulse) / tangentSpeed);
            }
        }
        remaining *= 1.0 - travelled / length;
    }
    body.velocity = v.ToFloat();
}

enum class TriggerEvent { Enter, Stay, Exit };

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
        auto* listener = dynamic_cast<ITriggerListener2D*>(behaviour);
        switch (event) {
        case TriggerEvent::Enter: listener->OnTriggerEnter2D(*otherCollider); break;
        case TriggerEvent::Stay: listener->OnTriggerStay2D(*otherCollider); break;
        case TriggerEvent::Exit: listener->OnTriggerExit2D(*otherCollider); break;
        }
    }
}

void Notify(TriggerEvent event, const TriggerContact& contact) {
    NotifyListeners(event, contact.a, contact.b);
    NotifyListeners(event, contact.b, contact.a);
}

/// An in-world collider in a trigger pass; its shapes are made the first time a pair needs them.
struct TriggerEntry {
    Collider2D* collider = nullptr;
    Rigidbody2D* body = nullptr;
    bool shaped = false;
    std::vector<ConvexShape2D> shapes;
    Box2 bounds;

    /// False when the collider has no shape, so touches nothing.
    bool Shape() {
        if (!shaped) {
            shaped = true;
            shapes.clear();
            collider->AppendShapes(shapes);
            if (!shapes.empty()) {
                bounds = Box2::Of(shapes.front());
                for (const auto& shape : shapes) {
                    bounds = bounds.Union(Box2::Of(shape));
                }
            }
        }
        return !shapes.empty();
    }
};

/// Whether the pair of entries `a` (the older collider) and `b` touch as triggers do.
bool TriggerTouch(TriggerEntry& a, TriggerEntry& b) {
    // A trigger needs a trigger on one side and a body on at least one; a body's own colliders
    // never trigger each other.
    if (!(a.collider->isTrigger || b.collider->isTrigger) || (a.body == nullptr && b.body == nullptr) ||
        a.body == b.body || !LayersCollide(a.collider->layer(), b.collider->layer()) || !a.Shape() || !b.Shape() ||
        !a.bounds.Overlaps(b.bounds)) {
        return false;
    }
    for (const auto& pa : a.shapes) {
        for (const auto& pb : b.shapes) {
            if (detail::Separate(pa, pb).distance <= kTouchTolerance) {
                return true;
            }
        }
    }
    return false;
}

/// Finds the trigger pairs overlapping now and reports what changed since the last step.
void UpdateTriggers() {
    World& world = TheWorld();
    static std::vector<TriggerEntry> entries; // main thread only; kept to save its allocations
    static std::vector<std::uint32_t> withBody;
    std::size_t used = 0;
    withBody.clear();
    for (Collider2D* collider : world.colliders) {
        // In the world, as IsInWorld says, with the body looked up once.
        if (!collider->isActiveAndEnabled()) {
            continue;
        }
        Rigidbody2D* body = collider->attachedRigidbody();
        if (body != nullptr && !body->IsSimulating()) {
            continue;
        }
        if (used == entries.size()) {
            entries.emplace_back();
        }
        TriggerEntry& entry = entries[used];
        entry.collider = collider;
        entry.body = body;
        entry.shaped = false;
        if (body != nullptr) {
            withBody.push_back(static_cast<std::uint32_t>(used));
        }
        ++used;
    }
    entries.resize(used);

    // Every pair has a body on one side, and bodies are few: each pair is met from its bodies'
    // side, once (from the older one when both have one).
    std::map<ContactKey, TriggerContact> now;
    for (const std::uint32_t side : withBody) {
        for (std::uint32_t other = 0; other < entries.size(); ++other) {
            if (other == side || (other < side && entries[other].body != nullptr)) {
                continue;
            }
            TriggerEntry& a = entries[std::min(side, other)];
            TriggerEntry& b = entries[std::max(side, other)];
            if (TriggerTouch(a, b)) {
                now.emplace(ContactKey{a.collider->InstanceId(), b.collider->InstanceId()},
                            TriggerContact{a.collider, b.collider});
            }
        }
    }

    auto before = std::move(world.contacts);
    world.contacts = now;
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
        entry.queryable = Queryable(*collider, AllLayersMask);
        entry.layerBit = LayerMask::Bit(collider->layer());
        if (entry.queryable) {
            collider->AppendShapes(entry.shapes);
            entry.reaches.reserve(entry.shapes.size());
            for (const ConvexShape2D& shape : entry.shapes) {
                entry.reaches.push_back(Reach::Of(shape));
            }
        }
        world.frozen.push_back(std::move(entry));
    }
    world.grid.Clear();
}

Physics2DQueryScope::~Physics2DQueryScope() {
    World& world = TheWorld();
    if (--world.queryScopes == 0) {
        world.frozen.clear();
        world.grid.Clear();
    }
}

Physics2DSettings& Physics2D::Settings() { return TheWorld().settings; }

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

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return CastFirst(ConvexShape2D::Point(origin), origin, direction, distance, layerMask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return CastAll(ConvexShape2D::Point(origin), origin, direction, distance, layerMask);
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                               int layerMask) {
    return CopyNearest(RaycastAll(origin, direction, distance, layerMask), results);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
    return CastFirst(ConvexShape2D::Point(origin, std::abs(radius)), origin, direction, distance, layerMask);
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
    return CastFirst(ConvexShape2D::Box(origin, size, angle), origin, direction, distance, layerMask);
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
    UpdateTriggers();
}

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
    std::erase_if(world.contacts,
                  [id](const auto& entry) { return entry.first.first == id || entry.first.second == id; });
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
