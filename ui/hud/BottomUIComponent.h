#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"

#include <string_view>

namespace engine {
class Animation;
class CanvasGroup;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

class AnimateProgress;
class SkillButton;
class SwitchImage;

/// The bottom bar of the play screen: the four booster buttons, the cancel button that replaces
/// them while a booster is armed, the bomb and rocket charge gauges with their tip, the moves-left
/// flash and the skip-victory panel. It answers the bus queries for the booster buttons. Main
/// thread only.
class BottomUIComponent : public engine::Behaviour {
public:
    static constexpr int BombCharge = 20;  ///< dropped bubbles that charge the bomb
    static constexpr int RocketCharge = 7; ///< popping shots in a row that charge the rocket
    static constexpr int BombTipLevel = 3; ///< 0-based level index of the bomb's charge tip
    static constexpr int RocketTipLevel = 10;
    static constexpr int NectarInfiniteLevel = 13;
    static constexpr int LaserInfiniteLevel = 18;
    static constexpr int ShownFromTopLevel = 3;
    static constexpr std::string_view TipColour = "#ff8a00";
    static constexpr std::string_view ToolLaserUsed = "tool_lighting";
    static constexpr std::string_view ToolNectar = "tool_rainbow";

    /// The bottom bar of the play screen, or nullptr.
    static BottomUIComponent* Current() noexcept { return s_current->Get(); }

    static LevelProps PropOf(ShooterMode mode) noexcept;

    void OnNewLevel(bool difficult);
    void DoAnimation();
    void ToggleMenu(bool shown, bool showCancel);
    void StartBmobBreath();
    void StartRocketBreath();
    void StopBmobBreath();
    void StopRocketBreath();
    void ClickBomb();
    void ClickRainbow();
    void ClickHLaser();
    void ClickVLaser();
    void SkipVictory();
    void SetBombProgress(int fallingCount);
    void SetRocketProgress(int batterCount);
    void SetMessageTip(ShooterMode mode);
    void SetMessageTipHide();
    void SetSkinDifficult();
    void HideInfinite();
    void ShowSkipPanel(bool active);
    void ToggleBottomUI(bool visibility);
    void OnSkillCosted(LevelProps prop);
    void OnSkillChanged(LevelProps prop);
    SkillButton* GetSkillButton(LevelProps prop) const;
    engine::Vector3 GetSkillPosition(LevelProps prop) const;
    engine::Vector3 GetCancelButton() const;
    void PlayBmobRing();
    void PlayRocketRing();
    void ShowMoveLeftTips();

    bool BombFull() const noexcept { return _bmobCollectedCompleted; }
    bool RocketFull() const noexcept { return _rocketColletctedCompleted; }
    engine::CanvasGroup* AlphaTarget() const noexcept { return _alphaTarget.Get(); }
    engine::SceneObject* MenuObject() const noexcept { return _menuObject.Get(); }
    engine::SceneObject* CancelObject() const noexcept { return _cancelObject.Get(); }

    engine::Handle<engine::SceneObject> SkipPanel;
    engine::Handle<SkillButton> _SkillBmob;
    engine::Handle<SkillButton> _SkillRainbow;
    engine::Handle<SkillButton> _SkillHLaser;
    engine::Handle<SkillButton> _SkillVLaser;
    engine::Handle<AnimateProgress> _BmobAmount;
    engine::Handle<AnimateProgress> _RocketAmount;
    engine::Handle<engine::SceneObject> rocketArrowTag;
    engine::Handle<SwitchImage> cancelButton;
    engine::Handle<engine::RectTransform> input;
    engine::Handle<engine::SceneObject> _MessageText;
    engine::Handle<engine::Text> _MoveLeftText;

    void Awake() override;
    void OnDestroy() override;

private:
    /// A press on a booster: arms it when available, else opens the buy window while the shooter is ready.
    void Press(ShooterMode mode, bool available, SkillButton* button);
    engine::Routine Entry();
    engine::Routine MoveLeft();
    static void PlayClip(const engine::Handle<engine::Animation>& clips, const char* clip, bool unlessPlaying);

    engine::Handle<engine::SceneObject> _uiParent;
    engine::Handle<engine::SceneObject> _menuObject;
    engine::Handle<engine::SceneObject> _cancelObject;
    engine::Handle<engine::CanvasGroup> _alphaTarget;
    engine::Handle<engine::Animation> _bmobBreathAnimation;
    engine::Handle<engine::Animation> _rocketBreathAnimation;
    engine::Handle<engine::Animation> _rainbowBreathAnimation;
    engine::Handle<engine::Animation> _hLaserBreathAnimation;
    engine::Handle<engine::Text> _messageTip;
    engine::Handle<engine::SceneObject> _arrowTransform;
    bool _bmobCollectedCompleted = false;
    bool _rocketColletctedCompleted = false;
    EventConnection m_bombAmount;
    EventConnection m_rocketAmount;
    EventConnection m_newLevel;

    static inline engine::ProcessState<engine::Handle<BottomUIComponent>> s_current{
        "game::ui::BottomUIComponent::s_current"};
};

} // namespace game::ui
