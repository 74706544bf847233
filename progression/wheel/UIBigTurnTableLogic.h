#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"
#include "progression/wheel/SpinItem.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game::progression {

/// "UI_BigTurnTable": the lucky wheel. The day's first spin is free; the next one plays a rewarded
/// advertisement first and draws from the richer table. Each prize is granted at once and shown in
/// "UI-GetReward"; the wheel closes itself after the day's second spin.
class UIBigTurnTableLogic : public LogicBase {
public:
    enum class FlashState { IDLE = 0, RUN = 1 };

    static constexpr const char* RewardScene = "TurnTable";
    static constexpr float RewardTimeout = 6;
    static constexpr int RewardFrom = 5;
    static constexpr float TurnSeconds = 3.15f;
    static constexpr float TurnsBack = 7200; ///< degrees the end angle lies below the slot's

    engine::Handle<engine::SceneObject> table;
    engine::Handle<engine::Image> spineProgressImage;
    engine::Handle<engine::Button> spineButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Image> adImage;
    std::vector<std::string> rewards; ///< set in the template, not read
    engine::Handle<engine::Text> goldText;
    engine::Handle<engine::Button> _actionButton;
    FlashState _state = FlashState::IDLE;
    engine::Handle<engine::Text> _adProgressText;
    engine::Handle<engine::SceneObject> _numberAddObj;
    engine::Handle<engine::SceneObject> _Buttoncontent;
    bool _checked = false;
    bool waiting = false;
    int netErrorCount = 0;
    std::function<void()> action;
    engine::Handle<engine::SceneObject> _parTurning2, _parTurning, _parTurningBg, _parOver, _parOver1;
    engine::Handle<engine::Animator> _animator;

    Answer PayingNothingAnswer() override;
    void OnUnload() override;

    void PlayRun();
    /// Ignored while the advertisement runs; otherwise calls `action` and closes.
    void Close();
    void Spine(bool more);
    void SetSpineEnable(bool enable);
    void SpineMoreReward();
    void BugReportHandle(bool success);
    /// Grants one prize, reports it ("spin_1", or "spin_2" once today's count is above 1) and opens
    /// "UI-GetReward". Throws ArgumentOutOfRangeError("type") for a type that is no reward.
    void SetTopBarText(Rewards::RewardType type, int added);
    /// A second after the turn: counts the spin and pays its prize (SetTopBarText). A prize that is
    /// no reward throws before anything is counted.
    engine::Routine PayAfterTurn(SpinItem item);
    /// The reward window's close: re-arms the advertised spin, or closes after the day's second.
    void GetRewards();
    void PlayIdleFlash();

    /// The ad's progress, 0 to 1: the ring's fill and the whole seconds waited.
    void OnAdProgress(float p);
    void OnAdResult(bool success);

    /// The angle the table turns to for a slot: 45 x index - 7200 + q, q the z of its rotation
    /// as a unit quaternion.
    static float EndAngle(int index, float quaternionZ);

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    /// Throws ArgumentOutOfRangeError("type") for a type that is no reward.
    static void CheckPrize(Rewards::RewardType type);
    void SetInteractable(bool spin, bool close);

    bool m_unloaded = false;
    bool m_closing = false;
};

} // namespace game::progression
