#pragma once

// A window made by the contributing guide's recipe, step by step, over a template of the tests
// (tests/fixtures/ui/UI-RecipeDialog.json) so that nothing of it ships. A shipped window keeps its
// logic in its feature's folder, its name in ui/windows/WindowUIConfig.h and its row in
// app/WindowGallery.cpp; here the tests hold them.

#include "engine/io/Addressables.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/LogicBase.h"
#include "ui/windows/LayoutNodes.h"

#include <string>

namespace game::app::test {

/// Step 5's name, as WindowUIConfig would hold it.
inline constexpr const char* UI_RecipeDialog = "UI-RecipeDialog";
/// Step 1's template: its canvas sorts at 150, and WindowUIConfig::UIOrder has no row for it.
inline constexpr int RecipeTemplateOrder = 150;

/// What the window hands back: its taps of "OK", and whether the manager unloaded it.
struct RecipeData : LogicData {
    int taps = 0;
    bool unloaded = false;
};

/// Step 2: the logic reads its nodes in OnLoad and closes itself.
class UIRecipeDialogLogic : public LogicBase {
public:
    engine::Handle<engine::Text> countText;
    engine::Handle<engine::Button> okButton;
    engine::Handle<engine::Button> closeButton;

    /// Step 4: a player who pays nothing taps the close control.
    Answer PayingNothingAnswer() override { return AnswerBy(AnswerKind::Decline, closeButton.Get()); }

    void OnUnload() override {
        if (m_data != nullptr) {
            m_data->unloaded = true;
        }
    }

    /// Step 3: the layout kind, one table of the fields the template names.
    static void RegisterLayoutKind() {
        engine::ComponentRegistry::Register<UIRecipeDialogLogic>(
            "UIRecipeDialogLogic", [](UIRecipeDialogLogic& logic, engine::LayoutFields& f) {
                ui::LayoutNodes::Bind(logic, f,
                                      {
                                          {"countText", &UIRecipeDialogLogic::countText},
                                          {"okButton", &UIRecipeDialogLogic::okButton},
                                          {"closeButton", &UIRecipeDialogLogic::closeButton},
                                      });
            });
    }

    /// The kind registered and the tests' template put in place of a shipped file.
    static void Install() {
        RegisterLayoutKind();
        engine::Addressables::OverrideLayout(UI_RecipeDialog,
                                             std::string(BUBBLE_TEST_FIXTURES) + "/ui/UI-RecipeDialog.json");
    }

protected:
    void OnLoad(LogicData& data) override {
        m_data = dynamic_cast<RecipeData*>(&data);
        okButton->onClick.AddListener([this] {
            if (m_data != nullptr) {
                countText->text = std::to_string(++m_data->taps);
            }
        });
        closeButton->onClick.AddListener([this] { CloseWindow(); });
    }

private:
    RecipeData* m_data = nullptr;
};

} // namespace game::app::test
