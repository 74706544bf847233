#include "progression/tasks/UITaskDialogLogic.h"

#include "engine/core/Time.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/EnumTaskType.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "localisation/generated/Locale.h"
#include "progression/tasks/TaskBanner.h"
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

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->text = value;
    }
}

void SetSprite(const engine::Handle<engine::Image>& image, const std::vector<std::string>& sprites, int index) {
    if (engine::Image* i = image.Get(); i != nullptr && index >= 0 && index < static_cast<int>(sprites.size())) {
        i->sprite = sprites[static_cast<std::size_t>(index)];
    }
}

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
    taskIndexs = TaskBanner::MakeSlots(TaskIndex.Get(), TaskGroup.Get());
    InitTask();
}

bool UITaskDialogLogic::InitTask() {
    const TaskUserData& record = TaskSystemManager::taskUserData;
    const auto rewards = TaskSystemManager::GetCurrentRewardData();
    const TaskData* task = TaskSystemManager::GetCurrentTaskData();
    if (!rewards || rewards->empty() || task == nullptr || TaskSystemManager::GetCurrentSysstemData() == nullptr) {
        return false;
    }
    const RewardData& first = rewards->front();
    SetSprite(ImgRewardIcon, RewardIcons, first.categoryConvert);
    SetText(TxtRewardCount, "x" + std::to_string(first.number));
    SetSprite(ImgTaskIcon, TaskIcons, task->category - 1);
    if (engine::Text* badge = TxtTaskCount.Get()) {
        const bool goLevel = task->category == static_cast<int>(EnumTaskType::GoLevel);
        badge->gameObject()->SetActive(goLevel);
        if (goLevel) {
            badge->text = std::to_string(task->number);
        }
    }
    SetText(TxtTaskName, TaskSystemManager::GetTaskTitle(task->category, task->number));
    SetText(TxtProgress, std::to_string(record.count) + "/" + std::to_string(task->number));
    if (engine::Image* bar = ImgProgress.Get()) {
        bar->fillAmount = task->number > 0 ? static_cast<float>(record.count) / static_cast<float>(task->number) : 1.0f;
    }
    TaskBanner::FillSlots(taskIndexs, slicedFilledImage.Get(), record.indexTask);
    SetText(txtTaskIndex,
            Languages::Generated::Locale::TaskBigbox(
                "<color=#FBAB02>" + std::to_string(TaskSystemManager::DayTaskCount - record.indexTask) + "</color>"));
    return true;
}

void UITaskDialogLogic::Update() {
    time -= engine::Time::unscaledDeltaTime();
    if (time > 0) {
        return;
    }
    time = 0.1f;
    if (TaskSystemManager::TodayDayNumber() == TaskSystemManager::taskUserData.currentDay) {
        SetText(TxtTime, TaskSystemManager::CountdownToMidnight());
    }
}

void UITaskDialogLogic::OnCloseBtn() {
    if (std::exchange(m_done, true)) {
        return;
    }
    Haptic();
    if (ins.Get() == this) {
        ins.Reset();
    }
    if (action) {
        action(true);
    }
    CloseWindow();
}

void UITaskDialogLogic::OnStartBtn() {
    if (std::exchange(m_done, true)) {
        return;
    }
    Haptic();
    if (ins.Get() == this) {
        ins.Reset();
    }
    if (action) {
        action(false);
    }
    // Before the map has offered a level there is nothing to start: the window only closes.
    if (const auto& level = ui::LevelDialogGuideAction::levelInfo) {
        ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_ConfirmDialog,
                                                   std::make_shared<ui::UIConfirmDialogData>(*level));
    }
    CloseWindow();
}

void UITaskDialogLogic::OnDestroy() {
    if (ins.Get() == this) {
        ins.Reset();
    }
}

LogicBase::Answer UITaskDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeBtn.Get()); }

void UITaskDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UITaskDialogLogic>(
        "UITaskDialogLogic", [](UITaskDialogLogic& l, engine::LayoutFields& f) {
            using namespace ui::LayoutNodes;
            l.closeBtn = Component<engine::Button>(f, "closeBtn");
            l.startBtn = Component<engine::Button>(f, "startBtn");
            l.RewardIcons = f.Strings("RewardIcons");
            l.TaskIcons = f.Strings("TaskIcons");
            l.ImgRewardIcon = Component<engine::Image>(f, "ImgRewardIcon");
            l.ImgProgress = Component<engine::Image>(f, "ImgProgress");
            l.ImgTaskIcon = Component<engine::Image>(f, "ImgTaskIcon");
            l.slicedFilledImage = Component<engine::Image>(f, "slicedFilledImage");
            l.TxtRewardCount = Component<engine::Text>(f, "TxtRewardCount");
            l.TxtTaskName = Component<engine::Text>(f, "TxtTaskName");
            l.TxtProgress = Component<engine::Text>(f, "TxtProgress");
            l.TxtTaskCount = Component<engine::Text>(f, "TxtTaskCount");
            l.TxtTime = Component<engine::Text>(f, "TxtTime");
            l.txtTaskIndex = Component<engine::Text>(f, "txtTaskIndex");
            l.TaskIndex = Node(f, "TaskIndex");
            l.TaskGroup = Node(f, "TaskGroup");
        });
}

} // namespace game::progression
