// The contributing guide's window recipe done once, over a template of the tests: the window opens
// through the manager by its name, its table binds the template's nodes, it sorts by its template,
// its controls answer, and the scripted player's rule declines it by its close control.
#include "PlayFixture.h"
#include "RecipeWindow.h"
#include "app/HeadlessPlayer.h"
#include "engine/ui/Canvas.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::app::test {
namespace {

struct WindowRecipe : PlayTest {
    void SetUp() override {
        PlayTest::SetUp();
        Catalogue({MakeLevel({{1, 1, 1, 1, 1}}, {1, 1, 1}, 3)});
        UIRecipeDialogLogic::Install();
    }
    static ui::WindowUIManager& Windows() { return ui::WindowUIManager::Instance(); }
};

TEST_F(WindowRecipe, TheWindowOpensBindsAnswersAndCloses) {
    auto data = std::make_shared<RecipeData>();
    Windows().OpenWindow(UI_RecipeDialog, data);
    for (int i = 0; i < 120 && (!Windows().IsShow(UI_RecipeDialog) || Windows().isLock); ++i) {
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    ASSERT_TRUE(Windows().IsShow(UI_RecipeDialog)) << "the window did not open";
    engine::SceneObject* window = Windows().windows.at(UI_RecipeDialog).Get();
    auto* logic = window->GetComponent<UIRecipeDialogLogic>();
    ASSERT_NE(logic, nullptr);

    // Bound: each field holds the node its path in the template names.
    ASSERT_NE(logic->countText.Get(), nullptr);
    ASSERT_NE(logic->okButton.Get(), nullptr);
    ASSERT_NE(logic->closeButton.Get(), nullptr);
    EXPECT_EQ(logic->countText->gameObject()->name(), "Message");
    EXPECT_EQ(logic->okButton->gameObject()->name(), "Ok");
    EXPECT_EQ(logic->closeButton->gameObject()->name(), "Close");
    EXPECT_EQ(logic->uiName, UI_RecipeDialog);
    // Without a row in UIOrder the window keeps its template's sorting order.
    EXPECT_FALSE(ui::WindowUIConfig::UIOrder().contains(UI_RecipeDialog));
    EXPECT_EQ(window->GetComponent<engine::Canvas>()->sortingOrder, RecipeTemplateOrder);

    // Its controls answer: "OK" counts on the window and in the data it was handed.
    logic->okButton->Click();
    logic->okButton->Click();
    EXPECT_EQ(data->taps, 2);
    EXPECT_EQ(logic->countText->text, "2");

    // The scripted player's rule takes the answer the window names and taps it where it is drawn.
    HeadlessPlayer player = Player();
    for (int i = 0; i < 60 * 5 && Windows().isShowWindow(); ++i) {
        const HeadlessPlayer::WindowStep step = player.AnswerWindows();
        ASSERT_NE(step.kind, HeadlessPlayer::WindowStep::Kind::Unanswerable) << step.window;
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    EXPECT_EQ(out.str(), std::string("  declined ") + UI_RecipeDialog + "\n");
    EXPECT_FALSE(Windows().IsShow(UI_RecipeDialog));
    EXPECT_TRUE(data->unloaded) << "the manager unloads the logic as it releases the window";
    EXPECT_EQ(data->taps, 2) << "declining tapped nothing else";
}

} // namespace
} // namespace game::app::test
