#include "../windows/UiFixture.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/OffscreenFrames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGlyphs.h"
#include "ui/effects/TextEffects.h"
#include "ui/effects/TextProOnAcircleCurve.h"
#include "ui/effects/UIGradientImage.h"

#include <filesystem>
#include <fstream>

namespace game::ui::test {
namespace {

/// A canvas of 200 x 200 units on a screen of as many pixels.
struct EffectsDrawnTest : UiTest {
    engine::SceneObject* canvas = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->referenceResolution = {200, 200};
        canvas->AddComponent<engine::RectTransform>();
    }
    engine::SceneObject* Element(const char* name, engine::Vector2 at, engine::Vector2 size) {
        auto* object = engine::SceneObject::Create(name);
        object->SetParent(canvas);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        return object;
    }
    std::vector<const engine::DrawCommand*> Of(const engine::DrawList& list, const engine::Behaviour* source) {
        std::vector<const engine::DrawCommand*> found;
        for (const auto& c : list.commands) {
            if (c.source == source->InstanceId()) {
                found.push_back(&c);
            }
        }
        return found;
    }
};

TEST_F(EffectsDrawnTest, AGradientAnOutlinedTitleAndAnArcTitleReachThePicture) {
    auto* band = Element("Band", {-50, 0}, {100, 200})->AddComponent<UIGradientImage>();
    band->TapeDirection = E_DrawDirection::Vertical;
    band->SetColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});

    auto* titleObject = Element("Outlined", {50, 60}, {100, 40});
    auto* title = titleObject->AddComponent<engine::GlyphLabel>();
    title->fontSize = 20;
    title->color = engine::Color::white();
    title->SetText("OK");
    auto* outline = titleObject->AddComponent<TextOutline>();
    outline->outlineColor = {1, 0, 1, 1};
    outline->outlineDistance = {2, 2};
    outline->SetEnabled(false);
    outline->SetEnabled(true);

    auto* arcObject = Element("Arc", {50, -40}, {100, 40});
    auto* arcLabel = arcObject->AddComponent<engine::GlyphLabel>();
    arcLabel->fontSize = 20;
    arcLabel->SetText("ABCDEFGH");
    arcObject->AddComponent<TextProOnAcircleCurve>()->radius = 50;

    engine.Step(); // the labels lay out, the arc bends its title
    const engine::DrawList list = engine::SceneDrawer::Build(200, 200);

    const auto bands = Of(list, band);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0]->kind, engine::DrawCommand::Kind::Mesh);
    EXPECT_EQ(bands[0]->triangles.size(), 12u);

    // Two glyphs, each over its eight outline copies.
    const auto outlined = Of(list, title);
    ASSERT_EQ(outlined.size(), 18u);
    EXPECT_EQ(outlined[0]->lines[0][0].color, (engine::Color{1, 0, 1, 1}));
    EXPECT_EQ(outlined[8]->lines[0][0].color, engine::Color::white());
    EXPECT_FLOAT_EQ(outlined[0]->x - outlined[8]->x, -2);

    const auto arc = Of(list, arcLabel);
    ASSERT_EQ(arc.size(), 8u);
    // Turned anticlockwise on screen on the left, the other way on the right; the ends lower than the middle.
    EXPECT_LT(arc.front()->rotation, -20);
    EXPECT_GT(arc.back()->rotation, 20);
    EXPECT_NEAR(arc.front()->rotation, -arc.back()->rotation, 1e-3);
    EXPECT_GT(arc.front()->y, arc[3]->y);

    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(200, 200, fonts);
    frames.Draw(list);
    // The band: red at its top, green across its middle, blue at its bottom (screen y down).
    const engine::Color top = frames.PixelAt(50, 2);
    const engine::Color middle = frames.PixelAt(50, 100);
    const engine::Color bottom = frames.PixelAt(50, 197);
    EXPECT_GT(top.r, 0.9f);
    EXPECT_LT(top.g, 0.1f);
    EXPECT_GT(middle.g, 0.9f);
    EXPECT_GT(bottom.b, 0.9f);
    EXPECT_LT(bottom.g, 0.1f);
    // The outline colour shows around the outlined title.
    bool magenta = false;
    for (int y = 20; y < 60 && !magenta; ++y) {
        for (int x = 110; x < 190 && !magenta; ++x) {
            const engine::Color p = frames.PixelAt(x, y);
            magenta = p.r > 0.8f && p.b > 0.8f && p.g < 0.2f;
        }
    }
    EXPECT_TRUE(magenta);
}

TEST_F(EffectsDrawnTest, SpacingAndOutlineRewriteTheQuadsOfAGlyphLabel) {
    auto* object = Element("Spaced", {0, 0}, {200, 100});
    auto* label = object->AddComponent<engine::GlyphLabel>();
    label->fontSize = 40;           // quads 20 wide and 40 high
    label->SetText("ABCD\nEFGHIJ"); // the second line starts further left, so it counts as a line
    label->ForceMeshUpdate();
    const std::vector<engine::Vector3> plain = label->textInfo().meshInfo[0].vertices;

    auto* spacing = object->AddComponent<TextSpacing>();
    spacing->spacing_x = 5;
    spacing->spacing_y = 7;
    auto* outline = object->AddComponent<TextOutline>();
    outline->outlineDistance = {2, 3};
    outline->outlineColor = {0, 1, 0, 1};
    EXPECT_TRUE(label->havePropertiesChanged); // switching the effects on asks for a new layout
    label->ForceMeshUpdate();

    const auto& mesh = label->textInfo().meshInfo[0];
    ASSERT_EQ(mesh.vertices.size(), plain.size());
    auto centre = [](const std::vector<engine::Vector3>& v, std::size_t q) {
        return engine::Vector2{(v[q * 4].x + v[q * 4 + 2].x) / 2, (v[q * 4].y + v[q * 4 + 2].y) / 2};
    };
    const float moves[6][2] = {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {0, -7}, {5, -7}};
    for (std::size_t q = 0; q < 6; ++q) {
        SCOPED_TRACE(q);
        EXPECT_FLOAT_EQ(centre(mesh.vertices, q).x - centre(plain, q).x, moves[q][0]);
        EXPECT_FLOAT_EQ(centre(mesh.vertices, q).y - centre(plain, q).y, moves[q][1]);
        // The outline grew the quad by its distance on every side and left its shader's data.
        EXPECT_FLOAT_EQ(mesh.vertices[q * 4 + 2].x - mesh.vertices[q * 4].x, 24);
        EXPECT_FLOAT_EQ(mesh.vertices[q * 4 + 2].y - mesh.vertices[q * 4].y, 46);
        EXPECT_FLOAT_EQ(mesh.uvs1[q * 4].x, 0);
        EXPECT_FLOAT_EQ(mesh.uvs2[q * 4].y, 1);
        EXPECT_FLOAT_EQ(mesh.uvs0[q * 4].x, -0.1f); // 2 units of a 20-unit glyph beyond its left edge
        EXPECT_FLOAT_EQ(mesh.uvs3[q * 4 + 1].y, 3);
        EXPECT_FLOAT_EQ(mesh.tangents[q * 4 + 3].y, 1);
    }
    EXPECT_FLOAT_EQ(label->boundsMax().x - label->boundsMin().x, 6 * 20 + 25 + 4);

    // The drawing follows the rewritten quads: the glyphs stand 25 apart, each over its outline.
    const engine::DrawList list = engine::SceneDrawer::Build(200, 200);
    const auto drawn = Of(list, label);
    ASSERT_EQ(drawn.size(), 10u * 9u);
    EXPECT_NEAR(drawn[17]->x + drawn[17]->width / 2 - (drawn[8]->x + drawn[8]->width / 2), 25, 1e-3);
    EXPECT_EQ(drawn[0]->lines[0][0].color, (engine::Color{0, 1, 0, 1}));

    // Switched off, the effects leave the label as laid out.
    spacing->SetEnabled(false);
    outline->SetEnabled(false);
    label->ForceMeshUpdate();
    EXPECT_FLOAT_EQ(label->textInfo().meshInfo[0].vertices[4].x, plain[4].x);
    EXPECT_EQ(Of(engine::SceneDrawer::Build(200, 200), label).size(), 10u);
}

TEST_F(EffectsDrawnTest, TheFlowLightCrossesItsElementInThePicture) {
    std::filesystem::create_directories(folder.Path() / "Shaders");
    std::ofstream(folder.Path() / "Shaders" / "UIFlowLight.shader") << "flow";
    auto* object = Element("Title", {0, 0}, {160, 40}); // pixels x 20..180, y 80..120
    auto* band = object->AddComponent<UIGradientImage>();
    band->SetColors({{0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}});
    auto* light = object->AddComponent<UIFlowLight>();
    light->startDelay = 1;
    light->duration = 2;
    light->interval = 1;
    light->RefreshMaterial();

    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(200, 200, fonts);
    auto drawAt = [&](double until) {
        while (engine::Time::time() < until - 1e-4) {
            engine.Step(0.25);
        }
        const engine::DrawList list = engine::SceneDrawer::Build(200, 200);
        frames.Draw(list);
        return list;
    };

    const engine::DrawList before = drawAt(0.5); // still in the start delay
    const auto bands = Of(before, band);
    ASSERT_EQ(bands.size(), 1u);
    ASSERT_TRUE(bands[0]->light.has_value());
    EXPECT_FLOAT_EQ(bands[0]->light->duration, 2);
    EXPECT_NEAR(frames.PixelAt(100, 100).r, 0.2f, 0.02f);

    drawAt(2); // half-way across: a band as wide as the element is high, over x 80..120
    EXPECT_GT(frames.PixelAt(100, 100).r, 0.7f);
    EXPECT_NEAR(frames.PixelAt(40, 100).r, 0.2f, 0.02f);
    EXPECT_NEAR(frames.PixelAt(160, 100).r, 0.2f, 0.02f);
    EXPECT_LT(frames.PixelAt(100, 70).r, 0.05f); // the light stays on its element

    drawAt(3.5); // between two crossings
    EXPECT_NEAR(frames.PixelAt(100, 100).r, 0.2f, 0.02f);
    drawAt(4.5); // the next crossing, a quarter of the way
    EXPECT_GT(frames.PixelAt(50, 100).r, 0.7f);
    EXPECT_NEAR(frames.PixelAt(100, 100).r, 0.2f, 0.02f);
}

} // namespace
} // namespace game::ui::test
