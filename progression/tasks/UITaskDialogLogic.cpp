/*
 * Fills a daily-task window from the shared task record and closes it through one of two buttons.
 * OnLoad wires the buttons, publishes the window in ins and fills the card; Update then refreshes
 * only the countdown. Both buttons go through Finish, so the opener is answered at most once. The
 * callback has to be stored before a button can be pressed, because Finish calls it directly.
 */
#include "progression/tasks/UITaskDialogLogic.h"

#include "engine/core/Time.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "localisation/generated/Locale.h"
#include "progression/tasks/TaskSystemManager.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/UIConfirmDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <utility>

namespace game::progression {

namespace {

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

} // namespace

void UITaskDialogLogic::OnLoad(LogicData& data) {
    action = data.actionBool;
    if (engine::Button* button = closeBtn.Get()) {
        button->onClick.AddListener([this] { OnCloseBtn(); });
    }
    if (engine::Button* button = startBtn.Get()) {
        button->onClick.AddListener([this] { OnStartBtn(); });
    }
    ins = this;
    MakeCardSlots();
    InitTask();
}

bool UITaskDialogLogic::InitTask() {
    const TaskUserData& record = TaskSystemManager::taskUserData;
    const auto rewards = TaskSystemManager::GetCurrentRewardData();
    const TaskData* task = TaskSystemManager::GetCurrentTaskData();
    // The emptiness test guards front() below, and the pointer test guards the dereference of
    // task. All checks come before the first write, so a failed lookup leaves no half-filled card.
    if (!rewards || rewards->empty() || task == nullptr || TaskSystemManager::GetCurrentSysstemData() == nullptr) {
        return false;
    }
    FillCard(record, *task, rewards->front());
    // With indexTask at 2, the text shows 7 - 2 = 5 tasks left.
    SetText(txtTaskIndex,
            Languages::Generated::Locale::TaskBigbox(
                "<color=#FBAB02>" + std::to_string(TaskSystemManager::DayTaskCount - record.indexTask) + "</color>"));
    return true;
}

void UITaskDialogLogic::Update() {
    // The timer starts at 0, so the first Update writes the countdown at once and later ones about
    // every 0.1 s. Unscaled time keeps it running when the game's time scale is changed.
    time -= engine::Time::unscaledDeltaTime();
    if (time > 0) {
        return;
    }
    time = 0.1f;
    // Once the local day has moved past the record's day, the text is left alone; otherwise it
    // would start counting down a day that this record does not describe.
    if (TaskSystemManager::TodayDayNumber() == TaskSystemManager::taskUserData.currentDay) {
        SetText(TxtTime, TaskSystemManager::CountdownToMidnight());
    }
}

bool UITaskDialogLogic::Finish(bool closed) {
    // The flag is set before the callback runs, so a second press, or one raised from inside the
    // callback, gets false and does nothing.
    if (std::exchange(m_done, true)) {
        return false;
    }
    Haptic();
    // Only the window that ins still points to may clear it; a newer one that has taken its place
    // stays published.
    if (ins->Get() == this) {
        ins->Reset();
    }
    if (action) {
        action(closed);
    }
    return true;
}

void UITaskDialogLogic::OnCloseBtn() {
    if (Finish(true)) {
        CloseWindow();
    }
}

void UITaskDialogLogic::OnStartBtn() {
    if (!Finish(false)) {
        return;
    }
    // Before the map has offered a level there is nothing to start: the window only closes.
    if (const auto& level = ui::LevelDialogGuideAction::levelInfo) {
        ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_ConfirmDialog,
                                                   std::make_shared<ui::UIConfirmDialogData>(*level));
    }
    CloseWindow();
}

// Covers a window destroyed without a button press. After Finish, ins no longer points here and
// nothing happens.
void UITaskDialogLogic::OnDestroy() {
    if (ins->Get() == this) {
        ins->Reset();
    }
}

LogicBase::Answer UITaskDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeBtn.Get()); }

void UITaskDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UITaskDialogLogic>(
        "UITaskDialogLogic", [](UITaskDialogLogic& l, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"closeBtn", &UITaskDialogLogic::closeBtn},
                                            {"startBtn", &UITaskDialogLogic::startBtn},
                                        });
            l.ReadCard(f);
            game::ui::LayoutNodes::Bind(l, f, {{"txtTaskIndex", &UITaskDialogLogic::txtTaskIndex}});
        });
}

} // namespace game::progression
