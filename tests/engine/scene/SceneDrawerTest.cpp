/*
 * Builds small scenes, turns them into draw lists and checks the order, kind, picture, pixel
 * rectangle and colour of the resulting commands. World sprites are scaled by the camera's
 * orthographic size and come first; canvases follow, scaled by their reference resolution. Other
 * tests write layout files into a temporary folder and follow them from JSON to a label's fields
 * or its draw command, including the refusal of unknown names and the rereading of changed files.
 * Picture paths and the rectangle arithmetic of RectTransform are tested directly, without a draw
 * list.
 */
#include "engine/scene/SceneDrawer.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/io/Layout.h"
#include "engine/scene/Art.h"
#include "engine/scene/Camera.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using engine::DrawCommand;

struct SceneDrawerTest : ::testing::Test {
    engine::Engine engine;

    engine::Camera* MakeCamera(float size, engine::Vector3 at = {0, 0, -10}) {
        auto* object = engine::SceneObject::Create("MainCamera");
        object->SetTag("MainCamera");
        object->localPosition = at;
        auto* camera = object->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // Half the height of the view in world units: a screen of height h shows h / (2 * size)
        // pixels per unit.
        camera->orthographicSize = size;
        return camera;
    }
    // The picture's name also names the object. The renderer is returned so that a test can change
    // its layer or switch it off in the same statement.
    engine::SpriteRenderer* Sprite(const char* sprite, engine::Vector3 at, int order = 0) {
        auto* object = engine::SceneObject::Create(sprite);
        object->localPosition = at;
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->sortingOrder = order;
        return renderer;
    }
    engine::Canvas* MakeCanvas(int order, const char* name = "Canvas") {
        auto* object = engine::SceneObject::Create(name);
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->sortingOrder = order;
        return canvas;
    }
    // Anchors and pivot keep their defaults, both in the middle, so the position runs from the
    // parent's centre to the panel's centre in canvas units with y up.
    static engine::Image* Panel(engine::SceneObject* parent, engine::Vector2 at, engine::Vector2 size) {
        auto* object = engine::SceneObject::Create("Panel");
        object->SetParent(parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        return object->AddComponent<engine::Image>();
    }
};

TEST_F(SceneDrawerTest, WorldSpritesLandWhereTheCameraSeesThem) {
    ASSERT_TRUE(engine::Art::SizeOf("bubble_red").has_value()) << "the generated art is missing";
    MakeCamera(9.6f, {1, 0, -10});
    // 1920 / (2 * 9.6) = 100 pixels per world unit.
    Sprite("bubble_red", {1, 0, 0});
    // Two units right of the camera and two above it: 540 + 200 = 740 across and 960 - 200 = 760
    // down.
    Sprite("bubble_blue", {3, 2, 0});
    const engine::DrawList list = engine::SceneDrawer::Build(1080, 1920);
    ASSERT_EQ(list.commands.size(), 2u);
    const DrawCommand& red = list.commands[0];
    EXPECT_EQ(red.kind, DrawCommand::Kind::Sprite);
    EXPECT_EQ(red.sprite, "bubble_red");
    EXPECT_FLOAT_EQ(red.width, 66); // 132 picture pixels at 200 per unit = 0.66 units
    EXPECT_FLOAT_EQ(red.x + red.width / 2, 540);
    EXPECT_FLOAT_EQ(red.y + red.height / 2, 960);
    const DrawCommand& blue = list.commands[1];
    EXPECT_FLOAT_EQ(blue.x + blue.width / 2, 740);
    EXPECT_FLOAT_EQ(blue.y + blue.height / 2, 760); // y grows downwards on the screen
}

// The visible sprites share one position, so depth cannot decide. Red is created before blue and
// has the same order 5, so it can only come last through its layer.
TEST_F(SceneDrawerTest, WorldOrderFollowsSortingLayerThenOrderAndSkipsHiddenOnes) {
    MakeCamera(5);
    Sprite("bubble_red", {}, 5)->sortingLayerName = "UI";
    Sprite("bubble_blue", {}, 5);
    Sprite("bubble_green", {}, -1);
    // The next sprites are hidden in three separate ways: an inactive object, a disabled renderer,
    // and a layer the camera leaves out.
    Sprite("bubble_pink", {})->gameObject()->SetActive(false);
    Sprite("bubble_cyan", {})->SetEnabled(false);
    auto* culled = Sprite("bubble_yellow", {});
    culled->gameObject()->SetLayer(3);
    // A layer is a bit number in the mask, so this clears bit 3 and keeps the rest.
    engine::SceneDrawer::MainCamera()->cullingMask = ~(1 << 3);
    const engine::DrawList list = engine::SceneDrawer::Build(100, 100);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].sprite, "bubble_green");
    EXPECT_EQ(list.commands[1].sprite, "bubble_blue");
    EXPECT_EQ(list.commands[2].sprite, "bubble_red");
}

// The objects are created in the reverse of the drawing order, top canvas first and world sprite
// last, so creation order cannot give the expected result by accident.
TEST_F(SceneDrawerTest, CanvasesDrawOverTheWorldByOrderWithGroupAlpha) {
    MakeCamera(5);
    engine::Canvas* top = MakeCanvas(10, "Top");
    engine::Canvas* bottom = MakeCanvas(1, "Bottom");
    Sprite("bubble_red", {});
    engine::Image* topPanel = Panel(top->gameObject(), {0, 0}, {540, 960});
    topPanel->color = {1, 0, 0, 1};
    top->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    // In a canvas of 1080 x 1920 units the panel's left edge is at 540 - 270 - 270 = 0 and its top
    // at 960 - 480 - 480 = 0. At half scale its 540 units become 270 pixels.
    engine::Image* bottomPanel = Panel(bottom->gameObject(), {-270, 480}, {540, 960});
    bottomPanel->sprite = "ui_splash";
    const engine::DrawList list = engine::SceneDrawer::Build(540, 960); // half the reference size
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].sprite, "bubble_red");
    // The source id ties a command to the component that caused it, which tells the two panels
    // apart beyond their pictures.
    EXPECT_EQ(list.commands[1].source, bottomPanel->InstanceId());
    EXPECT_EQ(list.commands[1].kind, DrawCommand::Kind::Sprite);
    EXPECT_FLOAT_EQ(list.commands[1].x, 0);
    EXPECT_FLOAT_EQ(list.commands[1].y, 0);
    EXPECT_FLOAT_EQ(list.commands[1].width, 270);
    const DrawCommand& red = list.commands[2];
    // An image without a sprite becomes a plain rectangle. Centred, it starts at (1080 - 540) / 2
    // = 270 units across and (1920 - 960) / 2 = 480 down, halved to 135 and 240 pixels. The
    // group's alpha multiplies the colour's: 1 x 0.5.
    EXPECT_EQ(red.kind, DrawCommand::Kind::Rect);
    EXPECT_FLOAT_EQ(red.x, 135);
    EXPECT_FLOAT_EQ(red.y, 240);
    EXPECT_FLOAT_EQ(red.color.a, 0.5f);
}

TEST_F(SceneDrawerTest, AnOverrideSpriteIsDrawnUntilClearedAndRawImagesDrawTheirTexture) {
    engine::Canvas* canvas = MakeCanvas(0);
    engine::Image* image = Panel(canvas->gameObject(), {0, 0}, {200, 100});
    image->sprite = "ui_splash";
    // The override wins while it holds a name and leaves the image's own sprite untouched, so
    // clearing it below brings that sprite back.
    image->overrideSprite = "Sprites/Playground/Tips5/Tip_English";
    auto* raw = Panel(canvas->gameObject(), {0, 300}, {100, 100})->gameObject()->AddComponent<engine::RawImage>();
    // Panel() has already put an Image on this object; left enabled, it would add a command of its
    // own and upset the count.
    raw->gameObject()->GetComponent<engine::Image>()->SetEnabled(false);
    raw->texture = "bubble_red";
    engine::DrawList list = engine::SceneDrawer::Build(1080, 1920);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].sprite, "Sprites/Playground/Tips5/Tip_English");
    EXPECT_EQ(list.commands[1].kind, DrawCommand::Kind::Sprite);
    EXPECT_EQ(list.commands[1].sprite, "bubble_red");
    EXPECT_EQ(list.commands[1].source, raw->InstanceId());

    image->overrideSprite.clear();
    raw->texture.clear();
    list = engine::SceneDrawer::Build(1080, 1920);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].sprite, "ui_splash");
    EXPECT_EQ(list.commands[1].kind, DrawCommand::Kind::Rect); // no texture: a plain rectangle
}

TEST_F(SceneDrawerTest, ASpotlightMaterialDrawsAVeilWithItsCircleInScreenPixels) {
    // A canvas of 540 x 960 units on a 1080 x 1920 screen: two pixels a unit.
    engine::Canvas* canvas = MakeCanvas(0);
    canvas->referenceResolution = {540, 960};
    auto* veil = Panel(canvas->gameObject(), {0, 0}, {540, 960})->gameObject();
    veil->GetComponent<engine::Image>()->SetEnabled(false);
    auto* raw = veil->AddComponent<engine::RawImage>();
    raw->color = {0, 0, 0, 0.7f};
    raw->material = std::make_shared<engine::Material>(engine::Spotlight::ShaderName);
    // The centre is an offset in canvas units from the middle of the image. At two pixels a unit,
    // 100 moves it 200 pixels right, -200 moves it 400 pixels down because the screen's y is
    // flipped, and the radius of 50 becomes 100.
    raw->material->SetVector("_Center", {100, -200, 0, 0});
    raw->material->SetInt("_Radius", 50);
    engine::DrawList list = engine::SceneDrawer::Build(1080, 1920);
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& drawn = list.commands[0];
    EXPECT_EQ(drawn.kind, DrawCommand::Kind::Rect);
    ASSERT_TRUE(drawn.spotlight.has_value());
    // From the image's centre, y up, into pixels from the top-left.
    EXPECT_FLOAT_EQ(drawn.spotlight->centerX, 540 + 200);
    EXPECT_FLOAT_EQ(drawn.spotlight->centerY, 960 + 400);
    EXPECT_FLOAT_EQ(drawn.spotlight->radius, 100);

    // Another shader keeps the rectangle but must not pick up the circle.
    raw->material = std::make_shared<engine::Material>("UIFlowLight.shader");
    list = engine::SceneDrawer::Build(1080, 1920);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_FALSE(list.commands[0].spotlight.has_value()) << "only the spotlight's shader cuts a circle";
}

TEST(Art, ResourcePathsNameTheirFilesAndNeverLeaveTheFolder) {
    const auto root = engine::Application::resourcesPath();
    // A bare name is looked up in the Art folder, whereas a name with slashes starts from the
    // resources folder itself.
    EXPECT_EQ(engine::Art::PathOf("bubble_red"), root / "Art" / "bubble_red.png");
    EXPECT_EQ(engine::Art::PathOf("Sprites/CoinLevel/Congratulations/congratulation_English"),
              root / "Sprites" / "CoinLevel" / "Congratulations" / "congratulation_English.png");
    // Refused in turn: a step up to the parent, an absolute path, an empty part in the middle, an
    // empty part at the end, and a backslash.
    for (const char* bad : {"Sprites/../secret", "/etc/passwd", "Sprites//x", "Sprites/", "Sprites/a\\b"}) {
        EXPECT_FALSE(engine::Art::PathOf(bad).has_value()) << bad;
    }
    const auto size = engine::Art::SizeOf("Sprites/CoinLevel/Congratulations/congratulation_Japanese");
    ASSERT_TRUE(size.has_value()) << "the per-language pictures are missing";
    EXPECT_GT(size->width, 0);
}

TEST_F(SceneDrawerTest, LabelsCarryTheirRichTextRuns) {
    engine::Canvas* canvas = MakeCanvas(0);
    auto* object = engine::SceneObject::Create("Label");
    object->SetParent(canvas->gameObject());
    object->AddComponent<engine::RectTransform>()->sizeDelta = {400, 100};
    auto* label = object->AddComponent<engine::Text>();
    label->text = "Level <color=yellow>12</color>";
    label->fontSize = 50;
    const engine::DrawList list = engine::SceneDrawer::Build(1080, 1920);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Text);
    ASSERT_EQ(list.commands[0].lines.size(), 1u);
    // The runs are the plain "Level " and the coloured "12". The closing tag, with nothing after
    // it, must not add an empty third run.
    EXPECT_EQ(list.commands[0].lines[0].size(), 2u);
    EXPECT_FLOAT_EQ(list.commands[0].fontPixels, 50);
}

TEST_F(SceneDrawerTest, ALayoutsFontStyleOutlineAndShadowReachTheLabelsCommandInPixels) {
    engine::ScopedTempDataDir folder;
    const auto file = folder.Path() / "Styled.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is read. The other layout files here are written the same way.
    std::ofstream(file) << R"({"name": "Styled", "components": [
        {"type": "engine::Canvas", "referenceResolution": [1080, 1920]}],
      "children": [{"name": "Title", "components": [
        {"type": "engine::RectTransform", "sizeDelta": [400, 100]},
        {"type": "engine::Text", "text": "Win", "color": [1, 1, 1, 0.5], "fontStyle": "Bold"},
        {"type": "engine::Outline", "effectColor": [0, 0, 1, 1], "effectDistance": [3, -2]},
        {"type": "engine::Shadow", "effectColor": [0, 0, 0, 0.8], "effectDistance": [4, -6],
         "useGraphicAlpha": false}]}]})";
    engine::SceneObject* root = engine::Layout::Instantiate(file, nullptr);
    // Switched on explicitly, so the canvas is drawn whatever state the layout left its root in.
    root->SetActive(true);
    // Half the reference height: every canvas unit is half a pixel.
    const engine::DrawList list = engine::SceneDrawer::Build(540, 960);
    ASSERT_EQ(list.commands.size(), 1u);
    const engine::TextStyle& style = list.commands[0].style;
    EXPECT_TRUE(style.bold);
    EXPECT_FALSE(style.italic);
    // The distance is [3, -2]; the larger size, 3, is halved to 1.5 pixels.
    EXPECT_FLOAT_EQ(style.outline, 1.5f) << "the larger part of the distance";
    // The outline's alpha of 1 is multiplied by the label's 0.5. The shadow turns this off with
    // useGraphicAlpha, so it keeps 0.8 instead of falling to 0.4.
    EXPECT_EQ(style.outlineColor, (engine::Color{0, 0, 1, 0.5f})) << "faded with the label";
    EXPECT_FLOAT_EQ(style.shadowX, 2);
    // The layout's y points up and the screen's down, so -6 units become +3 pixels at half scale.
    EXPECT_FLOAT_EQ(style.shadowY, 3) << "a shadow laid out below is further down the screen";
    EXPECT_EQ(style.shadowColor, (engine::Color{0, 0, 0, 0.8f}));

    std::ofstream(folder.Path() / "Bad.json")
        << R"({"name": "Bad", "components": [{"type": "engine::Text", "fontStyle": "Heavy"}]})";
    // Caught by hand instead of with EXPECT_THROW, because the message has to be read: it must
    // name the field at fault.
    try {
        engine::Layout::Instantiate(folder.Path() / "Bad.json", nullptr);
        FAIL() << "an unknown font style was accepted";
    } catch (const engine::LayoutError& error) {
        EXPECT_NE(std::string(error.what()).find("fontStyle"), std::string::npos) << error.what();
    }
}

// A row per named field of a label, both read by one reader: a known name, the default, a refusal.
TEST_F(SceneDrawerTest, ALabelsAnchorAndStyleAreReadByNameAndAnUnknownNameIsRefused) {
    engine::ScopedTempDataDir folder;
    // A null error marks a row that must be accepted. In a refused row the anchor and the style
    // are not looked at.
    struct Row {
        const char* fields;
        engine::TextAnchor anchor;
        engine::FontStyle style;
        const char* error;
    };
    // The second row names neither field, so it checks the defaults: centred and normal.
    const Row rows[] = {
        {R"("alignment": "UpperLeft", "fontStyle": "Italic")", engine::TextAnchor::UpperLeft, engine::FontStyle::Italic,
         nullptr},
        {R"("text": "")", engine::TextAnchor::MiddleCenter, engine::FontStyle::Normal, nullptr},
        {R"("alignment": "Sideways")", {}, {}, "alignment is not a text anchor: Sideways"},
        {R"("fontStyle": "Heavy")", {}, {}, "fontStyle is not a font style: Heavy"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fields);
        // A new file name for each row keeps a layout read for an earlier row from answering for
        // this one.
        const auto file = folder.Path() / ("Label" + std::to_string(n++) + ".json");
        std::ofstream(file) << R"({"name": "Label", "components": [{"type": "engine::Text", )" << row.fields << "}]}";
        try {
            engine::SceneObject* label = engine::Layout::Instantiate(file, nullptr);
            // Getting here means the layout was accepted, which is a failure for a row that
            // expects an error. The catch below makes the opposite check for rows that expect
            // none.
            ASSERT_EQ(row.error, nullptr) << "accepted";
            const auto* text = label->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->alignment, row.anchor);
            EXPECT_EQ(text->fontStyle, row.style);
        } catch (const engine::LayoutError& error) {
            ASSERT_NE(row.error, nullptr) << error.what();
            EXPECT_NE(std::string(error.what()).find(row.error), std::string::npos) << error.what();
        }
    }
}

TEST_F(SceneDrawerTest, ALayoutFileIsReadAgainOnceRewrittenAndMissedOnceGone) {
    engine::ScopedTempDataDir folder;
    const auto file = folder.Path() / "Cell.json";
    std::ofstream(file) << R"({"name": "One", "children": [{"name": "Dot"}]})";
    engine::SceneObject* first = engine::Layout::Instantiate(file, nullptr);
    // Changes the first copy so that the second can show whether copies share anything with each
    // other or with a layout kept from the first read.
    first->FindChild("Dot")->SetName("Moved");
    engine::SceneObject* second = engine::Layout::Instantiate(file, nullptr);
    EXPECT_EQ(second->name(), "One");
    EXPECT_NE(second->FindChild("Dot"), nullptr) << "each copy is made afresh";

    // The same length, written later.
    std::ofstream(file) << R"({"name": "Two", "children": [{"name": "Dot"}]})";
    // Two writes in quick succession may carry the same time stamp on a coarse file clock, and the
    // length has not changed either. Moving the time on by two seconds makes the change visible.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    EXPECT_EQ(engine::Layout::Instantiate(file, nullptr)->name(), "Two");

    std::filesystem::remove(file);
    // A file that was read before must still fail once it is gone, so a kept layout may not stand
    // in for it.
    EXPECT_THROW(engine::Layout::Instantiate(file, nullptr), engine::LayoutError);
}

TEST(RectTransform, LayoutFollowsAnchorsPivotAndSize) {
    engine::Engine engine;
    auto* rect = engine::SceneObject::Create("r")->AddComponent<engine::RectTransform>();
    const engine::Rect parent{0, 0, 1000, 2000};
    // By default the anchors sit in the parent's middle and the size is zero, which gives an empty
    // rectangle at (500, 1000).
    EXPECT_EQ(rect->Layout(parent), (engine::Rect{500, 1000, 0, 0}));
    rect->StretchToParent();
    EXPECT_EQ(rect->Layout(parent), parent);
    // Stretched along the parent's top edge. The width is 1000 - 100 = 900, centred, so it starts
    // at 50. The pivot is the upper edge, placed at 2000 - 10 = 1990; 200 below it is the lower
    // edge at 1790.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {-100, 200};
    rect->anchoredPosition = {0, -10};
    EXPECT_EQ(rect->Layout(parent), (engine::Rect{50, 1790, 900, 200}));
}

} // namespace
