/*
 * Drives small scene behaviours frame by frame and checks what they log, draw or move. The falling
 * object is judged by its console message, the line quad by the recorded draw calls, and the path
 * by the positions of the objects it creates. The path tests share a fixture that wires up the
 * component while its object is inactive and then starts it with a zero-length step, so an
 * orbiting instance already exists when a test begins.
 */
#include "game/effects/tools/TrialSceneBehaviours.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/hub/GameManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

// Members are built in order and destroyed in reverse, so the engine lives within the temporary
// data directory and the console capture within the engine. The list of drawn meshes is static and
// would leak from one test to the next, hence the clearing on both sides.
struct TrialSceneBehavioursTest : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    engine::ConsoleCapture console;
    void SetUp() override { engine::Graphics::ClearDrawn(); }
    void TearDown() override { engine::Graphics::ClearDrawn(); }
};

TEST_F(TrialSceneBehavioursTest, AFallLogsItsEnd) {
    GameManager::CreateHub(); // the fall steps with the game manager's frame
    auto* fall = engine::SceneObject::Create("Faller")->AddComponent<FallScript>();
    fall->startXSpeed = 1;
    fall->startYSpeed = 2;
    fall->g = -20;
    fall->lifeKill = 1;
    fall->speedKill = 0.5f;
    fall->planLine = -1;
    fall->StartFalling();
    engine.StepFrames(10);
    // The message must be absent early on as well as present later, or a fall that ended at once
    // would pass.
    EXPECT_FALSE(console.Contains("------------->Dead"));
    EXPECT_LT(fall->gameObject()->position().y, 0.5f);
    engine.StepFrames(600);
    EXPECT_TRUE(console.Contains("------------->Dead"));
}

TEST_F(TrialSceneBehavioursTest, TheLineQuadSpansStartToEndAndReusesOneMesh) {
    auto* draw = engine::SceneObject::Create("Line")->AddComponent<DrawMeshScript>();
    draw->start = {1, 1};
    draw->end = {1, 7}; // 6 units straight up
    // One draw per frame, so two frames leave two records to compare.
    engine.StepFrames(2);

    const auto& drawn = engine::Graphics::Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].mesh, drawn[1].mesh); // the same mesh record every frame
    EXPECT_EQ(drawn[1].mesh, &draw->LineMesh());
    const engine::Mesh& mesh = draw->LineMesh();
    // Two triangles that share the diagonal from vertex 0 to vertex 3.
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 3, 3, 2, 0}));
    ASSERT_EQ(mesh.uv.size(), 4u);
    // A length of 6 divided by 3 gives 2 repeats along the line.
    EXPECT_FLOAT_EQ(mesh.uv[1].x, 2); // the texture repeats every 3 units
    EXPECT_FLOAT_EQ(mesh.uv[3].y, 1);

    // Vertices (0, ±0.5) sit at the start, (1, ±0.5) at the end, 0.64 wide across the line.
    const engine::Vector3 expected[] = {{1.32f, 1, 0}, {1.32f, 7, 0}, {0.68f, 1, 0}, {0.68f, 7, 0}};
    // The line runs straight up at x = 1, so its width lies along x: half of 0.64 is 0.32, giving
    // 1.32 and 0.68. Vertices 0 and 1 are the start and end of one side, 2 and 3 those of the
    // other.
    ASSERT_EQ(drawn[1].vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(drawn[1].vertices[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(drawn[1].vertices[i].y, expected[i].y, 1e-5f);
        EXPECT_NEAR(drawn[1].vertices[i].z, 0, 1e-5f);
    }
}

TEST_F(TrialSceneBehavioursTest, ALocalPositionIsCopiedEveryFrame) {
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    // The parent's offset puts the object at (12, 7) in the world, so reading 2 and -3 proves that
    // the local position was copied.
    parent->SetPosition({10, 10, 0});
    engine::SceneObject* object = engine::SceneObject::Create("Shown");
    object->SetParent(parent);
    auto* shown = object->AddComponent<ShowLocalPosition>();
    object->localPosition = {2, -3, 5};
    engine.Step();
    EXPECT_FLOAT_EQ(shown->localPosition.x, 2);
    EXPECT_FLOAT_EQ(shown->localPosition.y, -3);
}

struct TestPathTest : TrialSceneBehavioursTest {
    TestPath* path = nullptr;
    int made = 0;

    void SetUp() override {
        TrialSceneBehavioursTest::SetUp();
        engine::SceneObject* object = engine::SceneObject::Create("TestPath");
        // Kept inactive until the references and numbers are filled in, so the component can't
        // start with them unset.
        object->SetActive(false);
        path = object->AddComponent<TestPath>();
        path->startObject = engine::SceneObject::Create("Centre");
        path->endObject = engine::SceneObject::Create("End");
        path->cc = engine::SceneObject::Create("cc");
        path->selected = engine::SceneObject::Create("selected");
        path->unselected = engine::SceneObject::Create("unselected");
        // Counts the instances made: one for the orbit at start, then one more for a flight.
        path->trail = [this] {
            ++made;
            return engine::SceneObject::Create("Trail");
        };
        path->count = 4;
        path->radius = 2;
        path->speed = 4;
        object->SetActive(true);
        engine.Step(0); // its start: the orbiting instance
    }
};

TEST_F(TestPathTest, AnInstanceOrbitsTheCentre) {
    engine::SceneObject* circle = path->_circle.Get();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(made, 1);
    // A quarter turn in 0.1 s means 0.4 s for a full one. The 1.5 s stepped below cover several
    // turns, and the distance from the centre must still be 2.
    engine.StepFrames(1, 0.1); // a quarter turn
    EXPECT_NEAR(circle->position().x, 0, 1e-4f);
    EXPECT_NEAR(circle->position().y, 2, 1e-4f);
    engine.StepFrames(30, 0.05);
    EXPECT_NEAR(circle->position().magnitude(), 2, 1e-4f); // the loop never ends
}

// The point (1, 1) is about 1.41 from the centre, inside the radius of 2, so no curve is needed.
// The "Angle = " message belongs to the curved route, and its absence shows which way was taken.
TEST_F(TestPathTest, AFlightToANearPointGoesStraightAndEnds) {
    path->endObject->SetPosition({1, 1, 0});
    path->Fly();
    EXPECT_EQ(made, 2);
    engine.StepFrames(40, 0.05);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(console.Contains("Angle = "));
}

TEST_F(TestPathTest, AFarFlightCurvesOutCirclesAndEndsAtTheDestination) {
    // With 4 slots, index 1 lies at 360 / 4 = 90 degrees, which at radius 2 is the point (0, 2)
    // expected for cc.
    path->index = 1; // slot at 90 degrees
    path->endObject->SetPosition({-6, 0, 0});
    engine::Handle<engine::SceneObject> flyer;
    // Replaces the counting factory to keep hold of the flying instance; the orbiting one was made
    // earlier and isn't caught here.
    path->trail = [&] {
        engine::SceneObject* object = engine::SceneObject::Create("Trail");
        flyer = object;
        return object;
    };
    path->Fly();
    ASSERT_TRUE(flyer.IsAlive());
    EXPECT_NEAR(path->cc->position().x, 0, 1e-4f);
    EXPECT_NEAR(path->cc->position().y, 2, 1e-4f);
    ASSERT_TRUE(console.Contains("Angle = "));

    // 8 frames of 0.05 s bring the flyer to the slot after 0.4 s. The looser tolerance of 0.05
    // leaves room for the frame on which the leg ends.
    engine.StepFrames(8, 0.05); // the first leg ends on the slot
    EXPECT_NEAR(flyer->position().x, 0, 0.05f);
    EXPECT_NEAR(flyer->position().y, 2, 0.05f);
    engine.StepFrames(200, 0.05);
    EXPECT_FALSE(flyer.IsAlive()); // destroyed on arrival
}

} // namespace
} // namespace game
