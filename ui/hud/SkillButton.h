#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/hub/ISkillButton.h"

#include <climits>
#include <functional>
#include <string>

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

class SwitchesImage;

/// One booster button of the bottom bar: its grey cover while the booster is unavailable, its
/// count badge (a number, "∞", or a plus sign when empty), its difficulty skin and its unlimited
/// badge. Main thread only.
class SkillButton : public engine::Behaviour, public ISkillButton {
public:
    static constexpr engine::Vector3 YoYoScale{1.15f, 1.15f, 1};
    static constexpr int Unlimited = INT_MAX;
    static constexpr const char* InfiniteText = "∞";

    void Yoyo();
    void SetEnable(bool enable);
    void SetSkillCountVisible(bool visible) override;
    void SetSkillCount(int count);
    void SetSkillSkin();
    void ShowInfinite(bool show) override;
    void AddOnClickListener(std::function<void()> action);
    /// The icon's picture.
    std::string GetSprite() const;

    engine::Handle<engine::SceneObject> _SkillDisable;
    engine::Handle<engine::SceneObject> _SkillCounter;
    engine::Handle<engine::Image> _SkillSprite;
    engine::Handle<engine::SceneObject> infinite;
    engine::Handle<SwitchesImage> switchImage;

    engine::Button* Button() const noexcept { return _Button.Get(); }
    engine::Text* CountText() const noexcept { return _SkillCountText.Get(); }
    engine::SceneObject* IconAdd() const noexcept { return _IconAdd.Get(); }

    void Awake() override;

private:
    engine::Handle<engine::Button> _Button;
    engine::Handle<engine::Text> _SkillCountText;
    engine::Handle<engine::SceneObject> _IconAdd;
};

} // namespace game::ui
