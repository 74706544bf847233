/*
 * Exercises small UI components on real scene objects: sprite switches, a progress bar, a scaler,
 * sorting-layer setters, closing and click-catching images, and a spreading row. Several of them
 * read their fields when they wake, so those tests build the object inactive, fill in the fields
 * and then activate it. Others do their work in a later frame, and there the test checks the value
 * before and after stepping the engine.
 */
#include "ui/widgets/SwitchImages.h"

#include "engine/core/Time.h"
#include "engine/media/Animation.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/field/board/BubbleScreen.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/widgets/SmallWidgets.h"

#include <vector>

namespace game::ui::test {
namespace {

TEST_F(WidgetTest, TwoStateSwitchesChangeOnlyOnANewValue) {
    engine::SceneObject* object = Box("Switch", canvas, {10, 10}, false);
    auto* image = object->AddComponent<SwitchImage>();
    image->sprite = "own";
    image->_CheckedSprite = "checked";
    std::vector<bool> events;
    image->OnCheckedChangeEvent.AddListener([&](bool v) { events.push_back(v); });
    image->SetChecked(false); // the value it holds: nothing, not even a refresh
    EXPECT_TRUE(events.empty());
    image->SetChecked(true);
    EXPECT_EQ(image->activeSprite(), "checked");
    image->SetChecked(true);
    image->SetChecked(false);
    EXPECT_EQ(image->activeSprite(), "own");
    // Four calls give two events: the first false and the second true matched the value already
    // held.
    EXPECT_EQ(events, (std::vector<bool>{true, false}));

    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = "authored";
    auto* sprite = object->AddComponent<SpriteTool::SwitchSprite>();
    sprite->_target = renderer;
    sprite->_DefaultSprite = "default";
    sprite->_CheckedSprite = "a";
    sprite->_CheckedSprite1 = "b";
    // Type selects the checked sprite: 0 takes _CheckedSprite and 1 takes _CheckedSprite1. Type 2
    // leaves the renderer alone, and it reads "default" because the pass before ended with
    // SetChecked(false); run first, it would still show "authored".
    for (auto [type, shown] : {std::pair{0, "a"}, std::pair{1, "b"}, std::pair{2, "default"}}) {
        SCOPED_TRACE(type);
        sprite->type = type;
        sprite->SetChecked(true);
        EXPECT_EQ(renderer->sprite, type == 2 ? std::string("default") : std::string(shown)); // type 2 keeps it
        sprite->SetChecked(false);
        EXPECT_EQ(renderer->sprite, "default");
    }
}

TEST_F(WidgetTest, ThreeStateImageShowsTheDifficultyLook) {
    engine::SceneObject* object = Box("Look", canvas, {10, 10}, false);
    auto* image = object->AddComponent<SwitchesImage>();
    image->sprite = "normal";
    // Setting a look's sprite just stores it while another state is active, so the image still
    // shows "normal" below.
    image->SetSkinSprite("hard");
    image->SetHighlightSprite("super");
    EXPECT_EQ(image->activeSprite(), "normal");
    // Pins the numbers behind the names, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(SwitchesImage::SwitchState::HIGHLIGHT), 2);
    EXPECT_EQ(static_cast<int>(SwitchesImage::SwitchState::SKIN), 1);
    image->SetState(SwitchesImage::SwitchState::HIGHLIGHT);
    EXPECT_EQ(image->activeSprite(), "super");
    image->SetState(SwitchesImage::SwitchState::SKIN);
    EXPECT_EQ(image->activeSprite(), "hard");
    // A marker to detect a refresh: if setting the same state refreshed the image, "hard" would
    // replace it.
    image->overrideSprite = "by hand";
    image->SetState(SwitchesImage::SwitchState::SKIN); // the same state: no refresh
    EXPECT_EQ(image->activeSprite(), "by hand");
    image->SetState(SwitchesImage::SwitchState::DEFAULT);
    EXPECT_EQ(image->activeSprite(), "normal");
}

TEST_F(WidgetTest, AProgressBarRisesABarASecondOfUnscaledTime) {
    engine::SceneObject* object = Box("Bar", canvas, {300, 20}, false);
    auto* bar = object->AddComponent<AnimateProgress>();
    bar->fillAmount = 0.2f;
    engine::Time::SetTimeScale(0); // also while the game is paused
    bar->SetAmount(0.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.2f); // the first step is at the next frame
    engine.StepFrames(9, 0.0166667);
    // Nine frames of 1/60 s at one bar a second add 0.15 to 0.2. The tolerance is smaller than one
    // frame's 0.0167, so a step too many or too few would fail.
    EXPECT_NEAR(bar->fillAmount, 0.35f, 0.01f);
    // A lower amount while rising: set at once; the rise then carries on from its start toward it.
    bar->SetAmount(0.25f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    EXPECT_TRUE(bar->IsAnimating());
    // From the start at 0.2 to the new target 0.25 is 0.05 of a bar, well within the 0.2 s stepped
    // here.
    engine.StepFrames(12, 0.0166667);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_NEAR(bar->fillAmount, 0.25f, 0.01f);
    // The time scale is a static setting, not part of the bar, so the test puts it back itself.
    engine::Time::SetTimeScale(1);

    bar->SetAmount(1.5f); // clamped: rises to 1
    // The rise from 0.25 to 1 takes 0.75 s, about 45 frames; 60 leave a margin, and the bar must
    // stop at exactly 1.
    engine.StepFrames(60);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
    bar->SetAmount(-1);
    // A lower amount applies at once, clamped to 0, so no frame is stepped before this check.
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);
}

TEST_F(WidgetTest, TheScalerMatchesTheHeightOnlyOnAScreenWiderThanItsRatio) {
    BubbleScreen::Configure({}); // 1080 x 1920: ratio 0.5625
    engine::SceneObject* object = Box("Scaled", nullptr, {0, 0}, false);
    object->SetActive(false);
    auto* scaler = object->AddComponent<UIScaler>();
    scaler->_Ratio = 0.5625f;
    // Starts from the opposite value, so that the 0 expected below proves the scaler wrote it on
    // waking.
    scaler->matchWidthOrHeight = 1;
    object->SetActive(true);
    EXPECT_FALSE(scaler->IsPadDevice());
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0); // equal ratios match the width
    // Now the screen's 0.5625 is above the ratio of 0.5. The match is worked out again inside the
    // call, with no frame in between.
    scaler->SetSeparatorRatio(0.5f);
    EXPECT_TRUE(scaler->IsPadDevice());
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1);
}

TEST_F(WidgetTest, SortingComponentsMoveRenderersIntoTheUiLayer) {
    engine::SceneObject* effect = engine::SceneObject::Create("Effect");
    auto* own = effect->AddComponent<engine::SpriteRenderer>();
    own->sortingOrder = 2;
    engine::SceneObject* child = engine::SceneObject::Create("Child");
    child->SetParent(effect);
    // Stays inactive throughout, so its renderer is reached only if the search includes inactive
    // children.
    child->SetActive(false);
    auto* mesh = child->AddComponent<engine::MeshRenderer>();
    effect->SetActive(false); // authored values are in place before it wakes
    effect->AddComponent<SetParticleLayer>()->layer = 10;
    effect->SetActive(true);
    EXPECT_EQ(own->sortingLayerName, "UI");
    // The layer is added to the authored order, 2 + 10, which keeps the renderers of one effect in
    // their order relative to each other. The child had 0 and gets 10.
    EXPECT_EQ(own->sortingOrder, 12);
    EXPECT_EQ(mesh->sortingLayerName, "UI"); // inactive ones too
    EXPECT_EQ(mesh->sortingOrder, 10);

    engine::SceneObject* meshObject = engine::SceneObject::Create("Mesh");
    auto* meshRenderer = meshObject->AddComponent<engine::MeshRenderer>();
    // Order can be assigned after AddComponent here, because the component applies it in its first
    // frame and not when it is added.
    meshObject->AddComponent<SetMeshLayer>()->order = 7;
    EXPECT_EQ(meshRenderer->sortingOrder, 0); // on its first frame
    engine.Step();
    EXPECT_EQ(meshRenderer->sortingOrder, 7);
}

TEST_F(WidgetTest, SmallImagesHideCloseAndCatchWithoutDrawing) {
    engine::SceneObject* parent = Box("Parent", canvas, {10, 10}, false);
    engine::SceneObject* object = Box("Box", parent, {10, 10}, false);
    object->AddComponent<HiddenBox>()->HideSelfAndParent();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(parent->activeSelf());

    engine::SceneObject* closing = Box("Closing", canvas, {10, 10}, false);
    auto* image = closing->AddComponent<CloseableImage>();
    int calls = 0;
    image->AddAction([&] { ++calls; });
    image->AddAction([&] { ++calls; });
    // A handle reports whether the object still exists without keeping it alive; the raw pointer
    // could not be asked once the object is released.
    engine::Handle<engine::SceneObject> handle(closing);
    image->Close();
    engine.Step();
    // Both actions ran, once each, so adding a second one does not replace the first.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(handle.IsAlive());
    engine::SceneObject* bare = Box("Bare", canvas, {10, 10}, false);
    engine::Handle<engine::SceneObject> bareHandle(bare);
    bare->AddComponent<CloseableImage>()->Close(); // no actions: still released
    engine.Step();
    EXPECT_FALSE(bareHandle.IsAlive());

    engine::SceneObject* catcher = Box("Catcher", canvas, {400, 400}, false);
    auto* box = catcher->AddComponent<ImageBox>();
    // Fully transparent, yet the button on the same object must still get the tap: the image takes
    // part in hit testing without being visible.
    EXPECT_EQ(box->color.a, 0);
    int clicks = 0;
    catcher->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ARowSpreadsItsChildrenOnANarrowScreen) {
    BubbleScreen::Configure({}); // ratio 0.5625
    engine::SceneObject* row = Box("Row", canvas, {1000, 100}, false);
    // Held inactive until the three children and both fields are in place, since the spacing
    // depends on all of them.
    row->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        Box("Cell", row, {200, 100}, false);
    }
    auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
    auto* layout = row->AddComponent<HorizontalLayout>();
    layout->cellSize = 200;
    layout->maxRatio = 0.7f;
    row->SetActive(true);
    // The width left over, 1000 - 600 = 400, is shared by the two gaps between three children, 200
    // each. The row spreads because 0.5625 is below maxRatio.
    EXPECT_FLOAT_EQ(group->spacing, (1000 - 3 * 200) / 2.0f);
    engine.Step();
    // The spacing is set on waking, but the children are placed by the layout in the next step:
    // the third starts at 2 x (200 + 200) = 800.
    EXPECT_FLOAT_EQ(row->children()[2]->GetComponent<engine::RectTransform>()->anchoredPosition.x, 800);
}

} // namespace
} // namespace game::ui::test
