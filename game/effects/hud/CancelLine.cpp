#include "game/effects/hud/CancelLine.h"

#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/effects/hud/SwitchesImage.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"

#include <string>

namespace game {

namespace {
// The hint's state lives for the process; a new boot (or test) starts with it offered.
const engine::ResetOnce s_reset{"CancelLine", [] {
                                    CancelLine::havedCancel = false;
                                    CancelLine::startIndex = 0;
                                }};
} // namespace

void CancelLine::EnterGame() {
    startIndex = engine::PlayerPrefs::GetInt(PrefKey, 0);
    havedCancel = startIndex > 1;
}

int CancelLine::CurrentLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->CurrentLevel : 0;
}

void CancelLine::SetHavedCancel() {
    // On the first levels one cancel is enough: the line was invisible there anyway.
    const int stored =
        CurrentLevel() < FirstLevelsShown ? FirstLevelsShown : engine::PlayerPrefs::GetInt(PrefKey, 0) + 1;
    engine::PlayerPrefs::SetInt(PrefKey, stored);
    havedCancel = true;
}

// Looked up on use: the line is built inactive, and the aim may set its colour before it ever woke.
engine::CanvasGroup* CancelLine::Group() {
    if (m_canvasGroup.Get() == nullptr) {
        m_canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    }
    return m_canvasGroup.Get();
}

engine::Animation* CancelLine::Clips() {
    if (m_animation.Get() == nullptr) {
        m_animation = gameObject()->GetComponentInChildren<engine::Animation>();
    }
    return m_animation.Get();
}

void CancelLine::SetColor(bool lit) {
    isHigth = lit;
    engine::CanvasGroup* group = Group();
    if (CurrentLevel() < FirstLevelsShown) {
        // Shown as far as the aim is concerned, but not seen.
        if (group != nullptr) {
            group->alpha = 0;
        }
        return;
    }
    if (group != nullptr) {
        group->alpha = 1;
    }
    for (const auto& text : texts) {
        if (engine::SceneObject* object = text.Get(); object != nullptr) {
            object->SetActive(false);
        }
    }
    SwitchesImage::State state = SwitchesImage::State::DEFAULT;
    std::size_t first = 0;
    if (lit) {
        state = SwitchesImage::State::HIGHLIGHT;
        first = 2;
    } else if (GameManager::GameData().Difficult) {
        state = SwitchesImage::State::SKIN;
        first = 1;
    }
    for (const auto& image : images) {
        if (SwitchesImage* switches = image.Get(); switches != nullptr) {
            switches->SetState(state);
        }
    }
    for (std::size_t index : {first, first + 3}) {
        if (engine::SceneObject* object = texts[index].Get(); object != nullptr) {
            object->SetActive(true);
        }
    }
}

void CancelLine::Show() {
    isShow = true;
    gameObject()->SetActive(true);
    if (engine::Animation* animation = Clips(); animation != nullptr) {
        animation->Play(std::string(DefaultClip));
    }
}

void CancelLine::Hide() {
    isShow = false;
    const engine::CanvasGroup* group = Group();
    if (!isHigth || (group != nullptr && group->alpha == 0) || !gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Animation* animation = Clips(); animation != nullptr) {
        animation->Play(std::string(CloseClip));
    }
    StartCoroutine(CloseLater());
}

engine::Routine CancelLine::CloseLater() {
    co_yield engine::WaitForSeconds{CloseSeconds};
    // Shown again meanwhile: "Default" plays and the line stays.
    const engine::Animation* animation = Clips();
    if (animation == nullptr || !animation->IsPlaying(std::string(DefaultClip))) {
        gameObject()->SetActive(false);
    }
}

} // namespace game
