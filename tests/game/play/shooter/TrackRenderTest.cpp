/*
 * Builds a TrackRender with its child ghosts in a running engine and checks what it draws for a
 * path, as well as how GhostFireComponent colours its particles. The fixture creates the child
 * objects first and adds the component last, and SetPositions then feeds it paths. Drawing happens
 * in engine.Step, so a test steps a frame before it reads the list of drawn quads. That list and
 * the game manager are shared state, which SetUp prepares before each fixture test.
 */
#include "game/play/shooter/TrackRender.h"

#include "engine/core/Engine.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/hub/GameManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using engine::SceneObject;
using engine::Vector3;

struct TrackRenderTest : ::testing::Test {
    engine::Engine engine;
    TrackRender* track = nullptr;
    // Counts calls to the ghost factory, so a test can tell a newly made ghost from a reused one.
    int made = 0;

    void SetUp() override {
        BubbleScreen::Configure(ScreenFacts{});
        GameManager::CreateHub();
        engine::Graphics::ClearDrawn();
        // Two ghosts among the first four children, then the start and end ghosts.
        auto* object = SceneObject::Create("TrackRender");
        for (const char* name : {"Ghost0", "Ghost1", "FirstLineGhost", "EndLineGhost"}) {
            auto* child = SceneObject::Create(name);
            child->SetParent(object);
            if (std::string_view(name).starts_with("Ghost")) {
                child->AddComponent<GhostFireComponent>();
            }
        }
        // Added after the children are in place: the tests find two middle ghosts and a first
        // ghost without any further call.
        track = object->AddComponent<TrackRender>();
        track->suitMaterialLength = 2;
        // The factory is set after those two were picked up, so they do not count in made.
        track->ghostTemplate = [this] {
            ++made;
            auto* ghost = SceneObject::Create("Ghost");
            ghost->AddComponent<GhostFireComponent>();
            return ghost;
        };
    }
    int ShownMiddle() const {
        int shown = 0;
        // A handle may outlive its ghost, so IsAlive is asked before the ghost is used.
        for (const auto& ghost : track->middleGhost) {
            shown += ghost.IsAlive() && ghost->gameObject()->activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(TrackRenderTest, EachLegIsATaperedQuadWithItsPictureRepeatedAlongIt) {
    ASSERT_NE(track->_LineMaterial, nullptr);
    EXPECT_EQ(track->_LineMaterial->shaderName(), "LineShader.shader");
    EXPECT_EQ(track->_LineMaterial->renderQueue, 2999);
    ASSERT_EQ(track->middleGhost.size(), 2u);
    ASSERT_TRUE(track->_FirstGhost.IsAlive());

    const std::vector<Vector3> path{{0, 0, 0}, {10, 0, 0}, {10, 4, 0}};
    // Three points make two legs and one reflection, at (10, 0).
    track->SetPositions(path);
    engine.Step(); // the game manager's frame list draws the lines
    const auto& drawn = engine::Graphics::Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].material, track->_LineMaterial.get());
    // Leg 0 along x: 0.64 wide at its start, 0.7 of that at its end.
    EXPECT_NEAR(drawn[0].vertices[0].x, 0, 1e-5);
    // Vertices 0 and 2 are the two corners at the start of the leg, 1 and 3 those at its end; 0.64
    // * 0.7 = 0.448.
    EXPECT_NEAR(std::abs(drawn[0].vertices[0].y - drawn[0].vertices[2].y), 0.64f, 1e-5);
    EXPECT_NEAR(drawn[0].vertices[1].x, 10, 1e-5);
    EXPECT_NEAR(std::abs(drawn[0].vertices[1].y - drawn[0].vertices[3].y), 0.448f, 1e-5);
    EXPECT_FLOAT_EQ(drawn[0].uv[1].x, 5); // 10 long, a repeat every 2
    // This leg is 4 long, and 4 / 2 gives two repeats.
    EXPECT_FLOAT_EQ(drawn[1].uv[3].x, 2);
    // Leg 1 turns up the screen: the quad runs from (10, 0) to (10, 4).
    EXPECT_NEAR(drawn[1].vertices[1].y, 4, 1e-5);
    // The width now lies along x, so a corner sits up to half the end width, 0.224, away from 10.
    EXPECT_NEAR(drawn[1].vertices[1].x, 10, 0.25f);
    // The end ghost faces along the last leg; one reflection shows one middle ghost.
    EXPECT_NEAR(track->_EndGhost->rotationZ(), 90, 1e-3);
    EXPECT_EQ(ShownMiddle(), 1);
}

TEST_F(TrackRenderTest, GhostsGrowWithTheReflectionsAndClearingKeepsFour) {
    track->currentColor = {1, 0, 0, 1};
    std::vector<Vector3> path{{0, 0, 0}};
    for (int i = 1; i <= 7; ++i) {
        // A zigzag climbing by 2 a point: (4, 2), (-4, 4), (4, 6) and so on up to (4, 14).
        path.push_back({static_cast<float>(i % 2 == 0 ? -4 : 4), static_cast<float>(2 * i), 0});
    }
    track->SetPositions(path); // 6 reflections
    // Six reflections need six ghosts; two exist already, so the factory makes four.
    EXPECT_EQ(made, 4);
    EXPECT_EQ(ShownMiddle(), 6);
    EXPECT_EQ(track->middleGhost[5]->color, (engine::Color{1, 0, 0, 1}));
    // Ghost k stands on point k + 1: ghost 5 is on point 6, at y = 2 * 6.
    EXPECT_EQ(track->middleGhost[5]->gameObject()->position().y, 12);

    track->SetPositions(std::vector<Vector3>{{0, 0, 0}, {4, 2, 0}, {0, 4, 0}});
    EXPECT_EQ(ShownMiddle(), 1);
    track->SetPositions(std::vector<Vector3>{{0, 0, 0}}); // no leg: nothing changes
    EXPECT_EQ(track->positions.size(), 3u);

    track->ClearPositions();
    engine.Step();
    EXPECT_EQ(track->middleGhost.size(), 4u);
    EXPECT_EQ(ShownMiddle(), 0);
    EXPECT_FALSE(track->_EndGhost->activeSelf());
    // Emptied so that only what the next frame draws can show up in the list.
    engine::Graphics::ClearDrawn();
    engine.Step();
    EXPECT_TRUE(engine::Graphics::Drawn().empty());

    // Disabled, it leaves the frame list.
    track->SetPositions(std::vector<Vector3>{{0, 0, 0}, {4, 2, 0}});
    track->SetEnabled(false);
    track->SetPositions(std::vector<Vector3>{{0, 0, 0}, {4, 2, 0}});
    engine.Step();
    EXPECT_TRUE(engine::Graphics::Drawn().empty());
}

TEST_F(TrackRenderTest, TexturesChangeOnlyWithTheAtlas) {
    track->_RedAtlas = {"line_red", "line_red_top", "line_red_bottom"};
    track->SetMaterialTextures(track->_RedAtlas);
    EXPECT_EQ(track->_LineMaterial->GetTexture("_MainTex"), "line_red");
    EXPECT_EQ(track->_LineMaterial->GetTexture("_BottomTex"), "line_red_bottom");
    // A marker value: it survives only if setting the same atlas again writes nothing.
    track->_LineMaterial->SetTexture("_MainTex", "touched");
    track->SetMaterialTextures(track->_RedAtlas);
    EXPECT_EQ(track->_LineMaterial->GetTexture("_MainTex"), "touched");
}

TEST(GhostFireComponent, StartColoursTakeTheColourAndKeepTheirAlpha) {
    engine::Engine engine;
    auto* object = SceneObject::Create("Ghost");
    auto* ghost = object->AddComponent<GhostFireComponent>();
    auto* main = object->AddComponent<engine::ParticleSystem>();
    auto* extra = SceneObject::Create("Extra")->AddComponent<engine::ParticleSystem>();
    main->startColorMin = {1, 1, 1, 0.25f};
    main->startColorMax = {1, 1, 1, 0.75f};
    ghost->particleSystems.emplace_back(main);
    ghost->exparticleSystems.emplace_back(extra);

    ghost->SetColor({0, 0.5f, 1, 1});
    EXPECT_EQ(main->startColorMin, (engine::Color{0, 0.5f, 1, 0.25f}));
    EXPECT_EQ(main->startColorMax, (engine::Color{0, 0.5f, 1, 0.75f}));
    // SetColor leaves the extra systems alone; they follow SetExColor.
    EXPECT_EQ(extra->startColorMin, engine::Color::white());
    // Changed behind the component's back, so a repeated write would be visible.
    main->startColorMin = engine::Color::white();
    ghost->SetColor({0, 0.5f, 1, 1}); // the colour it has: nothing
    EXPECT_EQ(main->startColorMin, engine::Color::white());

    ghost->SetExColor({1, 0, 0, 0.5f});
    // The alpha stays at the system's own 1 and does not become the 0.5 passed in.
    EXPECT_EQ(extra->startColorMax, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(ghost->color, (engine::Color{0, 0.5f, 1, 1}));
}

} // namespace
} // namespace game
