/*
 * Checks the gradient, outline, spacing and flow-light effects as plain numbers, without drawing a
 * picture. A gradient builds its own mesh from colour stops, and the tests read its vertices and
 * indices straight from Mesh(). The text effects work on a vertex stream instead: Glyph makes six
 * vertices for a character, Stream packs the characters into a VertexHelper, ModifyMesh rewrites
 * it, and GetUIVertexStream hands the result back. ExtentOf then turns a run of vertices into the
 * rectangle it covers. The flow light is checked through its material, which depends on a shader
 * file in the fixture's folder.
 */
#include "../windows/UiFixture.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/effects/TextEffects.h"
#include "ui/effects/UIGradientImage.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace game::ui::test {
namespace {

using engine::Color;
using engine::UIVertex;
using engine::Vector2;

const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};
const Color Blue{0, 0, 1, 1};

struct GraphicEffectsTest : UiTest {
    UIGradientImage* Gradient(float w, float h) {
        // The rectangle lies centred on the origin, so a size of 100 x 200 covers x -50..50 and y
        // -100..100; the expected positions below rest on that.
        auto* object = engine::SceneObject::Create("Gradient");
        object->AddComponent<engine::RectTransform>()->sizeDelta = {w, h};
        return object->AddComponent<UIGradientImage>();
    }
};

/// The x and y ranges a run of vertices covers.
struct Extent {
    float minX, maxX, minY, maxY;
};
// The run must hold at least one vertex and end inside the vector, since v[first] is read
// unchecked. Pass 4 for a quad of an indexed mesh and 6 for a character of a triangle stream.
Extent ExtentOf(const std::vector<UIVertex>& v, std::size_t first, std::size_t count) {
    // Starting from the first vertex and not from zero keeps a range that lies wholly on one side
    // of the origin, such as y 25..29, from being stretched to 0.
    Extent e{v[first].position.x, v[first].position.x, v[first].position.y, v[first].position.y};
    for (std::size_t i = first; i < first + count; ++i) {
        e.minX = std::min(e.minX, v[i].position.x);
        e.maxX = std::max(e.maxX, v[i].position.x);
        e.minY = std::min(e.minY, v[i].position.y);
        e.maxY = std::max(e.maxY, v[i].position.y);
    }
    return e;
}

TEST_F(GraphicEffectsTest, AVerticalGradientOfThreeStopsDrawsTwoBandsFromTheTop) {
    auto* gradient = Gradient(100, 200);
    gradient->TapeDirection = E_DrawDirection::Vertical;
    gradient->SetColors({Red, Green, Blue});
    const auto& mesh = gradient->Mesh();
    // Three stops make two bands, and the bands share no vertices: 2 x 4 vertices and 2 x 6
    // indices.
    ASSERT_EQ(mesh.currentVertCount(), 8);
    ASSERT_EQ(mesh.currentIndexCount(), 12);
    const auto& v = mesh.vertices();
    const auto first = ExtentOf(v, 0, 4);
    const auto second = ExtentOf(v, 4, 4);
    // The height of 200 is split evenly, so the first stop's band runs from 100 down to 0 and the
    // next from 0 to -100.
    EXPECT_FLOAT_EQ(first.maxY, 100);
    EXPECT_FLOAT_EQ(first.minY, 0);
    EXPECT_FLOAT_EQ(second.maxY, 0);
    EXPECT_FLOAT_EQ(second.minY, -100);
    EXPECT_FLOAT_EQ(first.minX, -50);
    EXPECT_FLOAT_EQ(first.maxX, 50);
    // Red on top blending to green, green to blue.
    EXPECT_EQ(v[0].color, engine::Color32::From(Red));
    // Green appears at the end of the first band and again at the start of the second, because the
    // two quads keep separate vertices along their common edge.
    EXPECT_EQ(v[2].color, engine::Color32::From(Green));
    EXPECT_EQ(v[4].color, engine::Color32::From(Green));
    EXPECT_EQ(v[6].color, engine::Color32::From(Blue));
    // Quads are (a, b, c) and (c, d, a).
    EXPECT_EQ(std::vector<int>(mesh.indices().begin(), mesh.indices().begin() + 6),
              (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST_F(GraphicEffectsTest, StopsDecideTheBandsAndTheFrameSitsOutside) {
    // The expected quads are one band between neighbouring stops, none for fewer than two stops,
    // plus four sides when the frame is on. Two stops with a frame thus give 1 + 4 = 5 quads, or
    // 20 vertices.
    struct Case {
        std::vector<Color> stops;
        bool outline;
        int quads;
    };
    for (const Case& c :
         {Case{{Red, Blue}, false, 1}, Case{{Red}, false, 0}, Case{{}, true, 4}, Case{{Red, Green}, true, 5}}) {
        auto* gradient = Gradient(100, 50);
        gradient->Outline = c.outline;
        gradient->OuelineWidth = 4;
        gradient->SetColors(c.stops);
        EXPECT_EQ(gradient->Mesh().currentVertCount(), c.quads * 4);
    }
    auto* framed = Gradient(100, 50);
    framed->Outline = true;
    framed->OuelineWidth = 4;
    framed->OutlineColor = Blue;
    // With no stops there are no bands, so the frame's quads begin at vertex 0 and can be indexed
    // directly.
    framed->SetColors({});
    const auto& v = framed->Mesh().vertices();
    // The left side lies wholly outside the rectangle: x from -50 - 4 to -50. It also reaches past
    // both ends by the frame's width, y from -25 - 4 to 25 + 4, which fills the corners.
    const auto left = ExtentOf(v, 0, 4);
    EXPECT_FLOAT_EQ(left.minX, -54);
    EXPECT_FLOAT_EQ(left.maxX, -50);
    EXPECT_FLOAT_EQ(left.minY, -29);
    EXPECT_FLOAT_EQ(left.maxY, 29);
    // The third quad, vertices 8 to 11, is the top side, resting on the rectangle's edge at y 25.
    const auto top = ExtentOf(v, 8, 4);
    EXPECT_FLOAT_EQ(top.minY, 25);
    EXPECT_FLOAT_EQ(top.maxY, 29);
    EXPECT_EQ(v[0].color, engine::Color32::From(Blue));
}

TEST_F(GraphicEffectsTest, ABandBetweenOnePointIsEmptyNotNaN) {
    // Equal end points leave no direction to take the width of 2 along, and normalising a zero
    // length would divide by zero. All corners must fall on the point itself; a NaN would fail
    // these comparisons too.
    const auto quad = UIGradientImage::GetQuad({3, 4}, {3, 4}, Red, 2);
    for (const auto& vertex : quad) {
        EXPECT_FLOAT_EQ(vertex.position.x, 3);
        EXPECT_FLOAT_EQ(vertex.position.y, 4);
    }
}

TEST_F(GraphicEffectsTest, PositionsOnAHueStrip) {
    auto* gradient = Gradient(700, 20);
    // Seven stops leave six equal gaps. Green is at index 2, so it sits 2/6 of the way along, at
    // about -116.7 on a strip from -350 to 350. Red is both the first and the last stop, and the
    // lookups below settle on the first.
    gradient->SetColors({Red, {1, 1, 0, 1}, Green, {0, 1, 1, 1}, Blue, {1, 0, 1, 1}, Red});
    gradient->Mesh();
    EXPECT_FLOAT_EQ(gradient->GetPosition(Red).x, -350);
    EXPECT_FLOAT_EQ(gradient->GetPosition(Green).x, -350 + 700.0f * 2 / 6);
    EXPECT_FLOAT_EQ(gradient->GetScale(Red), 0);
    EXPECT_FLOAT_EQ(gradient->GetScale(Green), 2.0f / 6);
    EXPECT_EQ(gradient->returnIndex(Blue), 4);
    // A colour that is not among the stops also gives 0, so a caller cannot tell it from the first
    // stop by the index.
    EXPECT_EQ(gradient->returnIndex(Color{0.5f, 0.5f, 0.5f, 1}), 0);
}

/// A glyph quad as a text gives it: six vertices of two triangles with texture coordinates.
std::vector<UIVertex> Glyph(float x, float y, float w, float h, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1}) {
    auto at = [](float px, float py, float u, float v) {
        UIVertex vertex;
        vertex.position = {px, py, 0};
        vertex.uv0 = {u, v, 0, 0};
        return vertex;
    };
    // The corners run clockwise from the top left, with v growing upwards. In the returned order
    // vertex 0 is therefore the top left and vertex 1 the top right, which the outline test relies
    // on.
    const UIVertex a = at(x, y + h, uvMin.x, uvMax.y);
    const UIVertex b = at(x + w, y + h, uvMax.x, uvMax.y);
    const UIVertex c = at(x + w, y, uvMax.x, uvMin.y);
    const UIVertex d = at(x, y, uvMin.x, uvMin.y);
    return {a, b, c, c, d, a};
}

// Characters are joined in order, so character n occupies vertices 6n to 6n + 5 of the stream.
engine::VertexHelper Stream(const std::vector<std::vector<UIVertex>>& glyphs) {
    engine::VertexHelper vh;
    std::vector<UIVertex> all;
    for (const auto& g : glyphs) {
        all.insert(all.end(), g.begin(), g.end());
    }
    vh.AddUIVertexTriangleStream(all);
    return vh;
}

TEST_F(GraphicEffectsTest, AnOutlineWidensTheGlyphAndHandsItsShaderTheRectangle) {
    auto* canvasObject = engine::SceneObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    auto* label = engine::SceneObject::Create("Label");
    // The label goes under the canvas before the outline is added, because the outline switches on
    // the shader channels of the canvas above it.
    label->SetParent(canvasObject);
    label->AddComponent<UIGradientImage>();
    auto* outline = label->AddComponent<TextOutline>();
    EXPECT_EQ(canvas->additionalShaderChannels & engine::Canvas::Tangent, engine::Canvas::Tangent);
    EXPECT_EQ(canvas->additionalShaderChannels & engine::Canvas::TexCoord3, engine::Canvas::TexCoord3);

    outline->outlineDistance = {2, 3};
    outline->outlineColor = Green;
    // The first glyph is 10 units wide over 0.1 of the texture. The second has no width, so a
    // texture share per unit would mean dividing by zero.
    auto vh = Stream({Glyph(0, 0, 10, 10, {0.2f, 0.4f}, {0.3f, 0.5f}), Glyph(20, 0, 0, 10)});
    outline->ModifyMesh(vh);
    std::vector<UIVertex> out;
    vh.GetUIVertexStream(out);
    ASSERT_EQ(out.size(), 12u);
    const auto e = ExtentOf(out, 0, 6);
    // The distance is added on both sides: 10 + 2 x 2 wide and 10 + 2 x 3 high, with the centre
    // left at 5, 5.
    EXPECT_FLOAT_EQ(e.maxX - e.minX, 14);
    EXPECT_FLOAT_EQ(e.maxY - e.minY, 16);
    EXPECT_FLOAT_EQ((e.minX + e.maxX) / 2, 5);
    EXPECT_FLOAT_EQ((e.minY + e.maxY) / 2, 5);
    // The texture grows in proportion: 0.01 per unit.
    EXPECT_NEAR(out[1].uv0.x, 0.3f + 2 * 0.01f, 1e-6);
    EXPECT_NEAR(out[0].uv0.y, 0.5f + 3 * 0.01f, 1e-6);
    // The widened quad reaches past its glyph's part of the texture, so the original rectangle
    // travels along: its lower corner in uv1, its upper one in uv2. The distance goes in uv3, and
    // the tangent's y matches the outline colour's green.
    EXPECT_FLOAT_EQ(out[0].uv1.x, 0.2f);
    EXPECT_FLOAT_EQ(out[0].uv2.y, 0.5f);
    EXPECT_FLOAT_EQ(out[0].uv3.y, 3);
    EXPECT_FLOAT_EQ(out[0].tangent.y, 1);
    // A glyph of no width gets factor 0: finite coordinates.
    for (std::size_t i = 6; i < 12; ++i) {
        EXPECT_TRUE(std::isfinite(out[i].uv0.x));
        EXPECT_TRUE(std::isfinite(out[i].uv0.y));
    }
}

TEST_F(GraphicEffectsTest, SpacingMovesCharactersAlongAndLinesDown) {
    auto* object = engine::SceneObject::Create("Label");
    auto* spacing = object->AddComponent<TextSpacing>();
    spacing->spacing_x = 5;
    spacing->spacing_y = 7;
    // One line of four 20-wide characters, then a second line starting back at the left.
    auto vh = Stream({Glyph(0, 0, 20, 20), Glyph(20, 0, 20, 20), Glyph(40, 0, 20, 20), Glyph(60, 0, 20, 20),
                      Glyph(0, -30, 20, 20), Glyph(5, -30, 20, 20)});
    spacing->ModifyMesh(vh);
    std::vector<UIVertex> out;
    vh.GetUIVertexStream(out);
    ASSERT_EQ(out.size(), 36u);
    // A character moves by its place in the line times spacing_x, so the fourth goes from 60 to
    // 75.
    const float moves[] = {0, 5, 10, 15};
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(ExtentOf(out, static_cast<std::size_t>(c) * 6, 6).minX, 20.0f * c + moves[c]);
        EXPECT_FLOAT_EQ(ExtentOf(out, static_cast<std::size_t>(c) * 6, 6).minY, 0);
    }
    // A line's first character keeps its x; the line itself drops by spacing_y for every line
    // above it.
    const auto secondLine = ExtentOf(out, 24, 6);
    EXPECT_FLOAT_EQ(secondLine.minX, 0);
    EXPECT_FLOAT_EQ(secondLine.minY, -30 - 7);
    // Starting less than 10 right of its line's start, the next character opens a third line.
    const auto third = ExtentOf(out, 30, 6);
    // Being first in the third line, this character gets no sideways shift, and it drops by two
    // spacings: -30 - 2 x 7 = -44.
    EXPECT_FLOAT_EQ(third.minX, 5);
    EXPECT_FLOAT_EQ(third.minY, -30 - 14);

    spacing->spacing_x = 0;
    spacing->spacing_y = 0;
    auto untouched = Stream({Glyph(0, 0, 20, 20), Glyph(20, 0, 20, 20)});
    spacing->ModifyMesh(untouched);
    std::vector<UIVertex> same;
    untouched.GetUIVertexStream(same);
    EXPECT_FLOAT_EQ(ExtentOf(same, 6, 6).minX, 20);
}

TEST_F(GraphicEffectsTest, TheFlowLightMaterialCarriesItsFields) {
    std::filesystem::create_directories(folder.Path() / "Shaders");
    // The shader file has to exist before the component is added, since the material is expected
    // right afterwards.
    std::ofstream(folder.Path() / "Shaders" / "UIFlowLight.shader") << "flow";
    auto* object = engine::SceneObject::Create("Title");
    auto* gradient = object->AddComponent<UIGradientImage>();
    auto* light = object->AddComponent<UIFlowLight>();
    ASSERT_NE(light->material(), nullptr);
    EXPECT_EQ(gradient->material, light->material());
    EXPECT_EQ(light->material()->shaderName(), "UIFlowLight.shader");
    EXPECT_EQ(light->material()->renderQueue, 3000);
    light->flowTexture = "flow_light";
    light->startDelay = 0.5f;
    // A duration of 0 reaches the material as 1, while a positive one such as 3 passes through
    // unchanged.
    light->duration = 0;
    light->interval = 2;
    light->RefreshMaterial();
    EXPECT_EQ(light->material()->GetFloat("_Duration"), 1.0f);
    EXPECT_EQ(light->material()->GetFloat("_StartDelay"), 0.5f);
    EXPECT_EQ(light->material()->GetFloat("_Interval"), 2.0f);
    EXPECT_EQ(light->material()->GetTexture("_LightTex"), "flow_light");
    light->duration = 3;
    light->RefreshMaterial();
    EXPECT_EQ(light->material()->GetFloat("_Duration"), 3.0f);

    // Without the shader there is no material, and the graphic keeps its own.
    std::filesystem::remove(folder.Path() / "Shaders" / "UIFlowLight.shader");
    auto* masked = engine::SceneObject::Create("Masked");
    auto* maskedLight = masked->AddComponent<UIFlowLight>();
    EXPECT_EQ(maskedLight->material(), nullptr);
}

} // namespace
} // namespace game::ui::test
