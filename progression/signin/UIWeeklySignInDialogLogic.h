#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game::progression {

/// One day cell of the sign-in window; a tap posts ID_SIGN.
class DayComponent : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> signState, dayTag, dayText, dayText1, DayPar1, DayPar2;

    void Awake() override;
    void SetSignState(bool sign);
    /// Today's cell: its own label style and tag, and the day-7 highlight from day 6 (index) on.
    void SetCurrent(int day);
    void SetText(const std::string& text);
};

/// "UI_SevenDayLogin": the week's seven day cells; collect pays today's reward (the count of days
/// signed picks it), collect-double after a rewarded ad pays it twice; then the reward window.
class UIWeeklySignInDialogLogic : public LogicBase {
public:
    static constexpr float AdTimeout = 6.0f;

    engine::Handle<engine::SceneObject> dayMap;
    engine::Handle<engine::Image> rewardProgress;
    engine::Handle<engine::Button> getButton, getMoreButton, closeButton;
    engine::Handle<engine::Text> goldText1, goldText2, goldText3, goldText4, goldText5;

    std::vector<engine::Handle<DayComponent>> _dayComponents;
    int _signIndex = 0;
    engine::Handle<engine::Text> _progressTex;
    engine::Handle<engine::SceneObject> _numberObj;
    bool running = false;
    int netErrorCount = 0;
    /// The guide's completion, at most once; absent when opened from the icon bar.
    std::function<void(bool)> action;

    Answer PayingNothingAnswer() override;
    void Get();
    void GetMore();
    void Close();
    void InternalClose();
    /// The ad's progress, 0 to 1: the fill and the whole waiting seconds.
    void OnProgress(float p);

    /// Grants the day at `signIndex` times `multiplier`, signs today and opens "UI-GetReward" with
    /// `onClose`; touches no window, so a late ad result can pay after the window went.
    static void Grant(int signIndex, int multiplier, std::function<void(bool)> onClose);
    static void RegisterLayoutKinds();

protected:
    void OnLoad(LogicData& data) override;

private:
    void Collect(int multiplier);
    void OnAdResult(bool success);
    void SetButtonsInteractable(bool interactable);
    bool m_collected = false;
};

} // namespace game::progression
