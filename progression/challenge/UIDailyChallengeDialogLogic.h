#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/LogicBase.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game::progression {

struct DailyChallengeCompleteData;

/// One cell of the calendar: a day of the shown month (or a blank before its first). Tappable only
/// once today's challenge is complete, on a day that is neither complete nor in the future.
class DatePickerDayItem : public engine::Behaviour {
public:
    int day = -1;
    engine::LocalDate date{};
    bool isComplete = false;
    bool isToday = false;
    bool isFuture = false;
    std::function<void(DatePickerDayItem&)> onPick;

    /// `day` −1 is a blank; `monthDate` names the shown month.
    void Init(int day, const engine::LocalDate& monthDate, const DailyChallengeCompleteData& record,
              std::function<void(DatePickerDayItem&)> callback);
    void UpdateStatus();
    /// Marks the cell as the picked one.
    void Now();
    void Dispose();
    /// Makes a cell object (its label "Text", the marks "current", "selectItem", "complete").
    static DatePickerDayItem* Create(engine::SceneObject* parent);

private:
    void OnTap();
};

/// The grid's shape of a month: the blanks before day 1 (its weekday, Sunday first), the cells in
/// all and the spacing (32, 0) for a month over six rows, else (32, 20).
struct CalendarGrid {
    int blanks = 0;
    int cells = 0;
    engine::Vector2 spacing{32, 20};
    static CalendarGrid Of(int year, int month);
};

/// "UI-DailyChallengeDialog": one month of the challenge as a grid of days, the current or the
/// previous month, the start of the picked day (a missed one behind a rewarded advertisement the
/// first time), the countdown when nothing is left, and the month's progress with its four boxes.
class UIDailyChallengeDialogLogic : public LogicBase {
public:
    /// The last loaded window.
    static inline engine::ProcessState<engine::Handle<UIDailyChallengeDialogLogic>> Ins{
        "progression::UIDailyChallengeDialogLogic::Ins"};
    static constexpr int MaxCells = 42;

    engine::Handle<engine::Button> startGame, nextMonth, beforeMonth, closeButton;
    engine::Handle<engine::SceneObject> ADIcon, timeRoot, dayContent, guideIcon, coinTarget;
    engine::Handle<engine::Text> timeTxt, TitleText, _progressTex;
    engine::Handle<engine::Image> progress, rewardProgress;
    std::vector<engine::Handle<engine::SceneObject>> boxs, boxTxts;

    std::function<void(bool)> action;
    int openBoxIndex = -1;
    bool running = false;
    int netErrorCount = 0;
    float time = 0;
    engine::LocalDate curDateTime{};
    engine::LocalDate curPickDateTime{};
    std::vector<engine::Handle<DatePickerDayItem>> allDayItem;
    engine::Handle<engine::SceneObject> BoxIconFlyTemp;

    /// The fill of the progress bar at `count` completions this month.
    static float FillAmount(int count);

    void InitCalendar();
    void ShowDayItem(const engine::LocalDate& date);
    void PickDay();
    void SetAdShow();
    void InitProgressState();
    void GoCoinGame();
    void GoGame(bool isAD);
    void NextMonth();
    void BeforeMonth();
    void OnClose();
    void SelectDayItem(DatePickerDayItem& item);
    void OnDayChange();
    void OnMonthChange();
    /// The reward window is done with the flying box copy.
    void DestroyBoxIconFly();
    Answer PayingNothingAnswer() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateDayItem();
    void OpenBox(float delay);
    void OnBoxClosed();
    void SetButtonsTappable(bool tappable);
    std::vector<engine::Handle<DatePickerDayItem>> m_pool;
    EventCallback<> m_dayChange, m_monthChange;
    bool m_closed = false;
    bool m_boxOpening = false;
};

} // namespace game::progression
