#include "ui/effects/TextEffects.h"
#include "ui/effects/TextProOnAcircleCurve.h"
#include "ui/effects/UIGradientImage.h"

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneDrawer.h"
#include "engine/SceneObject.h"
#include "engine/TextGlyphs.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/OffscreenFrames.h"
#include "../windows/UiFixture.h"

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

} // namespace
} // namespace game::ui::test
