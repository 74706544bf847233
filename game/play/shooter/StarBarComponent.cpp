/*
 * Shows score, progress and stars on widgets held by handles, skipping those that are missing.
 * Progress and stars are pushed in by the caller, while the score and the difficulty are read from
 * GameData at each call. Stars are only added as play goes on; ResetState puts them out again.
 */
#include "game/play/shooter/StarBarComponent.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"

#include <string>

namespace game {

// The lit look is the star's first child, so the star object itself stays as it is; a star without
// children is ignored.
void StarBarComponent::Light(engine::SceneObject* star, bool lit) {
    if (star != nullptr && !star->children().empty()) {
        star->children().front()->SetActive(lit);
    }
}

// `value` affects only the bar's width; the score text comes from GameData, so Scores must be
// updated before this call.
void StarBarComponent::ProgressChange(float value) {
    const std::string score = std::to_string(GameManager::GameData().Scores);
    for (engine::Text* text : {_ScoreText.Get(), _ScoreTextHard.Get()}) {
        if (text != nullptr) {
            text->text = score;
        }
    }
    if (engine::RectTransform* bar = _ProgressImage.Get(); bar != nullptr) {
        bar->sizeDelta = {value, BarHeight};
    }
}

// The thresholds are cumulative: index 1 lights stars 1 and 2. A lower index later puts none out.
void StarBarComponent::SetStarHighlight(int index) {
    if (index >= 0) {
        Light(_Star1Sprite.Get(), true);
    }
    if (index >= 1) {
        Light(_Star2Sprite.Get(), true);
    }
    if (index >= 2) {
        Light(_Star3Sprite.Get(), true);
    }
}

void StarBarComponent::ResetState() {
    if (engine::RectTransform* bar = _ProgressImage.Get(); bar != nullptr) {
        bar->sizeDelta = {0, BarHeight};
    }
    for (engine::SceneObject* star : {_Star1Sprite.Get(), _Star2Sprite.Get(), _Star3Sprite.Get()}) {
        Light(star, false);
    }
    for (engine::Text* text : {_ScoreText.Get(), _ScoreTextHard.Get()}) {
        if (text != nullptr) {
            text->text = std::to_string(0);
        }
    }
    if (engine::RectTransform* bar = _ProgressImage.Get(); bar != nullptr) {
        bar->gameObject()->SetActive(false);
    }
}

// The look is refreshed even when hiding, and exactly one of the two score texts is switched on,
// by difficulty.
void StarBarComponent::Active(bool active) {
    if (IsDestroying() || gameObject() == nullptr) {
        return;
    }
    const bool hard = GameManager::GameData().Difficult;
    for (const engine::Handle<SwitchImage>& image : _switchImages) {
        if (SwitchImage* live = image.Get(); live != nullptr) {
            live->Switch(hard);
        }
    }
    if (engine::Text* text = _ScoreText.Get(); text != nullptr) {
        text->gameObject()->SetActive(!hard);
    }
    if (engine::Text* text = _ScoreTextHard.Get(); text != nullptr) {
        text->gameObject()->SetActive(hard);
    }
    gameObject()->SetActive(active);
}

} // namespace game
