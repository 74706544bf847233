/*
 * Keeps one booster button's picture in step with what its owner reports about the booster. Awake
 * looks up the button, the count text and the plus sign once, and the setters then work through
 * those handles. The setters skip parts that aren't there. Availability drives the cover, the
 * icon's alpha and the counter together, while the count picks between number and plus sign.
 */
#include "ui/hud/SkillButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "ui/widgets/SwitchImages.h"

#include <string>
#include <utility>

namespace game::ui {

// Has to run before AddOnClickListener, which drops the listener while _Button is still empty.
void SkillButton::Awake() {
    _Button = gameObject()->GetComponent<engine::Button>();
    if (engine::SceneObject* counter = _SkillCounter.Get(); counter != nullptr) {
        if (engine::SceneObject* text = counter->FindChild("Text"); text != nullptr) {
            text->SetActive(true);
            _SkillCountText = text->GetComponent<engine::Text>();
        }
        _IconAdd = counter->FindChild("IconAdd");
    }
}

// Two yoyo loops grow the button for 0.2 s and shrink it back for another 0.2 s.
void SkillButton::Yoyo() { engine::Tweens::ScaleTo(gameObject(), YoYoScale, 0.2f).SetLoops(2, engine::LoopType::Yoyo); }

void SkillButton::SetEnable(bool enable) {
    if (engine::Button* button = _Button.Get(); button != nullptr) {
        button->interactable = enable;
    }
    // The cover is on when the button is off, so activeSelf() == enable means a change is due.
    // Without a cover the icon's alpha stays as it is.
    if (engine::SceneObject* cover = _SkillDisable.Get(); cover != nullptr && cover->activeSelf() == enable) {
        cover->SetActive(!enable);
        // The grey look: half alpha, the colour kept.
        if (engine::Image* icon = _SkillSprite.Get(); icon != nullptr) {
            icon->color.a = enable ? 1.0f : 0.5f;
        }
    }
    SetSkillCountVisible(enable);
}

void SkillButton::SetSkillCountVisible(bool visible) {
    if (engine::SceneObject* counter = _SkillCounter.Get(); counter != nullptr && counter->activeSelf() != visible) {
        counter->SetActive(visible);
    }
}

void SkillButton::SetSkillCount(int count) {
    if (engine::Text* text = _SkillCountText.Get(); text != nullptr) {
        // A count of 3 shows "3" and hides the plus; 0 or less hides the text and shows the plus.
        // INT_MAX is above 0, so "∞" shows like a number.
        text->text = count == Unlimited ? std::string(InfiniteText) : std::to_string(count);
        if (text->gameObject()->activeSelf() != (count > 0)) {
            text->gameObject()->SetActive(count > 0);
        }
    }
    if (engine::SceneObject* add = _IconAdd.Get(); add != nullptr && add->activeSelf() != (count <= 0)) {
        add->SetActive(count <= 0);
    }
}

void SkillButton::SetSkillSkin() {
    const GameData& data = GameManager::GameData();
    const auto state = data.ExHard      ? SwitchesImage::SwitchState::HIGHLIGHT
                       : data.Difficult ? SwitchesImage::SwitchState::SKIN
                                        : SwitchesImage::SwitchState::DEFAULT;
    if (SwitchesImage* skin = switchImage.Get(); skin != nullptr) {
        skin->SetState(state); // refreshes only on a change
    }
}

void SkillButton::ShowInfinite(bool show) {
    if (engine::SceneObject* badge = infinite.Get(); badge != nullptr) {
        badge->SetActive(show);
    }
}

void SkillButton::AddOnClickListener(std::function<void()> action) {
    if (engine::Button* button = _Button.Get(); button != nullptr) {
        button->onClick.AddListener(std::move(action));
    }
}

std::string SkillButton::GetSprite() const {
    const engine::Image* icon = _SkillSprite.Get();
    return icon != nullptr ? icon->sprite : std::string();
}

} // namespace game::ui
