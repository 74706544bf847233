/*
 * Draws the daily task on the level map in one of three looks (locked, current task, finished with
 * a countdown) and runs its slide, flight and change animations. What it shows comes from the
 * shared record in TaskSystemManager, which InitTask reads afresh on enable, on Task_Init and when
 * Update sees another day. Attach hands over the root's slide clip, and without it the slides do
 * nothing. The animation methods report through callbacks, which run at once or after an empty
 * wait if the template or clip is absent.
 */
#include "progression/tasks/TaskBanner.h"

#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/io/Addressables.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "progression/tasks/TaskGuideActions.h"
#include "progression/tasks/TaskSystemManager.h"
#include "progression/tasks/UITaskDialogLogic.h"
#include "ui/map/RoadList.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

namespace game::progression {

namespace {

using ui::SetShown;

/// Ends the banner's slide clip: marks the banner as open.
class TaskBannerAniEndReceiver final : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    // The receiver sits on the root beside the clip, while the banner is a child that may be
    // destroyed first. Through the handle a late event then finds nothing to call.
    engine::Handle<TaskBanner> banner;
    bool OnAnimationEvent(std::string_view functionName) override {
        if (functionName != "TaskBannerAniEnd") {
            return false;
        }
        if (TaskBanner* alive = banner.Get()) {
            alive->TaskBannerAniEnd();
        }
        return true;
    }
};

} // namespace

// The change clip's event.

void TaskChangeAniEvent::OnEvent() {
    // The action is taken out before it runs. It may therefore arm the next change from inside
    // itself without being overwritten, and a repeated event finds nothing to run.
    auto run = std::exchange(action, nullptr);
    if (run) {
        run();
    }
}

bool TaskChangeAniEvent::OnAnimationEvent(std::string_view functionName) {
    if (functionName != "OnEvent") {
        return false;
    }
    OnEvent();
    return true;
}

// The banner.

TaskBanner* TaskBanner::Attach(engine::SceneObject* root) {
    // Null comes back for a missing root, for the experiment being off, for a template without a
    // banner and for a failed load, so the result has to be checked.
    if (root == nullptr || !ExperimentModule::isDailyTask) {
        return nullptr;
    }
    for (const auto& child : root->children()) {
        if (auto* existing = child->GetComponent<TaskBanner>()) {
            // An inactive banner is returned without a refresh, because OnEnable rebuilds it once
            // it is shown again.
            if (existing->gameObject()->activeInHierarchy()) {
                existing->InitTask(-1);
            }
            return existing;
        }
    }
    try {
        engine::SceneObject* object = engine::Addressables::Instantiate(TemplateKey, root).object;
        auto* banner = object->GetComponent<TaskBanner>();
        if (banner == nullptr) {
            engine::Console::LogError("[TaskBanner] the template has no banner");
            return nullptr;
        }
        // The slide clip belongs to the root, not to the template, so the layout cannot bind it.
        // It is set before the object is activated below.
        banner->bannerAnimation = root->GetComponent<engine::Animation>();
        if (engine::Animation* animation = banner->bannerAnimation.Get()) {
            if (engine::AnimationState* state = (*animation)[BannerClip]) {
                // Placed at the clip's full length, so the event marks the end of the slide.
                animation->AddEvent(BannerClip, {state->length(), "TaskBannerAniEnd"});
            }
            if (root->GetComponent<TaskBannerAniEndReceiver>() == nullptr) {
                root->AddComponent<TaskBannerAniEndReceiver>()->banner = banner;
            }
        }
        object->SetActive(true);
        return banner;
    } catch (const std::exception& e) {
        Quenmark::Log::E(std::string("TaskBanner : ") + e.what());
        return nullptr;
    }
}

void TaskBanner::Awake() {
    Ins = this;
    // m_built keeps a second pass from cloning the slots again and from adding a second click
    // listener, which would open the dialog twice per tap.
    if (!ExperimentModule::isDailyTask || m_built) {
        return;
    }
    m_built = true;
    MakeCardSlots();
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { OpenTaskDialog(); });
    }
    if (engine::SceneObject* normal = TaskNormal.Get()) {
        if (auto* clip = normal->GetComponent<engine::Animation>()) {
            if (engine::AnimationState* state = (*clip)[ChangeClip]) {
                // This event at the end of the clip is what runs the action armed by
                // PlayTaskChange.
                clip->AddEvent(ChangeClip, {state->length(), "OnEvent"});
            }
        }
    }
}

void TaskBanner::OnEnable() {
    if (!ExperimentModule::isDailyTask) {
        return;
    }
    // Dropping the old connection first leaves one handler however often the banner is enabled.
    // Task_Init goes unheard while the banner is disabled, so the rebuild below catches up.
    m_taskInit.Disconnect();
    m_taskInit = EventBus::Instance().Register<>(Events::Task_Init, EventCallback<>::From([this] { InitTask(-1); }));
    InitTask(-1);
}

void TaskBanner::OnDisable() { m_taskInit.Disconnect(); }

void TaskBanner::OnDestroy() {
    m_taskInit.Disconnect();
    // Ins may already name a newer banner, which has to stay registered when an older one goes.
    if (Ins->Get() == this) {
        Ins->Reset();
    }
}

// Hides all three looks, then shows the one the record calls for. Below the unlock level it
// returns before touching the record. Otherwise it first unlocks the record, then moves it to the
// given day, and only then draws, so the order of these steps matters.
void TaskBanner::InitTask(std::int32_t currentDay) {
    SetShown(TaskNormal, false);
    SetShown(TaskLock, false);
    SetShown(TaskComplete, false);
    const RoleComponent* role = GameManager::Role();
    if (role == nullptr || role->TopestLevel() < TaskSystemManager::UnlockTopLevel) {
        SetShown(TaskLock, true);
        return;
    }
    if (currentDay == -1) {
        currentDay = TaskSystemManager::TodayDayNumber();
    }
    TaskUserData& record = TaskSystemManager::taskUserData;
    if (!record.isUnLock) {
        // Raised on the first unlock only. It makes the end of this method hide the banner until
        // UnLock brings it back.
        TaskUnLockAction::isUnLock = true;
        TaskSystemManager::UnlockRecord(currentDay);
    }
    if (currentDay != record.currentDay) {
        // The day is stored before the refresh starts, so the next Update finds it equal and does
        // not start another one. The refresh is not awaited: the drawing below uses the record as
        // it stands at that moment.
        record.currentDay = currentDay;
        engine::Forget(TaskSystemManager::RefreshDayTask());
        TaskSystemManager::SendDailyTask_PV();
    }
    time = 0.1f;
    if (record.isTaskFinish) {
        SetShown(TaskComplete, true);
        SetText(TxtTime, TaskSystemManager::CountdownToMidnight());
    } else {
        const SystemData* entry = TaskSystemManager::GetCurrentSysstemData();
        const TaskData* task = TaskSystemManager::GetCurrentTaskData();
        const auto rewards = TaskSystemManager::GetCurrentRewardData();
        if (entry == nullptr || task == nullptr || !rewards || rewards->empty()) {
            // A record the schedule cannot answer (a restored day past it, an incomplete asset):
            // the lock look instead of a broken panel.
            if (entry != nullptr && task == nullptr) {
                engine::Console::LogError("[TaskBanner] the schedule names no task \"" + entry->task_id + "\"");
            }
            SetShown(TaskLock, true);
        } else {
            SetShown(TaskNormal, true);
            Quenmark::Log::I(fmt::format("系统任务类型：{0}  系统任务ID:{1}  任务id：{2}   奖励id：{3}",
                                         SystemDataTypeName(record.taskType), entry->id, entry->task_id,
                                         entry->reward_id));
            // FlyBoxIcon and FlyRewardIcon hide the box and the icon when their copies take off.
            // Showing both here brings them back for the next task.
            SetShown(box, true);
            if (engine::Image* icon = ImgRewardIcon.Get()) {
                icon->gameObject()->SetActive(true);
            }
            // The card has room for one reward, so the first of the list is shown; the check above
            // has ruled out an empty list.
            FillCard(record, *task, rewards->front());
        }
    }
    if (TaskUnLockAction::isUnLock) {
        gameObject()->SetActive(false);
    }
}

void TaskBanner::Update() {
    if (!ExperimentModule::isDailyTask) {
        return;
    }
    // Unscaled time keeps the countdown and the day check running while the game's time scale is
    // 0. The work below is done about ten times a second, not every frame.
    time -= engine::Time::unscaledDeltaTime();
    if (time > 0) {
        return;
    }
    time = 0.1f;
    const std::int32_t today = TaskSystemManager::TodayDayNumber();
    if (today != TaskSystemManager::taskUserData.currentDay) {
        // Past midnight the banner goes first, since its InitTask moves the record to the new day.
        // An open dialog is rebuilt after that.
        InitTask(today);
        if (UITaskDialogLogic* dialog = UITaskDialogLogic::ins->Get()) {
            dialog->InitTask();
        }
    } else if (TaskSystemManager::taskUserData.isTaskFinish) {
        SetText(TxtTime, TaskSystemManager::CountdownToMidnight());
    }
}

// Gives 0 without a root animation or clip, so a wait derived from it ends at once.
float TaskBanner::ClipLength() {
    engine::Animation* animation = bannerAnimation.Get();
    engine::AnimationState* state = animation != nullptr ? (*animation)[BannerClip] : nullptr;
    return state != nullptr ? state->length() : 0;
}

// Starts the slide at either end of the clip. A negative speed needs fromEnd, because playing
// backwards from time 0 has nothing left to play. At speed -2 a clip of 0.6 s is through in 0.3 s.
void TaskBanner::PlayBanner(float speed, bool fromEnd) {
    engine::Animation* animation = bannerAnimation.Get();
    engine::AnimationState* state = animation != nullptr ? (*animation)[BannerClip] : nullptr;
    if (state == nullptr) {
        return;
    }
    state->speed = speed;
    state->time = fromEnd ? state->length() : 0;
    animation->PlayFromState(BannerClip);
}

void TaskBanner::OpenTaskDialog() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    // While a level-list guide is running, a tap gives the haptic tick and nothing more.
    if (GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST)) {
        return;
    }
    if (engine::SceneObject* normal = TaskNormal.Get(); normal != nullptr && normal->activeSelf()) {
        PlayBanner(-2, true);
        // The lock covers the 0.15 s in which the banner slides out, so no other window can be
        // opened meanwhile. The callback releases it before anything else and without needing the
        // banner to be alive.
        ui::WindowUIManager::Instance().Lock();
        const engine::Handle<TaskBanner> self(this);
        engine::Tweens::CreateSequence().AppendInterval(0.15f).AppendCallback([self] {
            ui::WindowUIManager::Instance().UnLock();
            auto data = std::make_shared<LogicData>();
            // Passed along with the dialog to slide the banner back in. The bool is ignored, and
            // the handle covers a banner destroyed while the dialog is open.
            data->actionBool = [self](bool) {
                if (TaskBanner* alive = self.Get()) {
                    alive->PlayBanner(2, false);
                }
            };
            ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_TaskDialog, data);
        });
        return;
    }
    // Reached in the lock look and on a finished day: there is no task to open, so the banner
    // shakes sideways and plays the refusal sound.
    engine::Tweens::ShakePosition(gameObject(), 0.2f, {28, 0, 0}, 10, 16, true).SetLoops(2, engine::LoopType::Yoyo);
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->OnButtonClickedUnable();
    }
}

// TaskUnLockAction::isUnLock has to be false by now. Activating the object runs OnEnable and with
// it InitTask, which would hide the banner again while the flag is set.
void TaskBanner::UnLock() {
    gameObject()->SetActive(true);
    PlayBanner(2, false);
}

void TaskBanner::LoadProgress(float start, float end, float total, std::function<void()> done) {
    // The time is the share of the bar to be covered, so a full bar takes one second: going from 2
    // to 5 of 10 takes 0.3 s. If end is not above start, or total is 0 or less, the end value is
    // set at once and done runs right away.
    const float duration = total > 0 ? (end - start) / total : 0;
    float value = start;
    auto apply = [self = engine::Handle<TaskBanner>(this), total](float v) {
        if (TaskBanner* alive = self.Get()) {
            // The cast drops the fraction, so at 2.7 of 10 the text still reads 2/10 while the bar
            // already stands at 0.27.
            SetText(alive->TxtProgress,
                    std::to_string(static_cast<int>(v)) + "/" + std::to_string(static_cast<int>(total)));
            SetFill(alive->ImgProgress, total > 0 ? v / total : 1.0f);
        }
    };
    if (duration <= 0) {
        apply(end);
        if (done) {
            done();
        }
        return;
    }
    // Getter and setter run long after this method has returned, so they share the value on the
    // heap.
    auto current = std::make_shared<float>(value);
    engine::Tweens::To([current] { return *current; },
                       [current, apply](float v) {
                           *current = v;
                           apply(v);
                       },
                       end, duration)
        .SetEase(engine::Ease::Linear)
        .SetTarget(gameObject())
        .OnComplete(std::move(done));
}

// Sends a copy of the reward icon along a one-second curve while it grows to 1.8. The copy stays
// in place after done, until DestroyRewardIconFly removes it. That has to happen before another
// flight, since only the latest copy is remembered.
void TaskBanner::FlyRewardIcon(std::function<void()> done) {
    engine::SceneObject* templ = RewardIconFly.Get();
    if (templ == nullptr) {
        if (done) {
            done();
        }
        return;
    }
    engine::SceneObject* copy = CopyTree(*templ, TaskBannerFly.Get() != nullptr ? TaskBannerFly.Get() : gameObject());
    RewardIconFlyTemp = copy;
    copy->SetActive(true);
    if (engine::Image* icon = ImgRewardIcon.Get()) {
        icon->gameObject()->SetActive(false);
        // FillCard fills the card's own icon and count but not the flight template, so the current
        // picture and number are carried over to the copy.
        if (engine::SceneObject* picture = copy->FindChild("TxtRewardIcon")) {
            if (auto* image = picture->GetComponent<engine::Image>()) {
                image->sprite = icon->sprite;
            }
        }
    }
    if (engine::SceneObject* label = copy->FindChild("TxtRewardCount")) {
        if (auto* text = label->GetComponent<engine::Text>(); text != nullptr && TxtRewardCount) {
            text->text = TxtRewardCount->text;
        }
    }
    // Read before the tween moves the copy: from a start height of 100 the middle point lies at
    // 1300, while the other two points are fixed.
    const float y0 = copy->localPosition.y;
    Animators::DoLocalCubicBezier(copy, {{0, 0, 0}, {0, y0 + 1200, 0}, {0, -500, 0}}, 1.0f)
        .SetEase(engine::Ease::InOutCubic)
        .OnComplete(std::move(done));
    engine::Tweens::ScaleTo(copy, engine::Vector3{1.8f, 1.8f, 1}, 1.0f).SetEase(engine::Ease::InCubic);
}

void TaskBanner::DestroyRewardIconFly() {
    if (engine::SceneObject* copy = RewardIconFlyTemp.Get()) {
        engine::Object::Destroy(copy);
    }
    RewardIconFlyTemp.Reset();
}

void TaskBanner::FlyBoxIcon(std::function<void()> done) {
    engine::SceneObject* templ = box.Get();
    if (templ == nullptr) {
        if (done) {
            done();
        }
        return;
    }
    // Taken after the template check, so the early exit above leaves no lock behind. It is
    // released when the flight ends, before done runs, which lets done open a window.
    ui::WindowUIManager::Instance().Lock();
    engine::SceneObject* copy = CopyTree(*templ, TaskBannerFly.Get() != nullptr ? TaskBannerFly.Get() : gameObject());
    BoxIconFlyTemp = copy;
    copy->SetActive(true);
    // CopyTree carries over the local position, which means another place under another parent.
    // The world position puts the copy exactly over the box, and it has to be set before y0 is
    // read.
    copy->SetPosition(templ->position());
    templ->SetActive(false);
    const float y0 = copy->localPosition.y;
    Animators::DoLocalCubicBezier(copy, {{15, -250, 0}, {15, y0 + 1200, 0}, {15, -750, 0}}, 1.0f)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([done = std::move(done)] {
            ui::WindowUIManager::Instance().UnLock();
            if (done) {
                done();
            }
        });
    engine::Tweens::ScaleTo(copy, engine::Vector3{0.7f, 0.7f, 1}, 1.0f).SetEase(engine::Ease::InCubic);
}

void TaskBanner::DestroyBoxIconFly() {
    if (engine::SceneObject* copy = BoxIconFlyTemp.Get()) {
        engine::Object::Destroy(copy);
        BoxIconFlyTemp.Reset();
    }
}

// Plays the change clip forwards and runs the action at its end, while the new task fades in
// backwards. The window lock taken here is still held when the action runs, as neither this method
// nor the armed event releases it.
void TaskBanner::PlayTaskChange(std::function<void()> action) {
    ui::WindowUIManager::Instance().Lock();
    engine::SceneObject* normal = TaskNormal.Get();
    auto* clip = normal != nullptr ? normal->GetComponent<engine::Animation>() : nullptr;
    auto* event = normal != nullptr ? normal->GetComponent<TaskChangeAniEvent>() : nullptr;
    if (event != nullptr) {
        const engine::Handle<engine::Animation> fade(clip);
        // Armed before the clip starts, so the event cannot come too early. The action is copied,
        // not moved, because the fallback below may still need it.
        event->action = [action, fade] {
            // The clip fades the old task out; the new one fades back in the same way, or the
            // banner would stay a frame without a text. First, so that a change the action starts
            // in turn plays its own clip.
            if (engine::Animation* back = fade.Get()) {
                if (engine::AnimationState* state = (*back)[ChangeClip]) {
                    state->speed = -1;
                    state->time = state->length();
                    back->PlayFromState(ChangeClip);
                }
            }
            if (action) {
                action();
            }
        };
    }
    // Forwards, whatever the last change's fade back in left.
    if (engine::AnimationState* state = clip != nullptr ? (*clip)[ChangeClip] : nullptr) {
        state->speed = 1;
    }
    if (event == nullptr || clip == nullptr || !clip->Play(ChangeClip)) {
        // Without the clip (or its event) nothing would call back: the change happens at once.
        if (event != nullptr) {
            // Disarmed first, or a later event of the clip would run the same action a second
            // time.
            event->action = nullptr;
        }
        if (action) {
            action();
        }
    }
}

void TaskBanner::ChangedFinishState(std::function<void()> action) {
    // At double speed the slide out takes half the clip's length, which is the wait below. With a
    // clip of 0.8 s the action runs after 0.4 s, when the banner is out of view, and the slide in
    // follows. The action runs even if the banner is gone by then.
    PlayBanner(-2, true);
    const engine::Handle<TaskBanner> self(this);
    engine::Tweens::CreateSequence()
        .AppendInterval(ClipLength() / 2)
        .AppendCallback([self, action = std::move(action)] {
            if (action) {
                action();
            }
            if (TaskBanner* alive = self.Get()) {
                alive->PlayBanner(2, false);
            }
        });
}

// The flag belongs to ui::TaskBanner, a different type from the class this method is in.
void TaskBanner::TaskBannerAniEnd() { ui::TaskBanner::isTaskBannerOpen = true; }

void TaskBanner::RegisterLayoutKinds() {
    engine::ComponentRegistry::Register<TaskChangeAniEvent>("TaskChangeAniEvent",
                                                            [](TaskChangeAniEvent&, engine::LayoutFields&) {});
    engine::ComponentRegistry::Register<TaskBanner>("TaskBanner", [](TaskBanner& b, engine::LayoutFields& f) {
        // The parts shared with other cards are read by TaskCard; only the banner's own objects
        // are bound here.
        b.ReadCard(f);
        game::ui::LayoutNodes::Bind(b, f,
                                    {
                                        {"TaskNormal", &TaskBanner::TaskNormal},
                                        {"TaskLock", &TaskBanner::TaskLock},
                                        {"TaskComplete", &TaskBanner::TaskComplete},
                                        {"box", &TaskBanner::box},
                                        {"TaskBannerFly", &TaskBanner::TaskBannerFly},
                                        {"RewardIconFly", &TaskBanner::RewardIconFly},
                                    });
    });
}

} // namespace game::progression
