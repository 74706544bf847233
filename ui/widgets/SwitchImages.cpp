/*
 * Switches what images and sprite renderers show according to a small stored state, and hides or
 * closes objects on request. Each setter stores its value and then runs the class's refresh
 * method, which picks the picture from the current state. The two-state classes then raise
 * OnCheckedChangeEvent, while the three-state one raises nothing.
 */
#include "ui/widgets/SwitchImages.h"

#include "engine/scene/SceneObject.h"
#include "ui/windows/ResourceLoad.h"

namespace game::ui {

void HideSelfAndParentOf(engine::Behaviour& component) {
    engine::SceneObject* object = component.gameObject();
    if (object == nullptr) {
        return;
    }
    object->SetActive(false);
    if (engine::SceneObject* parent = object->parent()) {
        parent->SetActive(false);
    }
}

void SwitchImage::SetChecked(bool value) {
    if (value == _checked) {
        return;
    }
    // State and picture are updated before the event, so a listener that reads Checked() or the
    // image finds the new value.
    _checked = value;
    Refresh();
    OnCheckedChangeEvent.Invoke(value);
}

void SwitchImage::SetCheckedSprite(std::string sprite) {
    _CheckedSprite = std::move(sprite);
    Refresh();
}

// Writes only the override, so the image's own sprite survives and needs no saved copy.
void SwitchImage::Refresh() { overrideSprite = _checked ? _CheckedSprite : std::string{}; }

namespace SpriteTool {

void SwitchSprite::SetChecked(bool value) {
    if (value == _checked) {
        return;
    }
    _checked = value;
    Refresh();
    OnCheckedChangeEvent.Invoke(value);
}

void SwitchSprite::SetCheckedSprite(std::string sprite) {
    _CheckedSprite = std::move(sprite);
    Refresh();
}

// Replaces the renderer's sprite itself, so the unchecked look has to be kept in _DefaultSprite.
// Changing type or _CheckedSprite1 directly shows only at the next refresh.
void SwitchSprite::Refresh() {
    engine::SpriteRenderer* target = _target.Get();
    if (target == nullptr) {
        return;
    }
    if (!_checked) {
        target->sprite = _DefaultSprite;
    } else if (type == 0) {
        target->sprite = _CheckedSprite;
    } else if (type == 1) {
        target->sprite = _CheckedSprite1;
    }
}

} // namespace SpriteTool

void SwitchesImage::SetState(SwitchState state) {
    if (state == _State) {
        return;
    }
    _State = state;
    OnSwitchImageChanged();
}

void SwitchesImage::SetSkinSprite(std::string sprite) {
    _SkinSprite = std::move(sprite);
    // Refreshes in any state, but the new sprite becomes visible only if SKIN is the current one.
    OnSwitchImageChanged();
}

void SwitchesImage::SetHighlightSprite(std::string sprite) {
    _HighLightSprite = std::move(sprite);
    OnSwitchImageChanged();
}

void SwitchesImage::OnSwitchImageChanged() {
    switch (_State) {
    case SwitchState::HIGHLIGHT: overrideSprite = _HighLightSprite; break;
    case SwitchState::SKIN: overrideSprite = _SkinSprite; break;
    case SwitchState::DEFAULT: overrideSprite.clear(); break;
    }
}

void CloseableImage::AddAction(std::function<void()> action) {
    // Empty functions are dropped here because calling one in Close would throw.
    if (action) {
        m_callback.push_back(std::move(action));
    }
}

void CloseableImage::Close() {
    // Iterates over a copy, so an action may call AddAction without invalidating the loop; what it
    // adds does not run in this pass. Actions run in the order they were added, before the object
    // is removed.
    const auto actions = m_callback;
    for (const auto& action : actions) {
        action();
    }
    ResourceLoad::RemoveSceneObject(gameObject());
}

} // namespace game::ui
