#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <functional>
#include <string>

namespace game::ui {

/// Deactivates the component's object, then its parent's object when there is one.
void HideSelfAndParentOf(engine::Behaviour& component);

/// A two-state image: checked shows `_CheckedSprite` as the override picture, unchecked the image's
/// own. Setting the value it has does nothing; nothing is refreshed at creation.
class SwitchImage : public engine::Image {
public:
    std::string _CheckedSprite;
    engine::EngineEvent<bool> OnCheckedChangeEvent;

    bool Checked() const noexcept { return _checked; }
    void SetChecked(bool value);
    const std::string& CheckedSprite() const noexcept { return _CheckedSprite; }
    void SetCheckedSprite(std::string sprite);
    void HideSelfAndParent() { HideSelfAndParentOf(*this); }

private:
    void Refresh();
    bool _checked = false;
};

namespace SpriteTool {

/// A two-state sprite renderer: unchecked shows `_DefaultSprite`; checked shows `_CheckedSprite`
/// (type 0) or `_CheckedSprite1` (type 1), and keeps the current sprite for any other type.
class SwitchSprite : public engine::Behaviour {
public:
    engine::Handle<engine::SpriteRenderer> _target;
    std::string _DefaultSprite;
    std::string _CheckedSprite;
    std::string _CheckedSprite1;
    engine::EngineEvent<bool> OnCheckedChangeEvent;
    int type = 0;

    bool Checked() const noexcept { return _checked; }
    void SetChecked(bool value);
    const std::string& CheckedSprite() const noexcept { return _CheckedSprite; }
    void SetCheckedSprite(std::string sprite);
    void HideSelfAndParent() { HideSelfAndParentOf(*this); }

private:
    void Refresh();
    bool _checked = false;
};

} // namespace SpriteTool

/// A three-state image (the difficulty look): HIGHLIGHT shows `_HighLightSprite`, SKIN
/// `_SkinSprite`, DEFAULT the image's own picture, through the override picture.
class SwitchesImage : public engine::Image {
public:
    enum class SwitchState { DEFAULT = 0, SKIN = 1, HIGHLIGHT = 2 };

    std::string _SkinSprite;
    std::string _HighLightSprite;

    SwitchState State() const noexcept { return _State; }
    /// A different state refreshes the picture; the same one does nothing.
    void SetState(SwitchState state);
    const std::string& SkinSprite() const noexcept { return _SkinSprite; }
    void SetSkinSprite(std::string sprite);
    const std::string& HighlightSprite() const noexcept { return _HighLightSprite; }
    void SetHighlightSprite(std::string sprite);
    void OnSwitchImageChanged();

private:
    SwitchState _State = SwitchState::DEFAULT;
};

/// An image that can hide itself with its parent (from controls and animation events).
class HiddenBox : public engine::Image {
public:
    void HideSelfAndParent() { HideSelfAndParentOf(*this); }
};

/// A graphic that draws nothing but, as a raycast target, still catches touches over its rectangle.
class ImageBox : public engine::Image {
public:
    ImageBox() { color = engine::Color::clear(); }
    /// Builds no geometry.
    void Rebuild(int /*update*/) {}
};

/// A raw image that closes itself: its actions run, then its object is released.
class CloseableImage : public engine::RawImage {
public:
    void AddAction(std::function<void()> action);
    void Close();

private:
    std::vector<std::function<void()>> m_callback;
};

} // namespace game::ui
