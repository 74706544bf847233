/*
 * Shows the season's tasks as a scrolling list under a header for the current task, and lets the
 * player collect finished tasks one by one or all at once. OnLoad first moves to a new season if
 * needed, then fills the header and gives the list its callbacks and its data. The list asks each
 * TaskItem to draw itself from its ISeasonTask. Either way of collecting goes through
 * SeasonManager, posts copies of the rewards on the event bus and saves. Button and list callbacks
 * hold handles because they can outlive the window, while the per-frame callback holds a plain
 * pointer and has to be removed.
 */
#include "progression/season/UISeasonPanelLogic.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/play/PlayServices.h"
#include "localisation/generated/Locale.h"
#include "progression/season/SeasonManager.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/GameTime.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/PaySuccessData.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace game::progression {

namespace {

using Languages::Generated::Locale;

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}

void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// Answers nullptr for a missing object or an index past the last child. SetShown accepts that, so
// a template with fewer children simply shows less.
engine::SceneObject* ChildAt(engine::SceneObject* object, std::size_t index) {
    if (object == nullptr || object->children().size() <= index) {
        return nullptr;
    }
    return object->children()[index].get();
}

void ClickSound() {
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->OnButtonClicked();
    }
}

/// 24 - the current hour of the UTC day.
int HoursLeftToday() {
    const std::int64_t ms = ui::UI::GameTime::GetTimestamps();
    // In C++ the remainder of a negative number is negative, so 24 is added and the remainder
    // taken again: -5 becomes 19, which leaves 5 hours.
    const std::int64_t hour = ((ms / 3'600'000) % 24 + 24) % 24;
    return 24 - static_cast<int>(hour);
}

// Moves the chain from the caller's sole ownership to a shared, read-only pointer, so a listener
// can keep it after this call returns.
void PostRewards(std::unique_ptr<RewardList> chain) {
    EventBus::Instance().PostEvent<std::shared_ptr<const RewardList>>(
        Events::ID_SHOW_RESULT, std::shared_ptr<const RewardList>(std::move(chain)));
}

} // namespace

// ---- TaskItem ------------------------------------------------------------------------------------

void TaskItem::Awake() {
    // The click is bound once per row and not in SetRewards, which runs again whenever the row is
    // given a task. The handler reads _task at the moment of the tap.
    if (engine::Button* tap = button.Get()) {
        engine::Handle<TaskItem> self(this);
        tap->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->ClickActionButton();
            }
        });
    }
}

void TaskItem::SetRewards(SeasonListView& listView, ISeasonTask* task, std::function<void()> action) {
    btnAction = std::move(action);
    // The task is borrowed from SeasonManager, so the pointer is valid only while the manager
    // keeps that task.
    _task = task;
    // Without a task the row keeps its last look, and a tap gives the haptic and nothing else.
    if (task == nullptr) {
        return;
    }
    SeasonManager& season = SeasonManager::Instance();
    const int index = task->GetIndex();
    // The row may still show the links of another task, so both are switched back on and the
    // markers under downLick are hidden before the cases below.
    SetShown(upLick.Get(), true);
    SetShown(downLick.Get(), true);
    SetShown(ChildAt(downLick.Get(), 0), false);
    SetShown(ChildAt(downLick.Get(), 1), false);
    if (index == 0) {
        SetShown(upLick.Get(), false);
    }
    // Counts a finished task as done whether or not its reward has been collected.
    const bool done = task->GetStatus() != TaskStatus::NotCompleted;
    if (index + 1 == listView.ItemCount()) {
        SetShown(downLick.Get(), false);
    } else if (done && index + 1 < static_cast<int>(season.Tasks().size())) {
        const bool nextOpen = season.Task(index + 1).GetStatus() == TaskStatus::NotCompleted;
        // Child 0 stands for a finished next task and child 1 for one still open. With tasks 0 and
        // 1 finished and task 2 open, row 0 shows child 0, row 1 shows child 1 and row 2 shows
        // neither.
        SetShown(ChildAt(downLick.Get(), nextOpen ? 1 : 0), true);
    }
    SetShown(ChildAt(upLick.Get(), 0), done);
    SetText(indexTex, std::to_string(index + 1));

    std::vector<Rewards::TaskRewards> rewards;
    // The chain is flattened into a vector because the layout depends on the number of rewards and
    // the slots are filled by index.
    for (const RewardList* node = task->GetRewards(); node != nullptr; node = node->Next.get()) {
        rewards.push_back(node->Value);
    }
    // Exactly one reward uses the single view. Several share the three slots, where a fourth would
    // not be drawn, and a task with none hides every slot that has an image.
    if (rewards.size() == 1) {
        SetShown(oneGo.Get(), true);
        SetShown(moveGo.Get(), false);
        if (oneImg) {
            oneImg->sprite = listView.GetPropSprite(rewards[0].type, rewards[0].count);
        }
        SetText(oneCount, fmt::format("X{0}", rewards[0].count));
    } else {
        SetShown(oneGo.Get(), false);
        SetShown(moveGo.Get(), true);
        for (std::size_t slot = 0; slot < 3; ++slot) {
            engine::Image* image = slot < propImage.size() ? propImage[slot].Get() : nullptr;
            // The image's parent is what gets shown or hidden, so the whole slot goes and not just
            // the picture.
            engine::SceneObject* holder = image != nullptr ? image->gameObject()->parent() : nullptr;
            if (slot < rewards.size()) {
                SetShown(holder, true);
                if (image != nullptr) {
                    image->sprite = listView.GetPropSprite(rewards[slot].type, rewards[slot].count);
                }
                if (slot < propCountTex.size()) {
                    SetText(propCountTex[slot], fmt::format("X{0}", rewards[slot].count));
                }
            } else {
                SetShown(holder, false);
            }
        }
        if (engine::SceneObject* faces = moveGo.Get()) {
            if (auto* layout = faces->GetComponent<engine::HorizontalLayoutGroup>()) {
                // Runs after the slots have been switched, so that the layout is worked out from
                // those now visible.
                layout->SetLayoutHorizontal();
            }
        }
    }
    SetTaskStatus(*task);
}

// Hides all three marks first and then shows the one for the status, so a reused row cannot show
// two at once. Only Got checks the icon.
void TaskItem::SetTaskStatus(ISeasonTask& task) {
    SetShown(ImgLock.Get(), false);
    SetShown(BtnGet.Get(), false);
    SetShown(ImgOk.Get(), false);
    switch (task.GetStatus()) {
    case TaskStatus::NotCompleted:
        if (taskIcon) {
            taskIcon->SetChecked(false);
        }
        SetShown(ImgLock.Get(), true);
        break;
    case TaskStatus::CompletedNotGet:
        if (taskIcon) {
            taskIcon->SetChecked(false);
        }
        SetShown(BtnGet.Get(), true);
        break;
    case TaskStatus::Got:
        if (taskIcon) {
            taskIcon->SetChecked(true);
        }
        SetShown(ImgOk.Get(), true);
        break;
    }
}

void TaskItem::ClickActionButton() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    if (_task == nullptr) {
        return;
    }
    ClickSound();
    // Tapping a locked or already collected task still gives the haptic and the click sound but
    // pays nothing. This check is also what keeps a second tap from collecting the same task
    // twice.
    if (_task->GetStatus() != TaskStatus::CompletedNotGet) {
        return;
    }
    SeasonManager& season = SeasonManager::Instance();
    season.Collect(*_task, false);
    // Drawn after Collect, so the row shows the status the task has now.
    SetTaskStatus(*_task);
    std::unique_ptr<RewardList> chain;
    // The event takes over the chain it is given, while the task keeps owning its rewards, so a
    // copy is posted.
    AppendCopies(chain, _task->GetRewards());
    PostRewards(std::move(chain));
    season.Save();
    if (btnAction) {
        // For rows in the panel this is UpdateBtnBg, which switches the collect-all button off
        // once nothing is left to collect.
        btnAction();
    }
}

// ---- SeasonListView ------------------------------------------------------------------------------

SeasonListView::List& SeasonListView::list() {
    // The list is built on first use, so whichever public method is called first creates it.
    // itemPrefab has to be set by then; later changes to it have no effect on this list.
    if (!_listView) {
        auto* scroll = gameObject()->GetComponent<engine::ScrollRect>();
        engine::SceneObject* measure = ui::ResourceLoad::Instance().Instantiate(itemPrefab, gameObject());
        // The factory captures its own copy of the name and so does not depend on this object.
        const std::string key = itemPrefab;
        const ui::VerticalLayoutSettings layout{60, 0, 0};
        _listView = std::make_unique<List>(
            scroll, measure, [key] { return ui::ResourceLoad::Instance().Instantiate(key); }, &layout);
    }
    return *_listView;
}

void SeasonListView::SetPreparedListener(std::function<void()> listener) {
    list().OnRecyclerViewPrepared = std::move(listener);
}

void SeasonListView::AddRenderCallback(std::function<void(TaskItem*, ISeasonTask*, bool)> callback) {
    // The callback receives nullptr when the item is not a TaskItem, so it has to check the row
    // before using it.
    list().RecyclerRenderCallback.AddListener(
        [callback = std::move(callback)](List::Item* item, ISeasonTask* const& task, bool isRefresh) {
            callback(dynamic_cast<TaskItem*>(item), task, isRefresh);
        });
}

// Replaces the rows instead of adding to them. The task pointers are not owned here and must stay
// valid as long as the list shows them.
void SeasonListView::SetData(const std::vector<ISeasonTask*>& tasks) {
    List& rows = list();
    rows.Clear();
    rows.AddRange(tasks);
}

float SeasonListView::ContentHeight() { return list().ContentHeight(); }
void SeasonListView::ScrollToPosition(float x, float y) { list().ScrollToPosition(engine::Vector2{x, y}); }
void SeasonListView::JumpTo(int index) { list().ScrollToItem(index); }
int SeasonListView::ItemCount() { return list().ItemCount(); }

// The position in rewardsSprites decides the picture, so the template's array must keep this
// order: gold, bomb, H_LASER, nectar, rocket. The count has no influence, and any other type
// throws.
const std::string& SeasonListView::GetPropSprite(Rewards::RewardType type, int /*count*/) const {
    switch (type) {
    case Rewards::RewardType::GOLD: return rewardsSprites[0];
    case Rewards::RewardType::BOMB: return rewardsSprites[1];
    case Rewards::RewardType::H_LASER: return rewardsSprites[2];
    case Rewards::RewardType::NECTAR: return rewardsSprites[3];
    case Rewards::RewardType::ROCKET: return rewardsSprites[4];
    }
    throw ArgumentOutOfRangeError("type");
}

void SeasonListView::Update() {
    // Tests the member instead of calling list(), so that a view nobody has filled does not build
    // its rows here.
    if (_listView) {
        _listView->Update();
    }
}

void SeasonListView::OnDestroy() { _listView.reset(); }

// ---- TaskSunShine --------------------------------------------------------------------------------

void TaskSunShine::Awake() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    const float width = rect != nullptr ? rect->sizeDelta.x : 0.0f;
    engine::SceneObject* parent = gameObject()->parent();
    auto* parentRect = parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    // The sweep runs from one own width left of zero to one own width past the parent's width: 200
    // wide in a parent of 1000 goes from -200 to 1200. A missing rect counts as 0.
    _left = -width;
    _right = width + (parentRect != nullptr ? parentRect->sizeDelta.x : 0.0f);
}

void TaskSunShine::Update() {
    if (!_enable) {
        return;
    }
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) {
        // The phase runs from 0 up to just under 1 and then starts over. At a quarter of Duration,
        // a sweep from -200 to 1200 stands at 150. It comes from the game clock, so after a pause
        // in _enable it jumps to where the clock is.
        const float phase = std::fmod(engine::Time::time(), Duration) / Duration;
        rect->anchoredPosition = {_left + phase * (_right - _left), 0};
    }
}

// ---- UISeasonPanelLogic --------------------------------------------------------------------------

void UISeasonPanelLogic::OnLoad(LogicData& data) {
    action = data.action;
    GuideManager::Instance().AddOverLayer(GuideTrigger::LEVEL_LIST);
    Quenmark::Log::I_WithVersion("Season Banner", "Add Guide OverLayer");
    AdRulesDoor::DisableBanner();
    Analytics::Get().OnSeasonPv();
    if (GameManager* manager = GameManager::Instance()) {
        // This callback captures the window directly, so it has to be removed from UpdateEvent
        // before the window is destroyed; m_subscribed remembers that there is something to
        // remove.
        m_update = EventCallback<>::From([this] { UpdateLeastDays(); });
        manager->UpdateEvent.Add(m_update);
        m_subscribed = true;
    }
    if (bubbleImage) {
        bubbleImage->SetChecked(true);
    }
    engine::Handle<UISeasonPanelLogic> self(this);
    if (closeButton) {
        closeButton->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->Back();
            }
        });
    }
    if (getAllButton) {
        getAllButton->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->GetAllTasks();
            }
        });
    }

    SeasonManager& season = SeasonManager::Instance();
    const int current = SeasonManager::GetSeasonIndex();
    SeasonData* record = &season.SeasonInfo();
    if (season.SeasonChanged()) {
        if (season.GetTipsCount() > 0) {
            auto paid = std::make_shared<ui::PaySuccessData>();
            // The old season's prizes are fetched before StartNewSeason, while its tasks still
            // tell which ones were left uncollected.
            paid->taskRewards = std::shared_ptr<const RewardList>(season.GetAllUnGotPrize());
            paid->isPay = false;
            ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_PaySuccess, paid);
        }
        season.StartNewSeason();
        // The record is looked up again after the season has changed, so the header below is drawn
        // from the current one.
        record = &season.SeasonInfo();
    }
    // Comes after the possible season change, so the button reflects the tasks that can be
    // collected now.
    UpdateBtnBg();
    SetText(seasonTex, std::string(Locale::SeasonPanelTitle()) + " " + std::to_string(current + 1));
    const int i = season.GetCurrentTaskIndex();
    ISeasonTask& task = season.Task(i);
    SetText(taskIndexTex, std::to_string(i + 1));
    SetText(progressTex, task.ToString(*record));
    if (engine::RectTransform* bar = progressImage.Get()) {
        // Bubbles beyond the task's amount wait for banking; the bar stops at full.
        bar->sizeDelta = {std::clamp(task.CalculateProgress(*record), 0.0f, 1.0f) * BarWidth, BarHeight};
    }
    SeasonListView* view = listView.Get();
    if (view == nullptr) {
        return;
    }
    // Leaves two earlier rows above the current task: index 7 focuses row 5, while indexes 0 to 2
    // all focus row 0.
    const int focus = std::max(0, i - 2);
    engine::Handle<SeasonListView> viewHandle(view);
    view->SetPreparedListener([viewHandle, focus] {
        if (SeasonListView* list = viewHandle.Get()) {
            list->JumpTo(focus);
            if (focus > 0) {
                // Refines the jump with an offset in row heights: focus 5 scrolls to 5.8 times
                // RowHeight. At focus 0 the list stays at its top.
                list->ScrollToPosition(0, (static_cast<float>(focus) + 0.8f) * RowHeight);
            }
        }
    });
    // Both callbacks are registered before SetData, so they are in place when the list first
    // prepares and draws its rows.
    view->AddRenderCallback([self, viewHandle](TaskItem* row, ISeasonTask* task, bool /*isRefresh*/) {
        if (row != nullptr && viewHandle.IsAlive()) {
            row->SetRewards(*viewHandle.Get(), task, [self] {
                if (self.IsAlive()) {
                    self->UpdateBtnBg();
                }
            });
        }
    });
    std::vector<ISeasonTask*> tasks;
    for (const auto& t : season.Tasks()) {
        tasks.push_back(t.get());
    }
    view->SetData(tasks);
}

void UISeasonPanelLogic::UpdateBtnBg() {
    if (getAllButton) {
        getAllButton->interactable = false;
    }
    // btnBg is the opposite of the button's state: shown when there is nothing to collect, hidden
    // when there is. The method sets the disabled look first and undoes it only for a positive
    // count.
    SetShown(btnBg.Get(), true);
    if (SeasonManager::Instance().GetTipsCount() > 0) {
        SetShown(btnBg.Get(), false);
        if (getAllButton) {
            getAllButton->interactable = true;
        }
    }
}

void UISeasonPanelLogic::GetAllTasks() {
    SeasonManager& season = SeasonManager::Instance();
    std::unique_ptr<RewardList> chain;
    int collected = 0;
    for (const auto& task : season.Tasks()) {
        if (task->GetStatus() != TaskStatus::CompletedNotGet) {
            continue;
        }
        season.Collect(*task, false);
        ++collected;
        for (const RewardList* node = task->GetRewards(); node != nullptr; node = node->Next.get()) {
            // Each value is linked into one new chain, so a single event carries all rewards and
            // the tasks keep their own chains.
            Algorithm::NodeExtension::Link(chain, node->Value);
        }
    }
    // With nothing to collect there is no sound, no event and no save.
    if (collected == 0) {
        return;
    }
    ClickSound();
    PostRewards(std::move(chain));
    season.Save();
    if (engine::RectTransform* content = contentTransform.Get()) {
        SeasonListView* view = listView.Get();
        // Only the rows that now exist under the content are redrawn; others are drawn by the
        // render callback when the list needs them. An Index outside the task list marks a row
        // that has no task to show, and it is skipped.
        for (const auto& child : content->gameObject()->children()) {
            auto* row = child->GetComponent<TaskItem>();
            if (row != nullptr && view != nullptr && row->Index >= 0 &&
                row->Index < static_cast<int>(season.Tasks().size())) {
                // SetRewards takes the action by value, so the row's own btnAction is copied
                // before it is assigned again.
                row->SetRewards(*view, &season.Task(row->Index), row->btnAction);
            }
        }
    }
    if (getAllButton) {
        // Every collectable task has just been taken, so the button is switched off without
        // counting again.
        getAllButton->interactable = false;
    }
    SetShown(btnBg.Get(), true);
}

void UISeasonPanelLogic::UpdateLeastDays() {
    const float now = engine::Time::unscaledTime();
    // The event calls this on every update, but the text changes at most once in 10 seconds: after
    // a refresh at 100, a call at 105 returns and one at 110 writes. Unscaled time keeps it going
    // while the game's time scale is 0.
    if (now - _lastViewTime < 10.0f) {
        return;
    }
    _lastViewTime = now;
    SetText(countDownTimerTex, Locale::SeasonPanelTime(SeasonManager::GetLeastDays(), HoursLeftToday()));
}

void UISeasonPanelLogic::Update() {
    if (engine::SceneObject* spinner = rotation.Get()) {
        // Scaled by the frame time, so the turning speed does not depend on the frame rate: a
        // speed of 90 over 0.02 seconds lowers the angle by 1.8.
        spinner->localRotationZ -= engine::Time::deltaTime() * speed;
    }
}

void UISeasonPanelLogic::Back() {
    // The action runs while the window is still open, so it needs no local copy as in the dialogs.
    if (action) {
        action();
    }
    CloseWindow();
}

// Undoes what OnLoad set up: the guide overlay, the disabled banner and the per-frame callback.
void UISeasonPanelLogic::OnUnload() {
    GuideManager::Instance().RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    Quenmark::Log::I_WithVersion("Season Banner", "Remove Guide OverLayer");
    hooks::Call(play::PlayServices::Get().ShowBanner, std::string("Enable"));
    Unsubscribe();
}

// The per-frame callback holds this window: it goes with the window however the window goes.
void UISeasonPanelLogic::OnDestroy() { Unsubscribe(); }

void UISeasonPanelLogic::Unsubscribe() {
    // Can run twice, from OnUnload and again from OnDestroy: the first call clears m_subscribed,
    // so the second removes nothing. If the manager is already gone, only the flag is cleared.
    if (GameManager* manager = GameManager::Instance(); manager != nullptr && m_subscribed) {
        manager->UpdateEvent.Remove(m_update);
    }
    m_subscribed = false;
}

LogicBase::Answer UISeasonPanelLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeButton.Get()); }

void UISeasonPanelLogic::RegisterLayoutKinds() {
    // Templates have to use the name "SeasonTaskItem", which differs from the class name.
    engine::ComponentRegistry::Register<TaskItem>("SeasonTaskItem", [](TaskItem& t, engine::LayoutFields& f) {
        game::ui::LayoutNodes::Bind(t, f,
                                    {
                                        {"indexTex", &TaskItem::indexTex},
                                        {"upLick", &TaskItem::upLick},
                                        {"downLick", &TaskItem::downLick},
                                        {"oneGo", &TaskItem::oneGo},
                                        {"oneImg", &TaskItem::oneImg},
                                        {"oneCount", &TaskItem::oneCount},
                                        {"moveGo", &TaskItem::moveGo},
                                        {"propImage", &TaskItem::propImage},
                                        {"propCountTex", &TaskItem::propCountTex},
                                        {"taskIcon", &TaskItem::taskIcon},
                                        {"button", &TaskItem::button},
                                        {"BtnGet", &TaskItem::BtnGet},
                                        {"ImgOk", &TaskItem::ImgOk},
                                        {"ImgLock", &TaskItem::ImgLock},
                                    });
    });
    engine::ComponentRegistry::Register<SeasonListView>(
        "SeasonListView", [](SeasonListView& v, engine::LayoutFields& f) {
            v.itemPrefab = f.String("itemPrefab", v.itemPrefab);
            const nlohmann::json& sprites = f.Raw("rewardsSprites");
            if (sprites.is_array()) {
                // Entries replace the defaults one by one: an array of three strings changes the
                // gold, bomb and H_LASER pictures and leaves the other two. Entries that are not
                // strings, and those beyond the array's size, are ignored.
                for (std::size_t i = 0; i < sprites.size() && i < v.rewardsSprites.size(); ++i) {
                    if (sprites[i].is_string()) {
                        v.rewardsSprites[i] = sprites[i].get<std::string>();
                    }
                }
            }
        });
    engine::ComponentRegistry::Register<TaskSunShine>("TaskSunShine");
    engine::ComponentRegistry::Register<UISeasonPanelLogic>(
        "UISeasonPanelLogic", [](UISeasonPanelLogic& l, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"listView", &UISeasonPanelLogic::listView},
                                            {"seasonTex", &UISeasonPanelLogic::seasonTex},
                                            {"taskIndexTex", &UISeasonPanelLogic::taskIndexTex},
                                            {"countDownTimerTex", &UISeasonPanelLogic::countDownTimerTex},
                                            {"progressTex", &UISeasonPanelLogic::progressTex},
                                            {"progressImage", &UISeasonPanelLogic::progressImage},
                                            {"contentTransform", &UISeasonPanelLogic::contentTransform},
                                            {"getAllButton", &UISeasonPanelLogic::getAllButton},
                                            {"closeButton", &UISeasonPanelLogic::closeButton},
                                            {"rotation", &UISeasonPanelLogic::rotation},
                                            {"btnBg", &UISeasonPanelLogic::btnBg},
                                            {"bubbleImage", &UISeasonPanelLogic::bubbleImage},
                                        });
            // The current value is passed as the fallback, so a template without "speed" keeps the
            // default.
            l.speed = f.Float("speed", l.speed);
        });
}

} // namespace game::progression
