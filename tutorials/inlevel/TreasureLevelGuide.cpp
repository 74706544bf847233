/*
 * Shows a masked overlay with a fixed spotlight on one treasure bubble and waits for its button.
 * StartGuide looks the bubble up through the play's session, builds the overlay and gives the
 * guard and the button one shared answer, of which the first to arrive counts. The CollectGemGuide
 * flag that ShouldGuide reads is set in OnGuideCompleted and not by StartGuide, so showing the
 * overlay does not by itself mark the guide as done.
 */
#include "tutorials/inlevel/TreasureLevelGuide.h"

#include "engine/core/Console.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/LevelMode.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/play/session/Session.h"
#include "tutorials/inlevel/GuideScreen.h"
#include "tutorials/inlevel/InLevelGuide.h"
#include "tutorials/scheduler/LevelGuideData.h"
#include "ui/windows/ResourceLoad.h"

#include <exception>
#include <memory>
#include <utility>

namespace game::tutorials {

namespace {

/// Completes the guide false when the overlay goes before its button was pressed.
class TreasureOverlayGuard final : public engine::Behaviour {
public:
    // Cleared by the button's handler to disarm the guard; with an empty function OnDestroy does
    // nothing.
    std::function<void()> onGone;

protected:
    void OnDestroy() override {
        if (std::function<void()> gone = std::exchange(onGone, nullptr)) {
            gone();
        }
    }
};

std::string Coloured(std::string text) {
    static constexpr std::string_view yellow = "yellow";
    const std::string colour = TreasureLevelGuide::HighlightColour;
    // Resumes after the inserted colour, not at the start. In `a yellow gem` the match is at 2,
    // the 6 letters become the 7 characters of `#E78C15` and the search goes on at 9. Text without
    // the word comes back unchanged.
    for (std::size_t at = text.find(yellow); at != std::string::npos; at = text.find(yellow, at + colour.size())) {
        text.replace(at, yellow.size(), colour);
    }
    return text;
}

} // namespace

bool TreasureLevelGuide::ShouldGuide(const GuideArgs& /*args*/) {
    return GameManager::GameData().LevelMode == LevelMode::DIAMOND_COLLECT && !GuideComponent::CollectGemGuide();
}

void TreasureLevelGuide::OnGuideCompleted() { GuideComponent::CollectGemGuide(true); }

BubbleComponent* TreasureLevelGuide::FindTreasure(const BubbleTable& table) {
    // Counts down from the last row, so an empty table starts at -1 and falls through to nullptr.
    // Null cells are skipped, and with several treasures the first hit in this order wins.
    for (int row = table.Count() - 1; row >= 0; --row) {
        for (int column = 0; column < RowData::Count; ++column) {
            BubbleComponent* bubble = table.GetBubble(row, column);
            if (bubble != nullptr && bubble->ContainsDecorator(BubbleDecorator::Treasure)) {
                return bubble;
            }
        }
    }
    return nullptr;
}

void TreasureLevelGuide::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) {
    // Held by shared pointer so that copies of `finish` empty the same slot; the callback is moved
    // out before it runs, which keeps a nested call from answering twice.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completedGuide));
    auto finish = [done](bool ok) {
        if (std::function<void(bool)> callback = std::exchange(*done, nullptr)) {
            callback(ok);
        }
    };
    const InLevelGuide play = InLevelGuide::From(args);
    // The session is tested before its board is read; a play without one counts as having no
    // treasure.
    BubbleComponent* treasure = play.session != nullptr ? FindTreasure(play.session->DataSet()) : nullptr;
    if (play.uiParent == nullptr || treasure == nullptr) {
        finish(false);
        return;
    }
    engine::SceneObject* overlay = nullptr;
    try {
        overlay = ui::ResourceLoad::Instance().Instantiate(Template, play.uiParent);
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("[Treasure Guide] no overlay: ") + error.what());
    }
    if (overlay == nullptr) {
        finish(false);
        return;
    }
    // Attached before the text and button are wired, so a removal from here on still gets an
    // answer.
    overlay->AddComponent<TreasureOverlayGuard>()->onGone = [finish] { finish(false); };
    if (engine::SceneObject* textObject = GuideScreen::Find(*overlay, TextPath)) {
        if (auto* text = textObject->GetComponent<engine::Text>()) {
            text->text = Coloured(Language::PlaygroundPromptBubbleTreasure());
        }
    }
    if (engine::SceneObject* buttonObject = GuideScreen::Find(*overlay, ButtonPath)) {
        if (auto* button = buttonObject->GetComponent<engine::Button>()) {
            const engine::Handle<engine::SceneObject> held(overlay);
            button->onClick.AddListener([held, finish] {
                engine::SceneObject* o = held.Get();
                if (o == nullptr) {
                    return;
                }
                // Without this step the removal could answer false before finish(true) gets its
                // turn.
                if (auto* guard = o->GetComponent<TreasureOverlayGuard>()) {
                    guard->onGone = nullptr;
                }
                ui::ResourceLoad::RemoveSceneObject(o);
                finish(true);
            });
        }
    }
    auto* veil = overlay->GetComponent<engine::RawImage>();
    if (veil != nullptr && veil->material == nullptr) {
        veil->material = std::make_shared<engine::Material>(engine::Spotlight::ShaderName);
    }
    // A missing veil costs just the spotlight; message and button are already wired. The bubble's
    // position is read once, so the spot does not follow a bubble that moves later.
    if (veil != nullptr) {
        const engine::Vector3 p = treasure->WorldPosition();
        veil->material->SetInt(LevelGuideData::Radius, SpotRadius);
        veil->material->SetVector(LevelGuideData::Center, {BubbleScreen::PhysicSize2Dimension(p.x),
                                                           BubbleScreen::PhysicSize2Dimension(p.y), 0, 0});
    }
}

} // namespace game::tutorials
