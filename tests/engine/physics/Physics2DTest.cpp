/*
 * Exercises the 2D physics engine end to end: casts and overlap queries, collider lifetime,
 * trigger events, moving bodies and query scopes. The fixtures own an engine and build scene
 * objects through a few helpers; the queries themselves are static calls that take no engine.
 * Casts see changes to objects at once, while motion needs engine.Step, here in steps of 0.02 s.
 * Most expected numbers follow by hand from the geometry and are compared within a tolerance. The
 * hull, determinism and query-scope tests instead compare two results of the engine with each
 * other, exactly. The physics settings are shared by the whole process, so a derived fixture that
 * overrides SetUp must call the base one first.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ConvexShape2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerListener2D.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Physics2D;
using engine::Vector2;

// An absolute tolerance, not a relative one. It is coarser than the rounding of the six-decimal
// literals in the tables below, yet far finer than the 0.025 half height of the test box.
constexpr float kEps = 1e-4f;
constexpr int kDefault = 1 << 0;
// Queries take bit masks while SetLayer takes an index, so an object made with layer 8 is found
// through 1 << 8 = 256. Passing 8 as a mask would select layer 3 instead.
constexpr int kAir = 1 << 8;

// Checks the axes one by one with the non-fatal macro, so a failure reports both coordinates and
// the calling test goes on.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// googletest constructs a new fixture for each test, so each one starts with its own engine and
// none of the objects of an earlier test.
struct Physics2DTest : ::testing::Test {
    engine::Engine engine;

    // Settings() hands out a reference to shared state that outlives the fixture, and some tests
    // change gravity or the trigger flag. Resetting before and after keeps a test from inheriting
    // such changes and from passing them on, even when it ended early on a fatal assertion.
    void SetUp() override { Physics2D::Settings() = {}; }
    void TearDown() override { Physics2D::Settings() = {}; }

    // Position, tag and layer are set before the component is added, so the collider joins an
    // object that is already in place. The returned pointer is for configuring the component;
    // callers don't delete it, and it must not be used once the object is destroyed.
    template <typename T>
    T* Make(const std::string& name, Vector2 position, const std::string& tag = "Untagged", int layer = 0) {
        auto* object = engine::SceneObject::Create(name);
        object->localPosition = {position.x, position.y, 0};
        object->SetTag(tag);
        object->SetLayer(layer);
        return object->AddComponent<T>();
    }
    // The points are relative to the object's position: {2, 0} with points {0, -10} and {0, 10}
    // gives the vertical line x = 2. The radius thickens the line to each side, so a radius of
    // 0.33 brings the surface of a wall at x = -2 to x = -1.67.
    engine::EdgeCollider2D* Edge(const std::string& name, Vector2 position, std::vector<Vector2> points, float radius,
                                 const std::string& tag = "Untagged") {
        auto* edge = Make<engine::EdgeCollider2D>(name, position, tag);
        // A rejected point list fails the test here, rather than later as a puzzling miss in some
        // cast.
        EXPECT_TRUE(edge->SetPoints(std::move(points)));
        edge->edgeRadius = radius;
        return edge;
    }
    engine::CircleCollider2D* Circle(const std::string& name, Vector2 position, float radius,
                                     const std::string& tag = "Untagged", int layer = 0) {
        auto* circle = Make<engine::CircleCollider2D>(name, position, tag, layer);
        circle->radius = radius;
        return circle;
    }
    // Tests the hit before following gameObject, as a miss has no object to name. The word for a
    // miss is the one the case tables expect.
    static std::string NameOf(const engine::RaycastHit2D& hit) { return hit ? hit.gameObject->name() : "none"; }
};

// A playground: side walls at x = ±2 (the left one thickened like the game's), a top wall, a
// bubble, an air bubble on its own layer and a short shelf for corner hits.
struct CastScene : Physics2DTest {
    void SetUp() override {
        // The override replaces the base SetUp, so without this call the scene would run with
        // whatever settings were in force.
        Physics2DTest::SetUp();
        Edge("Right", {2, 0}, {{0, -10}, {0, 10}}, 0, "SideWall");
        Edge("Left", {-2, 0}, {{0, -10}, {0, 10}}, 0.33f, "SideWall");
        Edge("Top", {0, 6}, {{-2, 0}, {2, 0}}, 0.1f, "TopWall");
        Circle("Ball", {0, 3}, 0.33f, "BubbleComponent");
        // Layer 8 hides this circle from casts that use kDefault. Its left side reaches x = 0.47,
        // into the path of the rows cast upwards from x = 0.5, so the mask alone decides whether
        // they stop at it or go on to the top wall.
        Circle("Air", {0.8f, 1}, 0.33f, "BubbleComponent", 8);
        Edge("Shelf", {0, 0}, {{-1.5f, 4}, {-1, 4}}, 0, "Attachment");
    }
};

} // namespace

// In a result the centroid is the centre of the moving shape at contact, the point lies on the
// collider that was hit, and the distance is how far the centre travelled. A shape that already
// overlaps at the start reports distance 0, its own origin as centroid and the reversed direction
// as normal, as the two rows starting inside a collider show.
TEST_F(CastScene, CastsFindTheFirstColliderWithExactContact) {
    enum class Kind { Ray, Circle, Box };
    struct Case {
        const char* name;
        Kind kind;
        Vector2 size; // box size, or radius in x
        float angle;
        Vector2 origin;
        Vector2 direction;
        float distance;
        int mask;
        const char* expected; // "none" for no hit
        Vector2 centroid;
        Vector2 point;
        Vector2 normal;
        float hitDistance;
    };
    // The box is 0.2 wide and starts at x = -0.2, so its right corner runs along x = -0.1, 0.1
    // beside the ball's centre. That corner meets the circle at y = 3 - 0.314484 = 2.685516, and
    // the box's centre is half its height, 0.025, below.
    const float up = 2.660516f;    // 3 - sqrt(0.33² - 0.1²) - 0.025
    // Same construction for the circle at {0.8, 1}: the box centred on x = 0.5 has its right
    // corner at x = 0.6, which is 0.2 left of the circle's centre.
    const float airUp = 0.712512f; // 1 - sqrt(0.33² - 0.2²) - 0.025
    // Directions need not be unit length. For the slanted row {3, 4} becomes {0.6, 0.8}; the box's
    // right face meets x = 2 when its centre is at 1.9, so the distance is 1.9 / 0.6 = 3.166667
    // and y is 3.166667 * 0.8 = 2.533333. Under the shelf, a box centred on -0.95 spans -1.05 to
    // -0.85 and overlaps the shelf's end from -1.05 to -1; the reported point is the middle of
    // that stretch, -1.025.
    const Case cases[] = {
        {"box face-on into a bubble",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {0, 0},
         {0, 1},
         100,
         kDefault,
         "Ball",
         {0, 2.645f},
         {0, 2.67f},
         {0, -1},
         2.645f},
        {"box corner into a bubble",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {-0.2f, 0},
         {0, 1},
         100,
         kDefault,
         "Ball",
         {-0.2f, up},
         {-0.1f, up + 0.025f},
         {-0.1f / 0.33f, -0.952982f},
         up},
        {"box past a bubble to the top wall",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {0.5f, 0},
         {0, 1},
         100,
         kDefault,
         "Top",
         {0.5f, 5.875f},
         {0.5f, 5.9f},
         {0, -1},
         5.875f},
        {"air layer in the mask",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {0.5f, 0},
         {0, 1},
         100,
         kDefault | kAir,
         "Air",
         {0.5f, airUp},
         {0.6f, airUp + 0.025f},
         {-0.2f / 0.33f, -0.795418f},
         airUp},
        {"box into a thin side wall",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {0, 0},
         {1, 0},
         10,
         kDefault,
         "Right",
         {1.9f, 0},
         {2, 0},
         {-1, 0},
         1.9f},
        {"box into a thick side wall",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {0, 0},
         {-1, 0},
         10,
         kDefault,
         "Left",
         {-1.57f, 0},
         {-1.67f, 0},
         {1, 0},
         1.57f},
        {"box along a slant into a wall",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {0, 0},
         {3, 4},
         100,
         kDefault,
         "Right",
         {1.9f, 2.533333f},
         {2, 2.533333f},
         {-1, 0},
         3.166667f},
        {"box half under a shelf end",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {-0.95f, 0},
         {0, 1},
         100,
         kDefault,
         "Shelf",
         {-0.95f, 3.975f},
         {-1.025f, 4},
         {0, -1},
         3.975f},
        {"box grazing the shelf's corner",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {-0.9f, 0},
         {0, 1},
         100,
         kDefault,
         "Shelf",
         {-0.9f, 3.975f},
         {-1, 4},
         {0, -1},
         3.975f},
        {"box turned upright",
         Kind::Box,
         {0.2f, 0.05f},
         90,
         {0, 0},
         {1, 0},
         100,
         kDefault,
         "Right",
         {1.975f, 0},
         {2, 0},
         {-1, 0},
         1.975f},
        {"ray into a bubble",
         Kind::Ray,
         {},
         0,
         {0, 0},
         {0, 1},
         100,
         kDefault,
         "Ball",
         {0, 2.67f},
         {0, 2.67f},
         {0, -1},
         2.67f},
        {"circle into a wall",
         Kind::Circle,
         {0.1f, 0},
         0,
         {0, 0},
         {1, 0},
         100,
         kDefault,
         "Right",
         {1.9f, 0},
         {2, 0},
         {-1, 0},
         1.9f},
        {"ray leaving the wall it starts on",
         Kind::Ray,
         {},
         0,
         {2, 0},
         {-1, 0},
         100,
         kDefault,
         "Left",
         {-1.67f, 0},
         {-1.67f, 0},
         {1, 0},
         3.67f},
        {"box starting in a wall",
         Kind::Box,
         {0.2f, 0.05f},
         0,
         {1.95f, 0},
         {0, 1},
         100,
         kDefault,
         "Right",
         {1.95f, 0},
         {2, 0},
         {0, -1},
         0},
        {"ray starting in a bubble",
         Kind::Ray,
         {},
         0,
         {0, 3},
         {1, 0},
         100,
         kDefault,
         "Ball",
         {0, 3},
         {0, 3},
         {-1, 0},
         0},
        {"too short", Kind::Box, {0.2f, 0.05f}, 0, {0, 0}, {1, 0}, 1.8f, kDefault, "none", {}, {}, {}, 0},
        {"empty mask", Kind::Box, {0.2f, 0.05f}, 0, {0, 0}, {1, 0}, 100, 0, "none", {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RaycastHit2D hit;
        switch (c.kind) {
        case Kind::Ray: hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask); break;
        case Kind::Circle: hit = Physics2D::CircleCast(c.origin, c.size.x, c.direction, c.distance, c.mask); break;
        case Kind::Box: hit = Physics2D::BoxCast(c.origin, c.size, c.angle, c.direction, c.distance, c.mask); break;
        }
        // The name is checked first and fatally, since the numbers below mean nothing for the
        // wrong collider. A failure here also skips the remaining rows.
        ASSERT_EQ(NameOf(hit), c.expected);
        // Rows that expect a miss leave their geometry fields empty, so there is nothing further
        // to compare.
        if (!hit) {
            continue;
        }
        ExpectNear(hit.centroid, c.centroid, "centroid");
        ExpectNear(hit.point, c.point, "point");
        ExpectNear(hit.normal, c.normal, "normal");
        EXPECT_NEAR(hit.distance, c.hitDistance, kEps);
        // The fraction is relative to the length asked for, not to the distance travelled: the
        // thin-wall row stops after 1.9 of 10 and gives 0.19.
        EXPECT_NEAR(hit.fraction, c.hitDistance / c.distance, kEps);
        EXPECT_EQ(hit.collider->gameObject(), hit.gameObject.Get());
    }
}

TEST_F(CastScene, ReflectsABoxPathOffBothSideWalls) {
    // The aim path: cast, reflect about the wall's normal, re-cast from just off the wall.
    auto reflect = [](Vector2 d, Vector2 n) { return d - n * (2 * Vector2::Dot(d, n)); };
    Vector2 size{0.2f, 0.05f};
    // Already unit length, so distances along the path can be read straight from the components:
    // the box covers 1.57 in x after 1.57 / 0.8 = 1.9625, which puts it at y = 1.9625 * 0.6 =
    // 1.1775.
    Vector2 d = Vector2{-0.8f, 0.6f};
    auto first = Physics2D::BoxCast({0, 0}, size, 0, d, 100, kDefault);
    ASSERT_EQ(NameOf(first), "Left");
    // The thick wall's surface is at -1.67, so the box's centre stops at -1.57.
    ExpectNear(first.centroid, {-1.57f, 1.1775f}, "first centroid");
    // Reflecting about a unit normal keeps the length, up to rounding; normalizing stops that
    // rounding from building up over several bounces. Against a vertical wall just the x component
    // changes sign.
    d = reflect(d, first.normal).normalized();
    ExpectNear(d, {0.8f, 0.6f}, "first reflection");
    // Steps 0.1 along the new direction, to {-1.57 + 0.08, 1.1775 + 0.06}, so the next cast starts
    // clear of the wall just touched instead of in contact with it.
    Vector2 o = first.centroid + d * 0.1f;
    auto second = Physics2D::BoxCast(o, size, 0, d, 100, kDefault);
    ASSERT_EQ(NameOf(second), "Right");
    // From (-1.49, 1.2375) the box's right face reaches x = 2 when its centre is at 1.9.
    ExpectNear(second.centroid, {1.9f, 1.2375f + 3.39f / 0.8f * 0.6f}, "second centroid");
    ExpectNear(second.point, {2, 3.78f}, "second point");
    ExpectNear(second.normal, {-1, 0}, "second normal");
    // The last leg starts at {1.82, 3.84} and heads up and to the left. It meets the top wall
    // before it could reach the left one, with its centre at 6 - 0.1 - 0.025 = 5.875.
    d = reflect(d, second.normal).normalized();
    auto third = Physics2D::BoxCast(second.centroid + d * 0.1f, size, 0, d, 100, kDefault);
    EXPECT_EQ(NameOf(third), "Top");
    EXPECT_NEAR(third.centroid.y, 5.875f, kEps);
}

TEST_F(CastScene, ReCastNearACornerMeetsTheTopWallWithinTheWedgeDistance) {
    // After a side-wall bounce the path re-casts from 0.1 past the contact; a top-wall hit closer
    // than 0.1 to that origin marks the bullet as wedged in the corner.
    struct Case {
        const char* name;
        Vector2 origin;
        float contactY;    // of the box's centre on the side wall
        float topDistance; // from the re-cast origin to the top-wall contact
    };
    // From x = -0.37 the box needs 1.2 in x to reach -1.57, a path of 1.2 / 0.6 = 2 that raises it
    // by 1.6. In the wedged row this ends at y = 5.75; the re-cast starts 0.08 higher at 5.83 and
    // has (5.875 - 5.83) / 0.8 = 0.05625 left to the top wall. The other row starts at 5.08 and
    // has 0.99375 left.
    const Case cases[] = {
        {"wedged", {-0.37f, 4.15f}, 5.75f, 0.05625f},
        {"clear of the corner", {-0.37f, 3.4f}, 5.0f, 0.99375f},
    };
    Vector2 size{0.2f, 0.05f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wall = Physics2D::BoxCast(c.origin, size, 0, {-0.6f, 0.8f}, 100, kDefault);
        ASSERT_EQ(NameOf(wall), "Left");
        ExpectNear(wall.centroid, {-1.57f, c.contactY}, "side contact");
        Vector2 d{0.6f, 0.8f};
        Vector2 o = wall.centroid + d * 0.1f;
        auto top = Physics2D::BoxCast(o, size, 0, d, 100, kDefault);
        ASSERT_EQ(NameOf(top), "Top");
        // Measured from the re-cast origin, not from the side contact. Counting from the contact
        // would add 0.1 and push the wedged row over the limit.
        EXPECT_NEAR(Vector2::Distance(top.centroid, o), c.topDistance, kEps);
        EXPECT_NEAR(top.centroid.y, 5.875f, kEps);
    }
}

TEST_F(Physics2DTest, RayZigZagsBetweenTwoWallsFromTheContactPoints) {
    Edge("Right", {1, 0}, {{0, -10}, {0, 10}}, 0);
    Edge("Left", {-1, 0}, {{0, -10}, {0, 10}}, 0);
    Vector2 origin{0, 0};
    Vector2 d{0.6f, 0.8f};
    // The slope is 4/3. The first leg crosses 1 in x and so rises 4/3; each later leg crosses the
    // full width of 2 and rises 8/3, giving heights of 4/3, 4 and 4 + 8/3.
    const struct {
        const char* wall;
        Vector2 point;
    } expected[] = {{"Right", {1, 4.0f / 3.0f}}, {"Left", {-1, 4}}, {"Right", {1, 4 + 8.0f / 3.0f}}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.wall);
        // Starting on the wall just hit and moving away must not hit it again.
        auto hit = Physics2D::Raycast(origin, d);
        ASSERT_EQ(NameOf(hit), e.wall);
        ExpectNear(hit.point, e.point, "point");
        d = d - hit.normal * (2 * Vector2::Dot(d, hit.normal));
        // Unlike the box path, the next ray starts exactly on the wall, with no offset. The test
        // therefore depends on a contact that the ray is leaving not being counted as a hit.
        origin = hit.point;
    }
}

TEST_F(Physics2DTest, AllHitsAreSortedAndNonAllocKeepsTheNearest) {
    // Created out of distance order on purpose: results in creation order would begin with Far and
    // fail the checks below.
    Circle("Far", {0, 3}, 0.25f);
    Circle("Near", {0, 1}, 0.25f);
    Circle("Middle", {0, 2}, 0.25f);
    auto all = Physics2D::CircleCastAll({0, 0}, 0.1f, {0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(NameOf(all[0]), "Near");
    EXPECT_EQ(NameOf(all[1]), "Middle");
    EXPECT_EQ(NameOf(all[2]), "Far");
    // The circles touch when their centres are 0.25 + 0.1 = 0.35 apart, so the cast stops that far
    // short of y = 2.
    EXPECT_NEAR(all[1].distance, 2 - 0.35f, kEps);

    std::array<engine::RaycastHit2D, 2> two;
    // Three circles lie on the path but the buffer holds two. The return value counts the entries
    // written, and the one dropped must be the farthest, not the last created.
    EXPECT_EQ(Physics2D::BoxCastNonAlloc({0, 0}, {0.2f, 0.05f}, 0, {0, 1}, two), 2);
    EXPECT_EQ(NameOf(two[0]), "Near");
    EXPECT_EQ(NameOf(two[1]), "Middle");
    std::array<engine::RaycastHit2D, 5> five;
    // With room to spare the count is 3, so a caller must read that many entries and not the whole
    // buffer.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {0, 1}, five), 3);
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {0, 1})), "Near");
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {0, -1}, five), 0);
    // A NaN compares false with everything, so unguarded range checks could let it through as a
    // hit. Position, direction and overlap centre are each tried.
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics2D::BoxCast({nan, 0}, {0.2f, 0.05f}, 0, {0, 1})) << "bad input finds nothing";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {nan, 1}));
    EXPECT_EQ(Physics2D::OverlapCircle({0, nan}, 1), nullptr);
    // An endless cast that passes below a wall's end meets nothing, not the wall at infinity.
    Edge("Stub", {2, 0}, {{0, -2}, {0, 2}}, 0);
    // At x = 2 this line is at y = 2 * -0.866 / 0.5 = -3.464, below the stub's lower end at -2.
    // The circle's radius of 0.1 does not bridge that gap either.
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0.5f, -0.866f}).empty());
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.1f, {0.5f, -0.866f}));
}

TEST_F(Physics2DTest, CollidersFollowTheirObjectAndLeaveWhenSwitchedOff) {
    auto* ball = Circle("Ball", {0, 2}, 0.5f);
    // Repeats the query on each call, so each check below sees the scene as it stands at that
    // moment; no engine step runs in this test.
    auto cast = [] { return Physics2D::Raycast({0, 0}, {0, 1}, 100); };
    EXPECT_NEAR(cast().distance, 1.5f, kEps);

    ball->gameObject()->localPosition = {0, 4, 0};
    EXPECT_NEAR(cast().distance, 3.5f, kEps);
    // The radius becomes 0.5 * 2 = 1 although just one axis is scaled, so the near side of the
    // circle lies at 4 - 1 = 3.
    ball->gameObject()->localScale = {2, 1, 1}; // the larger scale grows the radius
    EXPECT_NEAR(cast().distance, 3.0f, kEps);

    auto* parent = engine::SceneObject::Create("Board");
    parent->localPosition = {0, 1, 0};
    // Parenting keeps the world position: the ball stays at y = 4 under a parent at y = 1. Raising
    // the parent to 2 then carries the ball to 5 and its near side to 4. Had the local position
    // been kept, the distance would come out as 5.
    ball->gameObject()->SetParent(parent);
    parent->localPosition = {0, 2, 0}; // moving the parent carries the collider
    EXPECT_NEAR(cast().distance, 4.0f, kEps);

    // From here on the collider is taken out of the query in one way at a time: the component, an
    // inactive parent, an unsimulated body, the layer, the trigger setting. Each is undone before
    // the next, so a miss has a single cause.
    ball->SetEnabled(false);
    EXPECT_FALSE(cast());
    ball->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_FALSE(cast());
    parent->SetActive(true);
    auto* body = ball->gameObject()->AddComponent<engine::Rigidbody2D>();
    body->simulated = false;
    EXPECT_FALSE(cast());
    body->simulated = true;
    EXPECT_TRUE(cast());

    ball->gameObject()->SetLayer(2); // "Ignore Raycast" is outside the default mask
    EXPECT_FALSE(cast());
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {0, 1}, 100, Physics2D::AllLayers));
    ball->gameObject()->SetLayer(0);

    ball->isTrigger = true;
    Physics2D::Settings().queriesHitTriggers = false;
    EXPECT_FALSE(cast());
    Physics2D::Settings().queriesHitTriggers = true;

    // Taken while the ball still exists and tested after its parent, and the ball with it, is
    // destroyed. The stored hit must turn false by itself, so code that keeps hits across frames
    // has to test them again before use.
    auto hit = cast();
    engine::Object::DestroyImmediate(parent);
    EXPECT_FALSE(hit) << "a hit on a destroyed collider reports nothing";
    EXPECT_FALSE(cast());
}

// The casts take an upright box's difference with a disc or a level or plumb wall from its corners;
// every cast hit rests on those hulls being the general hull's, bit for bit.
TEST(ConvexShape2D, UprightBoxHullsAreTheGeneralHullToTheBit) {
    using engine::detail::ConvexShape2D;
    using engine::detail::Vec2d;
    // Compares raw bytes because == would accept 0.0 for -0.0 and hide a difference. The counts
    // are compared first, which keeps the second memcmp within the points that both hulls use.
    auto same = [](const ConvexShape2D& a, const ConvexShape2D& b) {
        if (a.count != b.count || std::memcmp(&a.radius, &b.radius, sizeof a.radius) != 0) {
            return false;
        }
        return std::memcmp(a.points.data(), b.points.data(), a.count * sizeof(Vec2d)) == 0;
    };
    auto box = [](Vector2 centre, Vector2 size) { return ConvexShape2D::Box(Vec2d(centre), Vec2d(size), 0); };
    auto wall = [](Vector2 a, Vector2 b) { return ConvexShape2D::Segment(Vec2d(a), Vec2d(b)); };
    // Spans 0.2 to 0.4 in x and -2.125 to -2.075 in y. The awkward cases below line up with these
    // edges: a wall at x = 0.4, a wall ending at y = -2.075 and a disc centred on the corner {0.4,
    // -2.075}.
    const ConvexShape2D aim = box({0.3f, -2.1f}, {0.2f, 0.05f});
    struct Case {
        const char* what;
        ConvexShape2D target;
        ConvexShape2D mover;
    };
    const Case cases[] = {
        {"side wall", wall({3.2f, -6}, {3.2f, 9}), aim},
        {"side wall, drawn downwards", wall({-3.2f, 9}, {-3.2f, -6}), aim},
        {"top wall", wall({-3.2f, 7.5f}, {3.2f, 7.5f}), aim},
        {"a box edge on the wall's line", wall({0.4f, -6}, {0.4f, 9}), aim},
        {"a wall ending on the box's edge", wall({-1, -2.075f}, {-1, 5}), aim},
        {"a wall as short as the box is wide", wall({1, 1}, {1.2f, 1}), aim},
        {"a tiny box", wall({3.2f, -6}, {3.2f, 9}), box({1, 1}, {1e-7f, 1e-7f})},
        {"a disc", ConvexShape2D::Point(Vec2d(Vector2{1.5f, 4.25f}), 0.3), aim},
        {"a disc on the box's corner line", ConvexShape2D::Point(Vec2d(Vector2{0.4f, -2.075f}), 0.3), aim},
    };
    for (const Case& c : cases) {
        // Passing false as the third argument asks for the general hull; leaving it out allows the
        // shortcut for upright boxes. The target comes first and the moving box second.
        EXPECT_TRUE(same(engine::detail::DifferenceHull(c.target, c.mover),
                         engine::detail::DifferenceHull(c.target, c.mover, false)))
            << c.what;
    }
    // A fixed seed makes a failure repeatable on the same toolchain. The standard fixes the
    // generator's sequence but not the way the distributions use it, so another library may try
    // other shapes; the expectation holds for whatever is drawn.
    std::mt19937 random(97);
    std::uniform_real_distribution<float> place(-8, 8);
    std::uniform_real_distribution<float> size(1e-6f, 1.5f);
    // Mismatches are counted and checked once at the end, so a broken shortcut gives one failure
    // instead of thousands.
    int differing = 0;
    for (int i = 0; i < 20000; ++i) {
        const ConvexShape2D mover = box({place(random), place(random)}, {size(random), size(random)});
        const Vector2 a{place(random), place(random)};
        // Can be negative, so the walls are drawn upwards and downwards, rightwards and leftwards.
        // The index then cycles through a vertical wall, a horizontal wall and a disc.
        const float length = place(random);
        const ConvexShape2D target = i % 3 == 0   ? wall(a, {a.x, a.y + length})
                                     : i % 3 == 1 ? wall(a, {a.x + length, a.y})
                                                  : ConvexShape2D::Point(Vec2d(a), size(random));
        differing +=
            same(engine::detail::DifferenceHull(target, mover), engine::detail::DifferenceHull(target, mover, false))
                ? 0
                : 1;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(Physics2DTest, RotatedBoxColliderIsHitOnItsCorner) {
    auto* box = Make<engine::BoxCollider2D>("Diamond", {0, 3});
    box->gameObject()->localRotationZ = 45;
    auto hit = Physics2D::CircleCast({0, 0}, 0.1f, {0, 1});
    ASSERT_TRUE(hit);
    // Half the diagonal of a 1 by 1 square is sqrt(0.5) = 0.7071, so the lowest corner is at about
    // 2.2929. The box's size is not set here, so the test also relies on that being the default.
    const float corner = 3 - std::sqrt(0.5f);
    EXPECT_NEAR(hit.distance, corner - 0.1f, kEps);
    ExpectNear(hit.point, {0, corner}, "point");
    ExpectNear(hit.normal, {0, -1}, "normal");
    // A face hit off centre reports the face's normal.
    hit = Physics2D::Raycast({0.2f, 0}, {0, 1});
    ASSERT_TRUE(hit);
    ExpectNear(hit.normal, {std::sqrt(0.5f), -std::sqrt(0.5f)}, "face normal");
    // The lower faces rise at 45 degrees from the corner, so 0.2 to the side the ray meets the
    // face 0.2 higher.
    EXPECT_NEAR(hit.point.y, corner + 0.2f, kEps);
}

TEST_F(Physics2DTest, OverlapQueriesCountTouchingAndRespectTheMask) {
    auto* box = Make<engine::BoxCollider2D>("Box", {0, 0});
    // Covers x from -1 to 1 and y from -0.5 to 0.5. The circle at 2.5 begins at x = 2, so a query
    // circle of radius 0.5 at x = 1.5 just touches both shapes, and touching counts as
    // overlapping.
    box->size = {2, 1};
    auto* air = Circle("Air", {2.5f, 0}, 0.5f, "Untagged", 8);
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.4f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({1.1f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.5f}), box) << "on the corner";
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 0.5f, kDefault), box) << "touching the box's side";
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 0.5f).size(), 2u) << "and the air bubble";
    EXPECT_EQ(Physics2D::OverlapCircle({1.6f, 0}, 0.5f, kDefault), nullptr);
    // At 1.6 the query circle has moved 0.1 away from the box but lies 0.9 from the other centre,
    // less than the combined radii of 1. The mask picks the one that is in reach.
    EXPECT_EQ(Physics2D::OverlapCircle({1.6f, 0}, 0.5f, kAir), air);
    // The offset {0.4, 0.2} is 0.447 long, inside the radius of 0.5, while {0.4, 0.4} is 0.566
    // long and outside. Both points lie within the circle's bounding square, so a box test would
    // not tell them apart.
    EXPECT_TRUE(air->OverlapPoint({2.9f, 0.2f}));
    EXPECT_FALSE(air->OverlapPoint({2.9f, 0.4f}));
}

TEST(LayerMask, NamesAndMasks) {
    EXPECT_EQ(engine::LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Air"), 8);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Nope"), -1);
    // An unknown name must add no bit. Its index of -1 cannot be used as a shift count, so it has
    // to be skipped before the mask is built.
    EXPECT_EQ(engine::LayerMask::GetMask({"Default", "Air", "Nope"}), 1 | 256);
    EXPECT_EQ(engine::LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(engine::LayerMask::LayerToName(40), "");
    // Both constants are masks, not indices, so a zero AND proves that default casts leave that
    // layer out.
    EXPECT_EQ(Physics2D::DefaultRaycastLayers & Physics2D::IgnoreRaycastLayer, 0);
}

namespace {

// Turns the events an object hears into lines of text, so tests can compare their order as well as
// their content. The log is borrowed from the fixture and must be set before the first event
// arrives, as Say does not check for null.
struct TriggerLog : engine::Behaviour, engine::ITriggerListener2D {
    std::vector<std::string>* log = nullptr;
    void Say(const char* what, engine::Collider2D& other) {
        // The first name is the object carrying this listener, the last the object of the collider
        // it met. With child colliders the first name can thus differ from the object whose
        // collider touched.
        log->push_back(gameObject()->name() + " " + what + " " + other.gameObject()->name());
    }
    void OnTriggerEnter2D(engine::Collider2D& other) override { Say("enter", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Say("exit", other); }
};

struct TriggerTest : Physics2DTest {
    // As a member of the derived fixture it is destroyed before the base's engine, so no listener
    // may write to it while the engine is being torn down.
    std::vector<std::string> log;
    engine::CircleCollider2D* bullet = nullptr;
    engine::Rigidbody2D* body = nullptr;

    void SetUp() override {
        Physics2DTest::SetUp();
        // A kinematic bullet with a trigger circle flying right through a wall and a bubble.
        bullet = Circle("Bullet", {0, 0}, 0.25f, "BulletComponent");
        // The bullet's circle is a trigger and has a body; the bubble is solid and has none. One
        // of each in the pair is enough for events, and both objects then hear them.
        bullet->isTrigger = true;
        body = bullet->gameObject()->AddComponent<engine::Rigidbody2D>();
        body->bodyType = engine::RigidbodyType2D::Kinematic;
        body->velocity = {10, 0};
        Listen(bullet->gameObject());
        Listen(Circle("Bubble", {1, 0}, 0.25f)->gameObject());
    }
    void Listen(engine::SceneObject* object) { object->AddComponent<TriggerLog>()->log = &log; }
    // One call to engine.Step(0.02) advances one fixed step, so at a velocity of 10 the bullet
    // moves 0.2 per count.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(0.02);
        }
    }
};

} // namespace

TEST_F(TriggerTest, EnterAndExitOncePerContactAtTheFixedStep) {
    // The bullet moves 0.2 a step; the circles overlap while their centres are at most 0.5 apart.
    Steps(2);
    EXPECT_TRUE(log.empty()) << "x = 0.4: still 0.6 apart";
    // Brings the bullet to x = 0.6, 0.4 from the bubble. Each side logs its own line, and the
    // older collider's listener is called first.
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Bullet enter Bubble", "Bubble enter Bullet"}));
    log.clear();
    Steps(4); // x = 1.4 still overlaps (0.4 apart); x = 1.6 does not
    EXPECT_TRUE(log.empty());
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Bullet exit Bubble", "Bubble exit Bullet"}));
    EXPECT_NEAR(body->position().x, 1.6f, kEps);
}

TEST_F(TriggerTest, DisablingEndsTheContactAtOnceAndReenablingStartsItAgain) {
    Steps(3);
    log.clear();
    // The exit lines are expected before another step runs, so listeners are called from inside
    // SetEnabled.
    bullet->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Bullet exit Bubble", "Bubble exit Bullet"}));
    log.clear();
    // Stops the bullet at x = 0.6, still overlapping the bubble. Otherwise it would keep moving,
    // and the later steps would test its path as well as the switching.
    body->velocity = {};
    Steps(1);
    EXPECT_TRUE(log.empty());
    bullet->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Bullet enter Bubble", "Bubble enter Bullet"}));
    log.clear();
    bullet->gameObject()->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Bullet exit Bubble", "Bubble exit Bullet"}));
    bullet->gameObject()->SetActive(true);
    // Lets the contact begin again so that there is one to end, then its enter lines are cleared.
    // Without this the silence after destruction would prove nothing.
    Steps(1);
    log.clear();
    // After this the fixture's bullet and body pointers must not be used. The bubble's listener
    // survives but is told nothing either, neither now nor in the next step.
    engine::Object::DestroyImmediate(bullet->gameObject());
    EXPECT_TRUE(log.empty()) << "destruction ends contacts silently";
    Steps(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, ContactsNeedATriggerAndABodyAndAllowedLayers) {
    bullet->isTrigger = false;
    // Reaches x = 0.6, where the circles overlap, so the missing trigger is the sole reason for
    // the silence.
    Steps(3);
    EXPECT_TRUE(log.empty()) << "two solid colliders do not trigger";
    bullet->isTrigger = true;
    engine::Physics2D::IgnoreLayerCollision(0, 0);
    Steps(1);
    EXPECT_TRUE(log.empty()) << "ignored layer pair";
    // Passing false lifts the rule again. The overlap has lasted for two steps by now, but as no
    // contact was reported, the step below still reports it as an enter.
    engine::Physics2D::IgnoreLayerCollision(0, 0, false);

    // Two static triggers never meet; the bullet's own second collider is not a contact either.
    auto* other = Circle("Static", {5, 5}, 0.5f);
    // Of these two circles the first alone is a trigger, and the solid second one listens. They
    // overlap, 0.2 apart with radii of 0.5, so it is the lack of a body on either that keeps them
    // silent.
    other->isTrigger = true;
    Listen(Circle("Static2", {5.2f, 5}, 0.5f)->gameObject());
    auto* child = engine::SceneObject::Create("Wing");
    child->SetParent(bullet->gameObject());
    child->localPosition = {0.1f, 0, 0};
    // The child has no body of its own, so its circle belongs to the bullet's body. It is solid,
    // so it adds no contact with the solid bubble, and it overlaps the bullet's trigger without an
    // event because both share one body.
    child->AddComponent<engine::CircleCollider2D>()->radius = 0.25f;
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Bullet enter Bubble", "Bubble enter Bullet"}));
}

TEST_F(TriggerTest, ABodyHearsContactsOfItsChildColliders) {
    // Destroys the circle component, not the object: the body and the listener stay. The bullet
    // pointer is dead from here on, which is why the object is reached through the body below.
    engine::Object::DestroyImmediate(bullet);
    auto* child = engine::SceneObject::Create("Nose");
    child->SetParent(body->gameObject());
    auto* nose = child->AddComponent<engine::CircleCollider2D>();
    nose->radius = 0.25f;
    nose->isTrigger = true;
    Steps(3);
    // The pair is reported older collider first: the bubble, then the nose (heard by the body's object).
    EXPECT_EQ(log, (std::vector<std::string>{"Bubble enter Nose", "Bullet enter Bubble"}));
}

TEST_F(TriggerTest, TwoBodiesMeetOnceAndBodilessPairsNever) {
    // A drop on a body of its own, made after the bubble, waits where the bullet passes; a
    // bodiless trigger lies on the bubble.
    auto* drop = Circle("Drop", {2, 0}, 0.25f);
    // Keeps its default velocity and waits at x = 2. Its circle is solid, so the bullet supplies
    // the trigger for this pair.
    drop->gameObject()->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    Listen(drop->gameObject());
    auto* mark = Circle("Mark", {1, 0.1f}, 0.25f);
    // The mark is a trigger lying on the bubble, 0.1 away, but neither has a body, so no line may
    // ever pair the two. At x = 0.6 the bullet is sqrt(0.4² + 0.1²) = 0.412 from the mark and so
    // meets it in the same step as the bubble.
    mark->isTrigger = true;
    Listen(mark->gameObject());
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Bullet enter Bubble", "Bubble enter Bullet", "Bullet enter Mark",
                                             "Mark enter Bullet"}));
    log.clear();
    Steps(5); // x = 1.6: the bullet has left the bubble and the mark, and meets the drop
    // Within this step the exits come before the enter, although both result from the same move.
    EXPECT_EQ(log, (std::vector<std::string>{"Bullet exit Bubble", "Bubble exit Bullet", "Bullet exit Mark",
                                             "Mark exit Bullet", "Bullet enter Drop", "Drop enter Bullet"}));
}

TEST_F(Physics2DTest, DynamicBodyBouncesWithinTheStep) {
    struct Case {
        const char* name;
        Vector2 start;
        Vector2 velocity;
        float wallRadius;
        Vector2 after3; // after three steps of 0.02 s
        Vector2 velocityAfter;
    };
    // A ball of radius 0.25 reaches the wall (surface at 1 - r) half way through the third step
    // and travels the rest of it back out.
    const Case cases[] = {
        {"thin floor", {0, 0.5f}, {0, -5}, 0, {0, 0.3f}, {0, 5}},
        {"thick side wall at a slant", {0, 0}, {10, 5}, 0.25f, {0.4f, 0.3f}, {-10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The exact comparison with 0 is fine because the value comes straight from the table: a
        // ball falling straight down gets a floor, the other one a wall.
        auto* wall = c.velocity.x == 0 ? Edge("Floor", {0, 0}, {{-5, 0}, {5, 0}}, c.wallRadius)
                                       : Edge("Wall", {1, 0}, {{0, -5}, {0, 5}}, c.wallRadius);
        // The second number is the share of the impact speed given back; at 1 the ball leaves as
        // fast as it came.
        wall->sharedMaterial = engine::PhysicsMaterial2D{0, 1};
        auto* ball = Circle("Ball", c.start, 0.25f);
        auto* body = ball->gameObject()->AddComponent<engine::Rigidbody2D>();
        // With gravity acting, the speed would change in each step and the round numbers in the
        // table would no longer hold.
        body->gravityScale = 0;
        body->velocity = c.velocity;
        for (int i = 0; i < 3; ++i) {
            engine.Step(0.02);
        }
        ExpectNear(body->position(), c.after3, "position");
        ExpectNear(body->velocity, c.velocityAfter, "velocity");
        // The engine lives for the whole test, so a wall left behind would stand in the way of the
        // next row's ball.
        engine::Object::DestroyImmediate(wall->gameObject());
        engine::Object::DestroyImmediate(ball->gameObject());
    }
}

TEST_F(Physics2DTest, SlowImpactsDoNotBounceAndTheBodyComesToRest) {
    Physics2D::Settings().gravity = {0, -10};
    auto* floor = Edge("Floor", {0, 0}, {{-5, 0}, {5, 0}}, 0);
    floor->sharedMaterial = engine::PhysicsMaterial2D{0, 0.5f};
    auto* ball = Circle("Ball", {0, 2}, 0.5f);
    auto* body = ball->gameObject()->AddComponent<engine::Rigidbody2D>();
    // Starts above the ball's height of 2, so the first step already replaces it.
    float lowest = 10;
    float highestAfterBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 400; ++i) {
        engine.Step(0.02);
        lowest = std::min(lowest, body->position().y);
        bounced = bounced || body->velocity.y > 0;
        // The peak is recorded only after the ball has first moved upwards. Before that the
        // starting height of 2 would win and hide the height of the bounce.
        if (bounced) {
            highestAfterBounce = std::max(highestAfterBounce, body->position().y);
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_GE(lowest, 0.5f - kEps) << "never sinks into the floor";
    // Half the impact speed back: a quarter of the 1.5 drop (Euler steps lose a little).
    EXPECT_NEAR(highestAfterBounce, 0.5f + 1.5f / 4, 0.05f);
    EXPECT_NEAR(body->position().y, 0.5f, kEps);
    // Exactly zero, with no tolerance: 400 steps are 8 s, by which time the bounces must have been
    // cut off and the velocity cleared, not merely have become small.
    EXPECT_EQ(body->velocity.y, 0.0f) << "at rest on the floor";
}

TEST(Physics2DDeterminism, SameInputsSamePathInEveryEngine) {
    // Builds a whole engine and scene for each run and returns plain positions, so nothing from
    // the first run can reach the second. There is no fixture here, hence no other engine
    // alongside.
    auto run = [] {
        engine::Engine engine;
        auto* walls = engine::SceneObject::Create("Walls");
        auto* left = walls->AddComponent<engine::EdgeCollider2D>();
        // One open line of four points forms a trough: left wall, floor and right wall, with two
        // inner corners where the ball can touch two segments at once.
        left->SetPoints({{-1, 5}, {-1, 0}, {1, 0}, {1, 5}});
        left->sharedMaterial = engine::PhysicsMaterial2D{0.4f, 0.8f};
        auto* ball = engine::SceneObject::Create("Ball");
        ball->localPosition = {0, 3, 0};
        ball->AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
        auto* body = ball->AddComponent<engine::Rigidbody2D>();
        body->velocity = {7, 0};
        std::vector<Vector2> path;
        for (int i = 0; i < 150; ++i) {
            engine.Step(0.02);
            path.push_back(body->position());
        }
        return path;
    };
    auto first = run();
    auto second = run();
    // Compared without a tolerance. A tiny difference early on would grow with each bounce, so
    // equal paths mean that the arithmetic was repeated exactly.
    EXPECT_EQ(first, second);
    for (Vector2 p : first) {
        // The walls are at x = -1 and 1 and the ball's radius is 0.2, so its centre must stay
        // within 0.8 of the middle and at least 0.2 above the floor.
        ASSERT_GE(p.x, -0.8f - kEps);
        ASSERT_LE(p.x, 0.8f + kEps);
        ASSERT_GE(p.y, 0.2f - kEps);
    }
}

TEST_F(Physics2DTest, KinematicBodiesFollowVelocityOrMovePositionAndIgnoreWalls) {
    Edge("Wall", {1, 0}, {{0, -5}, {0, 5}}, 0);
    auto* ball = Circle("Ball", {0, 0}, 0.25f);
    auto* body = ball->gameObject()->AddComponent<engine::Rigidbody2D>();
    body->SetIsKinematic(true);
    body->velocity = {10, 0};
    for (int i = 0; i < 10; ++i) {
        engine.Step(0.02);
    }
    ExpectNear(body->position(), {2, 0}, "passes the wall, no gravity");
    // Takes effect in the next step and replaces the velocity for that step: adding the two would
    // end at x = -2.8.
    body->MovePosition({-3, 1});
    engine.Step(0.02);
    ExpectNear(body->position(), {-3, 1}, "moved instead of the velocity step");
    // The velocity is still {10, 0}, so a fixed step run by mistake would show as a move of 0.2.
    engine.SetTimeScale(0);
    engine.Step(0.02);
    ExpectNear(body->position(), {-3, 1}, "no fixed step while time stands still");
}

// A scope narrows its casts to the colliders near the line; on a packed field (walls, a sloped
// edge, boxes, triggers, an air layer, gaps, two bubbles tied on either side of a line) every
// kind of cast must still give exactly the live world's hits, ties going to the older collider.
TEST_F(Physics2DTest, AQueryScopeOnAPackedFieldGivesExactlyTheLiveHits) {
    Edge("Right", {3.3f, 0}, {{0, -2}, {0, 40}}, 0.33f, "SideWall");
    Edge("Left", {-3.3f, 0}, {{0, -2}, {0, 40}}, 0.33f, "SideWall");
    Edge("Top", {0, 40}, {{-3.3f, 0}, {3.3f, 0}}, 0.1f, "TopWall");
    Edge("Slope", {0, 0}, {{-3, 12}, {-2.4f, 12.5f}, {-2.2f, 14}}, 0.05f);
    // The line x = 0 is 0.3 from both centres and just touches both circles at the same distance.
    // Nothing but age can decide which of the twins is the nearest hit.
    Circle("TieRight", {0.3f, 2}, 0.3f); // older than its twin on the left
    Circle("TieLeft", {-0.3f, 2}, 0.3f);
    int made = 0;
    for (int row = 0; row < 60; ++row) {
        for (int column = 0; column < 11; ++column) {
            // As 3 has no factor in common with 11, this holds for exactly one column in each row.
            // The field thus has 60 gaps and 600 colliders.
            if ((row * 7 + column * 3) % 11 == 0) {
                continue; // gaps
            }
            // Odd rows are shifted by half a column, which packs the bubbles like a honeycomb;
            // rows 0.52 apart run from y = 6 to 36.68, below the top wall.
            const Vector2 at{-3.0f + 0.6f * column + (row % 2 == 1 ? 0.3f : 0.0f), 6.0f + 0.52f * row};
            const std::string name = "B" + std::to_string(made++);
            // The counter was already raised for the name, so the first box is B36, not B37. The
            // same holds for the layer and trigger choices below.
            if (made % 37 == 0) {
                Make<engine::BoxCollider2D>(name, at)->size = {0.5f, 0.4f};
            } else {
                auto* circle = Circle(name, at, 0.3f, "BubbleComponent", made % 13 == 0 ? 8 : 0);
                circle->isTrigger = made % 29 == 0;
            }
        }
    }
    enum class Kind { Ray, Circle, Box };
    struct Cast {
        Kind kind;
        Vector2 origin;
        Vector2 direction;
        float distance;
        int mask;
    };
    std::vector<Cast> casts;
    const Vector2 origins[] = {{0, 0}, {0, 2}, {1.1f, 9.3f}, {-2.9f, 1}, {0.3f, 26}, {0, 50}};
    for (const Vector2 origin : origins) {
        for (int step = 0; step < 72; ++step) {
            const float radians = static_cast<float>(step) * 5.0f * 3.14159265f / 180.0f;
            const Vector2 direction{std::cos(radians), std::sin(radians)};
            // Kind, length and mask repeat every 3, 4 and 5 steps. These periods share no factor,
            // so the first 60 of the 72 directions already combine each kind with each length and
            // mask.
            const Kind kind = static_cast<Kind>(step % 3);
            const float distance = step % 4 == 0 ? Physics2D::Infinity : (step % 4 == 1 ? 3.0f : 30.0f);
            casts.push_back({kind, origin, direction, distance, step % 5 == 0 ? kDefault | kAir : kDefault});
        }
        // A cast without a direction is a degenerate input; whatever the live world answers, the
        // scope has to answer the same.
        casts.push_back({Kind::Ray, origin, {0, 0}, 10.0f, kDefault});
    }
    casts.push_back({Kind::Ray, {0, 0}, {0, 1}, Physics2D::Infinity, kDefault}); // the tie
    casts.push_back({Kind::Box, {0, 0}, {0, 1}, Physics2D::Infinity, kDefault});
    // The %a format writes a float's value exactly in hexadecimal, so two texts differ as soon as
    // one number differs in its last bit. Longer text would be cut off by snprintf rather than
    // overrun the buffer.
    auto describe = [](const engine::RaycastHit2D& hit) {
        if (!hit) {
            return std::string("none");
        }
        char text[200];
        std::snprintf(text, sizeof text, "%s d=%a c=(%a,%a) p=(%a,%a) n=(%a,%a) f=%a", hit.gameObject->name().c_str(),
                      hit.distance, hit.centroid.x, hit.centroid.y, hit.point.x, hit.point.y, hit.normal.x,
                      hit.normal.y, hit.fraction);
        return std::string(text);
    };
    // Joins the single nearest hit and the full list in one text, so both forms of the query are
    // compared, including the order of the hits.
    auto run = [&](const Cast& c) {
        std::string nearest;
        std::vector<engine::RaycastHit2D> all;
        switch (c.kind) {
        case Kind::Ray:
            nearest = describe(Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask));
            all = Physics2D::RaycastAll(c.origin, c.direction, c.distance, c.mask);
            break;
        case Kind::Circle:
            nearest = describe(Physics2D::CircleCast(c.origin, 0.2f, c.direction, c.distance, c.mask));
            all = Physics2D::CircleCastAll(c.origin, 0.2f, c.direction, c.distance, c.mask);
            break;
        case Kind::Box:
            nearest = describe(Physics2D::BoxCast(c.origin, {0.3f, 0.05f}, 0, c.direction, c.distance, c.mask));
            all = Physics2D::BoxCastAll(c.origin, {0.3f, 0.05f}, 0, c.direction, c.distance, c.mask);
            break;
        }
        std::string text = nearest + " |";
        for (const auto& hit : all) {
            text += " " + describe(hit);
        }
        return text;
    };
    // The reference answers must be gathered before a scope exists; afterwards the same calls
    // would go through the scope and be compared with themselves.
    std::vector<std::string> live;
    for (const Cast& c : casts) {
        live.push_back(run(c));
    }
    // The ray along the tie is next to last in the list, so casts added after it would break this
    // index. rfind with position 0 matches at the start of the text only.
    EXPECT_EQ(live[live.size() - 2].rfind("TieRight", 0), 0u) << live[live.size() - 2];
    // Held until the end of the test, and the scene must not be expected to change under it; the
    // loop below merely queries.
    const engine::Physics2DQueryScope still;
    for (std::size_t i = 0; i < casts.size(); ++i) {
        EXPECT_EQ(run(casts[i]), live[i]) << "cast " << i;
    }
}

TEST_F(Physics2DTest, AQueryScopeAnswersAsTheLiveWorldAndNeverAGoneCollider) {
    Circle("Near", {0, 2}, 0.3f);
    auto* far = Circle("Far", {0, 4}, 0.3f);
    Circle("Air", {0, 1}, 0.3f, "Untagged", 8);
    Make<engine::BoxCollider2D>("Side", {2, 3});
    struct Cast {
        Vector2 origin, direction;
        int mask;
    };
    // The first cast finds Near and then Far, the second adds Air in front of them, the third
    // slants past the circles to the box, and the last comes from above and meets Far first. As
    // text the first becomes "2Near".
    const Cast casts[] = {{{0, 0}, {0, 1}, kDefault},
                          {{0, 0}, {0, 1}, kDefault | kAir},
                          {{0.5f, 0}, {0.4f, 1}, kDefault},
                          {{0, 5}, {0, -1}, kDefault}};
    std::vector<std::string> live;
    std::vector<float> liveDistances;
    for (const Cast& c : casts) {
        auto hits = Physics2D::CircleCastAll(c.origin, 0.1f, c.direction, Physics2D::Infinity, c.mask);
        live.push_back(std::to_string(hits.size()) + (hits.empty() ? "" : NameOf(hits.front())));
        // No real distance is negative, so -1 marks an empty result.
        liveDistances.push_back(hits.empty() ? -1 : hits.front().distance);
    }
    {
        const engine::Physics2DQueryScope still;
        // Opened while the outer scope is still active, and closed before it, as locals are
        // destroyed in reverse order.
        const engine::Physics2DQueryScope nested;
        for (std::size_t i = 0; i < std::size(casts); ++i) {
            const Cast& c = casts[i];
            auto hits = Physics2D::CircleCastAll(c.origin, 0.1f, c.direction, Physics2D::Infinity, c.mask);
            EXPECT_EQ(std::to_string(hits.size()) + (hits.empty() ? "" : NameOf(hits.front())), live[i]) << i;
            EXPECT_EQ(hits.empty() ? -1 : hits.front().distance, liveDistances[i]) << i;
        }
        // Removed while both scopes are open, after they have answered casts that found it. A
        // scope may go on using what it gathered, but it must drop colliders that have since been
        // destroyed.
        engine::Object::DestroyImmediate(far->gameObject());
        for (const auto& hit : Physics2D::CircleCastAll({0, 0}, 0.1f, {0, 1})) {
            EXPECT_NE(NameOf(hit), "Far");
        }
    }
    // Out of the scope the casts see the world again.
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.1f, {0, 1}, Physics2D::Infinity, kDefault).size(), 1u);
}
