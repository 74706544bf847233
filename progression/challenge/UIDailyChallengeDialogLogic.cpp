/*
 * Drives the daily challenge calendar window: it shows this month or the previous one as a grid of
 * day cells, lets the player pick a missed day, starts the play and opens earned month boxes.
 * OnLoad wires the buttons, then InitCalendar chooses a day and InitProgressState chooses a box,
 * and OpenBox pays that box. The picked day travels from a cell's tap through SelectDayItem and
 * PickDay into the manager's challenge date, which has to be set before GoGame calls StartGame.
 * GoGame and OnClose share m_closed, so the window ends once, and delayed callbacks hold handles
 * because the window may be gone when they run.
 */
#include "progression/challenge/UIDailyChallengeDialogLogic.h"

#include "engine/core/Calendar.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/io/Layout.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "progression/challenge/DailyChallengeGuideActions.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "progression/rewards/RewardData.h"
#include "progression/tasks/TaskSystemManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace game::progression {

namespace {

using M = DailyChallengeManager;
using Calendar = DailyChallengeCalendarAction;

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

// Accepts null, so callers can pass an unbound layout node or a failed FindChild result straight
// in.
void Show(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void ShowChild(engine::SceneObject* parent, const char* name, bool shown) {
    if (parent != nullptr) {
        Show(parent->FindChild(name), shown);
    }
}

// Reads the object's own active flag, not its parents', and counts an unbound handle as hidden.
// For ADIcon, hidden means the start is free.
bool Shown(const engine::Handle<engine::SceneObject>& object) {
    return object.Get() != nullptr && object->activeSelf();
}

bool SameMonth(const engine::LocalDate& a, const engine::LocalDate& b) {
    return a.year == b.year && a.month == b.month;
}

bool Contains(const std::vector<std::int32_t>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// Dates in calendar order.
int Ordinal(const engine::LocalDate& d) { return (d.year * 12 + d.month) * 32 + d.day; }

} // namespace

// ---- the cells ----

DatePickerDayItem* DatePickerDayItem::Create(engine::SceneObject* parent) {
    // The name and the child names below are a contract: Init, UpdateStatus, Now and Dispose find
    // the parts again by these strings.
    engine::SceneObject* cell = engine::SceneObject::Create("DayItem");
    cell->SetParent(parent);
    cell->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    cell->AddComponent<engine::Image>()->color = {0.93f, 0.95f, 1.0f, 1.0f};
    cell->AddComponent<engine::Button>();
    // Today's ring, the picked day and a played day: tints over the whole cell, under its number.
    const std::pair<const char*, engine::Color> marks[] = {{"current", {1.0f, 0.78f, 0.2f, 0.85f}},
                                                           {"selectItem", {0.3f, 0.75f, 0.4f, 0.85f}},
                                                           {"complete", {0.55f, 0.6f, 0.7f, 0.9f}}};
    for (const auto& [mark, tint] : marks) {
        engine::SceneObject* child = engine::SceneObject::Create(mark);
        child->SetParent(cell);
        child->AddComponent<engine::RectTransform>()->StretchToParent();
        auto* image = child->AddComponent<engine::Image>();
        image->color = tint;
        // The tints cover the whole cell, so they must not catch the tap meant for the cell's
        // Button.
        image->raycastTarget = false;
        child->SetActive(false);
    }
    // Created after the marks so that, as a later sibling, the number is drawn over whichever tint
    // is active.
    engine::SceneObject* label = engine::SceneObject::Create("Text");
    label->SetParent(cell);
    label->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* number = label->AddComponent<engine::Text>();
    number->fontSize = 40;
    number->color = {0.12f, 0.16f, 0.32f, 1.0f};
    auto* item = cell->AddComponent<DatePickerDayItem>();
    // The listener is added once per cell, here. A reused cell gets its new behaviour through
    // onPick in Init, so listeners do not pile up as months are flipped. The raw pointer is fine
    // because item and button live on the same object.
    cell->GetComponent<engine::Button>()->onClick.AddListener([item] { item->OnTap(); });
    return item;
}

// Prepares a new or reused cell for one day of the shown month. A d of zero or less marks a blank:
// it gets the first of the month as a valid date, but its flags stay false and its label empty.
void DatePickerDayItem::Init(int d, const engine::LocalDate& monthDate, const DailyChallengeCompleteData& record,
                             std::function<void(DatePickerDayItem&)> callback) {
    day = d;
    date = {monthDate.year, monthDate.month, d > 0 ? d : 1};
    onPick = std::move(callback);
    const engine::LocalDate today = M::Today();
    isToday = d > 0 && date == today;
    // Ordinal gives each month 32 slots, more than any month has days, so month ends compare
    // correctly: 31 January 2024 gives 777279 and 1 February 2024 gives 777281.
    isFuture = d > 0 && Ordinal(date) > Ordinal(today);
    isComplete = false;
    if (d > 0) {
        // Searches the record read-only instead of asking for the month's entry, since that lookup
        // appends an entry when the month has none.
        for (const DailyChallengeMonthData& month : record.dailyChallengeMonthDatas) {
            if (month.Year == date.year && month.Month == date.month && Contains(month.DayList, d)) {
                isComplete = true;
            }
        }
    }
    if (auto* label = gameObject()->FindChild("Text")) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->text = d > 0 ? std::to_string(d) : std::string();
        }
    }
    UpdateStatus();
}

// Rebuilds the look from the flags set by Init and drops any selection, so PickDay must call Now
// after it, not before. A won today shows the complete mark without the ring.
void DatePickerDayItem::UpdateStatus() {
    engine::SceneObject* cell = gameObject();
    ShowChild(cell, "complete", isComplete);
    ShowChild(cell, "current", isToday && !isComplete);
    ShowChild(cell, "selectItem", false);
    if (auto* button = cell->GetComponent<engine::Button>()) {
        // Today's cell stays interactable while unfinished, yet OnTap still ignores it; today is
        // picked by InitCalendar instead of by a tap.
        button->interactable = day > 0 && !isComplete && !isFuture;
    }
    // A blank before the first weekday keeps its place in the grid but shows nothing.
    if (auto* picture = cell->GetComponent<engine::Image>()) {
        picture->SetEnabled(day > 0);
    }
}

void DatePickerDayItem::Now() { ShowChild(gameObject(), "selectItem", true); }

// Repeats the button's conditions and adds the one it lacks: today must be complete. In effect a
// tap picks a past day that has not been won.
void DatePickerDayItem::OnTap() {
    // Missed days wait until today's challenge is won.
    if (day <= 0 || isComplete || isFuture || !M::IsCompleteToday()) {
        return;
    }
    if (onPick) {
        onPick(*this);
    }
}

// Hides the cell for reuse rather than destroying it; CreateDayItem takes it from the pool again.
// Dropping onPick releases the callback into the window.
void DatePickerDayItem::Dispose() {
    engine::SceneObject* cell = gameObject();
    // Missing parts are noted first and reported last, so the cell is still reset and hidden when
    // its layout is incomplete.
    const bool noButton = cell->GetComponent<engine::Button>() == nullptr;
    const bool noCurrent = cell->FindChild("current") == nullptr;
    const bool noSelect = cell->FindChild("selectItem") == nullptr;
    const bool noComplete = cell->FindChild("complete") == nullptr;
    isComplete = false;
    onPick = nullptr;
    ShowChild(cell, "current", false);
    ShowChild(cell, "selectItem", false);
    ShowChild(cell, "complete", false);
    cell->SetActive(false);
    if (noButton || noCurrent || noSelect || noComplete) {
        engine::Console::LogError(
            fmt::format("DataPickerDayItem Dispose day_Btn:{0} current:{1} currentComplete:{2} complete:{3}",
                        noButton ? "True" : "False", noCurrent ? "True" : "False", noSelect ? "True" : "False",
                        noComplete ? "True" : "False"));
    }
}

// Works out how many cells a month needs, counting the blanks before its first day. With 4 blanks
// and 31 days there are 35 cells, five full rows, and the default spacing stays; with 5 blanks
// there are 36, a sixth row begins, and the spacing becomes {32, 0}.
CalendarGrid CalendarGrid::Of(int year, int month) {
    CalendarGrid grid;
    grid.blanks = engine::Calendar::Weekday({year, month, 1});
    grid.cells = grid.blanks + engine::Calendar::DaysInMonth(year, month);
    if (grid.cells >= 35 && grid.cells <= 41 && grid.cells % 7 != 0) {
        grid.spacing = {32, 0};
    }
    return grid;
}

// ---- the window ----

float UIDailyChallengeDialogLogic::FillAmount(int c) {
    if (c <= 0) {
        return 0.0f;
    }
    if (c == 1) {
        return 0.15f;
    }
    if (c <= 7) {
        return 0.15f + static_cast<float>(c - 1) * 0.25f / 6.0f;
    }
    if (c <= 14) {
        return 0.4f + static_cast<float>(c - 7) * 0.3f / 7.0f;
    }
    if (c <= 31) {
        return 0.7f + static_cast<float>(c - 14) * 0.3f / 17.0f;
    }
    return 1.0f;
}

// Sets the window up in a fixed order: the manager's month first, then the calendar and progress
// that read it, then the opening event, then the stamp or box animation.
void UIDailyChallengeDialogLogic::OnLoad(LogicData& data) {
    // Called once when the window ends: with true on a plain close, with false when a play starts.
    action = data.actionBool;
    Ins = this;
    M::InitMonth();
    // The callbacks are kept in members because OnDestroy has to unregister these same ones.
    m_dayChange = EventCallback<>::Bind<&UIDailyChallengeDialogLogic::OnDayChange>(*this);
    m_monthChange = EventCallback<>::Bind<&UIDailyChallengeDialogLogic::OnMonthChange>(*this);
    if (GameManager* manager = GameManager::Instance()) {
        manager->RegisterDayChangeEvent(m_dayChange);
        manager->RegisterMonthChangeEvent(m_monthChange);
    }
    if (engine::Button* b = startGame.Get()) {
        b->onClick.AddListener([this] { GoCoinGame(); });
    }
    if (engine::Button* b = nextMonth.Get()) {
        b->onClick.AddListener([this] { NextMonth(); });
    }
    if (engine::Button* b = beforeMonth.Get()) {
        b->onClick.AddListener([this] { BeforeMonth(); });
    }
    if (engine::Button* b = closeButton.Get()) {
        b->onClick.AddListener([this] { OnClose(); });
    }
    if (rewardProgress) {
        rewardProgress->gameObject()->SetActive(false);
    }
    InitCalendar();
    InitProgressState();
    // Read after InitCalendar, which decides both visibilities. The event's second value is 2 with
    // no day to start, 1 when the start needs an advertisement and 0 when it is free.
    const bool startShown = startGame && startGame->gameObject()->activeSelf();
    M::SendDailyChallenge_info_pv(Calendar::isGuide ? 0 : 1, !startShown ? 2 : Shown(ADIcon) ? 1 : 0);

    // isGuide must still be set up to here: ShowDayItem used it to choose the month and the event
    // above reports it. The sequence below clears it.
    if (!Calendar::isGuide) {
        OpenBox(1.0f);
        return;
    }
    // The completion stamp lands on the won day, then any earned box opens at once.
    m_boxOpening = true;
    Show(guideIcon.Get(), false);
    SetButtonsTappable(false);
    ui::WindowUIManager::Instance().Lock();
    // The sequence can outlive the window, so it captures a handle and checks it at each step
    // instead of capturing this.
    const engine::Handle<UIDailyChallengeDialogLogic> self(this);
    engine::Tweens::CreateSequence()
        .AppendInterval(0.8f)
        .AppendCallback([self] {
            // Cleared before the window check, so that this static flag does not stay set for the
            // next window if this one is gone.
            Calendar::isGuide = false;
            UIDailyChallengeDialogLogic* alive = self.Get();
            if (alive == nullptr) {
                return;
            }
            if (engine::SceneObject* icon = alive->guideIcon.Get()) {
                // The resting place must be read before the icon is moved to the coin target;
                // otherwise the move would end where it starts. The icon appears at three times
                // its size and shrinks on the way home.
                const engine::Vector3 home = icon->localPosition;
                icon->SetActive(true);
                if (engine::SceneObject* target = alive->coinTarget.Get()) {
                    icon->SetPosition(target->position());
                }
                icon->localScale = {3, 3, 1};
                engine::Tweens::ScaleTo(icon, engine::Vector3{1, 1, 1}, 0.5f).SetEase(engine::Ease::InCubic);
                engine::Tweens::LocalMoveTo(icon, home, 0.5f).SetEase(engine::Ease::InCubic);
            }
        })
        .AppendInterval(1.0f)
        .AppendCallback([self] {
            // Unlocks even when the window is gone, to balance the Lock above. The one second wait
            // outlasts the half second tweens, and OpenBox takes its own lock if a box is due.
            ui::WindowUIManager::Instance().UnLock();
            if (UIDailyChallengeDialogLogic* alive = self.Get()) {
                alive->SetButtonsTappable(true);
                alive->OpenBox(0.0f);
            }
        });
}

// Pays and opens the box chosen by InitProgressState after the given delay, or, with none due
// (index below zero), finishes a pending self-close. Each path through the delayed steps releases
// the single Lock exactly once.
void UIDailyChallengeDialogLogic::OpenBox(float delay) {
    if (openBoxIndex < 0) {
        m_boxOpening = false;
        if (Calendar::selfclose) {
            // Consumed before OnClose so that the static request closes one window only.
            Calendar::selfclose = false;
            M::OpenLevelDialogGuide = true;
            OnClose();
        }
        return;
    }
    m_boxOpening = true;
    SetButtonsTappable(false);
    ui::WindowUIManager::Instance().Lock();
    const engine::Handle<UIDailyChallengeDialogLogic> self(this);
    engine::Tweens::CreateSequence().AppendInterval(delay).AppendCallback([self] {
        UIDailyChallengeDialogLogic* alive = self.Get();
        if (alive == nullptr) {
            // The inner sequence, which normally unlocks, is not created on this path, so the lock
            // has to be released here.
            ui::WindowUIManager::Instance().UnLock();
            return;
        }
        const int index = alive->openBoxIndex;
        std::vector<RewardData> rewards = M::GetBoxReward(index);
        // Paid and stored before the box flies: a kill during the flight loses nothing.
        TaskSystemManager::RewardTask(rewards, false);
        // InitProgressState held the count at index so the box would still look closed. Moving it
        // to index + 1 and saving keeps the box from being chosen again on the next opening.
        M::dailyChallengeCompleteData.openBoxCount = index + 1;
        M::SaveDate();
        BackupManager::BackupCoreData();
        if (index >= 0 && static_cast<std::size_t>(index) < alive->boxs.size()) {
            if (engine::SceneObject* box = alive->boxs[static_cast<std::size_t>(index)].Get()) {
                engine::SceneObject* copy = engine::SceneObject::Create(box->name());
                copy->SetParent(alive->gameObject());
                copy->SetPosition(box->position());
                alive->BoxIconFlyTemp = copy;
                // The real box hides while the copy flies; OnBoxClosed shows it again in its
                // opened look.
                box->SetActive(false);
                engine::Tweens::ScaleTo(copy, engine::Vector3{0.7f, 0.7f, 1}, 1.0f).SetEase(engine::Ease::InCubic);
                engine::Tweens::LocalMoveTo(copy, engine::Vector3{15, -250, 0}, 1.0f).SetEase(engine::Ease::InQuad);
            }
        }
        engine::Tweens::CreateSequence().AppendInterval(1.0f).AppendCallback(
            [self, rewards = std::move(rewards), index] {
                // Comes before the window check so the lock is released even if the window went
                // during the flight.
                ui::WindowUIManager::Instance().UnLock();
                UIDailyChallengeDialogLogic* alive = self.Get();
                if (alive == nullptr) {
                    return;
                }
                alive->SetButtonsTappable(true);
                auto data = std::make_shared<GetBoxData>();
                data->taskRewards = rewards;
                data->boxType = index;
                // The box window may close after this one is destroyed, hence the handle again.
                data->OnClose = [self](bool) {
                    if (UIDailyChallengeDialogLogic* open = self.Get()) {
                        open->OnBoxClosed();
                    }
                };
                data->OnAddCoin = [] { EventBus::Instance().PostEvent<>(Events::ID_GOLD_CHANGED); };
                ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_GetBoxTask, data);
                Calendar::isGuide = false;
            });
    });
}

// Runs when the box window closes: swaps the box and its label to their opened look, then carries
// out a self-close that OpenBox put off while a box was due.
void UIDailyChallengeDialogLogic::OnBoxClosed() {
    m_boxOpening = false;
    // A negative index turns into a huge value here, so both uses below test openBoxIndex >= 0
    // first.
    const auto at = static_cast<std::size_t>(openBoxIndex);
    if (openBoxIndex >= 0 && at < boxs.size()) {
        engine::SceneObject* box = boxs[at].Get();
        Show(box, true);
        ShowChild(box, "B2", false);
        ShowChild(box, "B2_1", true);
    }
    if (openBoxIndex >= 0 && at < boxTxts.size()) {
        ShowChild(boxTxts[at].Get(), "Text", false);
        ShowChild(boxTxts[at].Get(), "Complete", true);
    }
    if (Calendar::selfclose) {
        Calendar::selfclose = false;
        M::OpenLevelDialogGuide = true;
        OnClose();
    }
}

void UIDailyChallengeDialogLogic::DestroyBoxIconFly() {
    if (engine::SceneObject* copy = BoxIconFlyTemp.Get()) {
        engine::Object::Destroy(copy);
    }
    // After the reset a second call finds nothing to destroy.
    BoxIconFlyTemp.Reset();
}

// Picks the latest unfinished day and redraws everything that depends on it. With no such day the
// start button gives way to the countdown, and today becomes the pick.
void UIDailyChallengeDialogLogic::InitCalendar() {
    const std::optional<engine::LocalDate> lately = M::GetLatelyDateTime();
    Show(startGame ? startGame->gameObject() : nullptr, lately.has_value());
    Show(timeRoot.Get(), !lately.has_value());
    if (!lately && timeTxt) {
        // Filled at once so the countdown is not blank or stale until Update's next refresh.
        timeTxt->text = TaskSystemManager::CountdownToMidnight();
    }
    if (!boxTxts.empty()) {
        if (engine::SceneObject* last = boxTxts.back().Get()) {
            if (engine::SceneObject* label = last->FindChild("Text")) {
                if (auto* text = label->GetComponent<engine::Text>()) {
                    const engine::LocalDate today = M::Today();
                    // The last box's label shows the length of the current month, from 28 to 31,
                    // so it is written at run time.
                    text->text = std::to_string(engine::Calendar::DaysInMonth(today.year, today.month));
                }
            }
        }
    }
    // Must be set before the three calls below, which read it. PickDay comes last because it marks
    // the cells that ShowDayItem creates.
    curPickDateTime = lately.value_or(M::Today());
    SetAdShow();
    ShowDayItem(curPickDateTime);
    PickDay();
}

// Today's challenge is free; a missed day asks for an advertisement unless its day is already in
// DayAdList. Comparing month and day without the year is enough, as picks reach back no further
// than the previous month.
void UIDailyChallengeDialogLogic::SetAdShow() {
    const engine::LocalDate today = M::Today();
    if (curPickDateTime.month == today.month && curPickDateTime.day == today.day) {
        Show(ADIcon.Get(), false);
        return;
    }
    const DailyChallengeMonthData& month = M::GetMonthData(curPickDateTime.year, curPickDateTime.month);
    Show(ADIcon.Get(), !Contains(month.DayAdList, curPickDateTime.day));
}

// Changes the month on display, curDateTime, and leaves the picked day alone, so flipping months
// does not change what the start button plays.
void UIDailyChallengeDialogLogic::ShowDayItem(const engine::LocalDate& date) {
    curDateTime = date;
    const engine::LocalDate today = M::Today();
    // During the stamp animation the grid must show the guide's month, even if the next pick lies
    // in the other one. With today 2 May, a guide month of 4 and a pick of 1 May, the grid opens
    // on April.
    if (Calendar::isGuide && date.month != Calendar::month) {
        curDateTime = Calendar::month == today.month ? today : engine::Calendar::PreviousMonth(today);
    }
    CreateDayItem();
    if (TitleText) {
        TitleText->text = M::GetMonth(curDateTime.month) + " " + std::to_string(curDateTime.year);
    }
    // Two months can be viewed, so exactly one arrow is shown: back from the current month,
    // forward from the previous one.
    const bool current = SameMonth(curDateTime, today);
    Show(nextMonth ? nextMonth->gameObject() : nullptr, !current);
    Show(beforeMonth ? beforeMonth->gameObject() : nullptr, current);
}

// Refills the grid from the pool. All old cells are hidden first, so when the new month needs
// fewer cells the surplus ones stay inactive.
void UIDailyChallengeDialogLogic::CreateDayItem() {
    for (const auto& item : allDayItem) {
        if (DatePickerDayItem* cell = item.Get()) {
            cell->Dispose();
        }
    }
    allDayItem.clear();
    engine::SceneObject* content = dayContent.Get();
    if (content == nullptr) {
        return;
    }
    const CalendarGrid grid = CalendarGrid::Of(curDateTime.year, curDateTime.month);
    for (int i = 1; i <= grid.cells; ++i) {
        DatePickerDayItem* cell = nullptr;
        if (static_cast<std::size_t>(i - 1) < m_pool.size()) {
            cell = m_pool[static_cast<std::size_t>(i - 1)].Get();
        }
        if (cell == nullptr) {
            cell = DatePickerDayItem::Create(content);
            if (m_pool.size() < MaxCells) {
                m_pool.emplace_back(cell);
            }
        }
        engine::SceneObject* object = cell->gameObject();
        object->SetActive(true);
        object->localPosition = {0, 0, 0};
        object->localScale = {1, 1, 1};
        // A reused cell must take its position again, because the grid lays children out in
        // sibling order.
        object->SetSiblingIndex(i - 1);
        // With 5 blanks, cells 1 to 5 receive -1, cell 6 becomes day 1 and cell 36 becomes day 31.
        cell->Init(i <= grid.blanks ? -1 : i - grid.blanks, curDateTime, M::dailyChallengeCompleteData,
                   [this](DatePickerDayItem& picked) { SelectDayItem(picked); });
        allDayItem.emplace_back(cell);
    }
    auto* layout = content->GetComponent<engine::GridLayoutGroup>();
    if (layout == nullptr) {
        layout = content->AddComponent<engine::GridLayoutGroup>();
    }
    layout->constraintCount = 7;
    layout->spacing = grid.spacing;
    // Needed once the cells and spacing are final, so the grid is laid out for this month straight
    // away.
    layout->ForceRebuild();
}

// Resets each cell's marks and highlights the picked day if its month is on display. The challenge
// date is handed to the manager either way, so it matches the pick even when that day is not
// visible.
void UIDailyChallengeDialogLogic::PickDay() {
    for (const auto& item : allDayItem) {
        DatePickerDayItem* cell = item.Get();
        if (cell == nullptr) {
            continue;
        }
        cell->UpdateStatus();
        if (cell->day > 0 && cell->date.month == curPickDateTime.month && cell->date.day == curPickDateTime.day) {
            cell->Now();
        }
    }
    M::SetChallengeDate(curPickDateTime);
}

void UIDailyChallengeDialogLogic::SelectDayItem(DatePickerDayItem& item) {
    curPickDateTime = item.date;
    SetAdShow();
    PickDay();
}

// Sets the bar and the box states from the record, and chooses the box to open when the earned
// count exceeds the opened count.
void UIDailyChallengeDialogLogic::InitProgressState() {
    DailyChallengeCompleteData& r = M::dailyChallengeCompleteData;
    if (progress) {
        progress->fillAmount = FillAmount(r.completeMonthCount);
    }
    const int n = M::GetBoxCount();
    if (r.openBoxCount < n) {
        // The new box stays drawn as closed until it is opened. With 3 boxes earned and 2 opened,
        // the count stays 2 and the index is 2: boxes 0 and 1 look open, box 2 closed, and OpenBox
        // later stores 3.
        r.openBoxCount = n - 1;
        openBoxIndex = n - 1;
    }
    for (std::size_t i = 0; i < boxs.size() || i < boxTxts.size(); ++i) {
        const bool closed = static_cast<int>(i) >= r.openBoxCount;
        if (i < boxs.size()) {
            ShowChild(boxs[i].Get(), "B2", closed);
            ShowChild(boxs[i].Get(), "B2_1", !closed);
        }
        if (i < boxTxts.size()) {
            ShowChild(boxTxts[i].Get(), "Text", closed);
            ShowChild(boxTxts[i].Get(), "Complete", !closed);
        }
    }
}

// Handles the start button: a free day goes straight to GoGame, a missed day first runs the
// advertisement. The running flag blocks a second tap and also OnClose until the result arrives.
void UIDailyChallengeDialogLogic::GoCoinGame() {
    Haptic();
    if (running || m_closed) {
        return;
    }
    if (!Shown(ADIcon)) {
        GoGame(false);
        return;
    }
    if (rewardProgress) {
        rewardProgress->gameObject()->SetActive(true);
    }
    running = true;
    M::SetShowAdCount();
    ui::WindowNeighbours::RewardWithExtraLocalParams("outside");
    const RoleComponent* role = GameManager::Role();
    const engine::Handle<UIDailyChallengeDialogLogic> self(this);
    ui::WindowNeighbours::RewardProgress(
        "DailyChallenge", 6.0f,
        [self](float p) {
            UIDailyChallengeDialogLogic* alive = self.Get();
            if (alive == nullptr) {
                return;
            }
            if (alive->rewardProgress) {
                alive->rewardProgress->fillAmount = p;
            }
            if (alive->_progressTex) {
                // Turns the 0 to 1 progress into whole steps out of 6, the same figure passed to
                // RewardProgress: 0.5 shows 3.
                alive->_progressTex->text = std::to_string(static_cast<int>(std::floor(p * 6.0f)));
            }
        },
        [self](bool success) {
            UIDailyChallengeDialogLogic* alive = self.Get();
            if (alive == nullptr) {
                return; // the window went while the advertisement ran
            }
            if (alive->rewardProgress) {
                alive->rewardProgress->gameObject()->SetActive(false);
            }
            // Cleared before the result is judged, so after a failure the player can try again or
            // close the window.
            alive->running = false;
            if (!success) {
                ++alive->netErrorCount;
                // The first failure shows a toast and stops. From the second on, a failure with
                // the network reachable falls through and starts the play as if the advertisement
                // had been watched; offline it still stops. Offline failures count towards the
                // two.
                if (alive->netErrorCount < 2 ||
                    engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
                    EventBus::Instance().PostEvent<>(Events::ID_TOAST);
                    return;
                }
            }
            alive->GoGame(true);
        },
        1, (role != nullptr ? role->TopestLevel() : 0) + 1);
}

// Ends the window and starts the play. The exchange lets the first of GoGame and OnClose win, so
// the action and the events are not sent twice.
void UIDailyChallengeDialogLogic::GoGame(bool isAD) {
    if (std::exchange(m_closed, true)) {
        return;
    }
    if (isAD) {
        M::CompleteDailyAD();
    }
    const engine::LocalDate today = M::Today();
    // Sets which dialog flag the manager carries out of this window: the level dialog guide for
    // today's play, the challenge dialog for a missed day.
    if (curPickDateTime.month == today.month && curPickDateTime.day == today.day) {
        M::OpenLevelDialogGuide = true;
    } else {
        M::OpenDailyChallengeDialog = true;
    }
    M::SendDailyChallenge_info_done(1);
    CloseWindow();
    if (action) {
        action(false);
    }
    M::StartGame();
}

// Returns to the current month. PickDay must follow, because rebuilding the cells cleared the
// highlight.
void UIDailyChallengeDialogLogic::NextMonth() {
    Haptic();
    const engine::LocalDate today = M::Today();
    ShowDayItem(today);
    PickDay();
}

void UIDailyChallengeDialogLogic::BeforeMonth() {
    Haptic();
    // Counted from today, not from the month on display, so the view cannot go back further than
    // one month.
    ShowDayItem(engine::Calendar::PreviousMonth(M::Today()));
    PickDay();
}

void UIDailyChallengeDialogLogic::OnClose() {
    Haptic();
    // The order matters: while an advertisement runs, the short circuit leaves m_closed untouched.
    // Setting it here would make the later GoGame return without starting.
    if (running || std::exchange(m_closed, true)) {
        return;
    }
    M::SendDailyChallenge_info_done(0);
    CloseWindow();
    if (action) {
        action(true);
    }
}

// A new day moves the default pick, the countdown and possibly the month's length, so both halves
// are rebuilt; a day picked by hand is replaced.
void UIDailyChallengeDialogLogic::OnDayChange() {
    InitCalendar();
    InitProgressState();
}

void UIDailyChallengeDialogLogic::OnMonthChange() { M::MonthChange(); }

// Covers the two buttons that end the window; the month arrows and day cells are not changed here.
void UIDailyChallengeDialogLogic::SetButtonsTappable(bool tappable) {
    if (startGame) {
        startGame->interactable = tappable;
    }
    if (closeButton) {
        closeButton->interactable = tappable;
    }
}

// Refreshes the countdown about ten times a second, and only while it is shown. Unscaled time
// keeps it going when the game's time scale is zero.
void UIDailyChallengeDialogLogic::Update() {
    if (!Shown(timeRoot)) {
        return;
    }
    time -= engine::Time::unscaledDeltaTime();
    if (time > 0) {
        return;
    }
    time = 0.1f;
    if (timeTxt) {
        timeTxt->text = TaskSystemManager::CountdownToMidnight();
    }
}

void UIDailyChallengeDialogLogic::OnDestroy() {
    // The manager may already be gone at shutdown, so it is checked again rather than assumed from
    // OnLoad.
    if (GameManager* manager = GameManager::Instance()) {
        manager->UnregisterDayChangeEvent(m_dayChange);
        manager->UnregisterMonthChangeEvent(m_monthChange);
    }
}

LogicBase::Answer UIDailyChallengeDialogLogic::PayingNothingAnswer() {
    // The stamp and a box opening end by themselves (the box's own window takes the answer).
    if (m_boxOpening) {
        return {AnswerKind::ClosesItself};
    }
    // Today's free start or the close; a missed day's start would ask for an advertisement.
    if (startGame && startGame->gameObject()->activeSelf() && !Shown(ADIcon) && !M::IsCompleteToday()) {
        return AnswerBy(AnswerKind::TakeReward, startGame.Get());
    }
    return AnswerBy(AnswerKind::Decline, closeButton.Get());
}

// Registers the component under its layout name and binds the named nodes to its fields when a
// layout builds it.
void UIDailyChallengeDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIDailyChallengeDialogLogic>(
        "UIDailyChallengeDialogLogic", [](UIDailyChallengeDialogLogic& l, engine::LayoutFields& f) {
            using namespace ui::LayoutNodes;
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"startGame", &UIDailyChallengeDialogLogic::startGame},
                                            {"nextMonth", &UIDailyChallengeDialogLogic::nextMonth},
                                            {"beforeMonth", &UIDailyChallengeDialogLogic::beforeMonth},
                                            {"closeButton", &UIDailyChallengeDialogLogic::closeButton},
                                            {"ADIcon", &UIDailyChallengeDialogLogic::ADIcon},
                                            {"timeRoot", &UIDailyChallengeDialogLogic::timeRoot},
                                            {"dayContent", &UIDailyChallengeDialogLogic::dayContent},
                                            {"guideIcon", &UIDailyChallengeDialogLogic::guideIcon},
                                            {"coinTarget", &UIDailyChallengeDialogLogic::coinTarget},
                                            {"timeTxt", &UIDailyChallengeDialogLogic::timeTxt},
                                            {"TitleText", &UIDailyChallengeDialogLogic::TitleText},
                                            {"_progressTex", &UIDailyChallengeDialogLogic::_progressTex},
                                            {"progress", &UIDailyChallengeDialogLogic::progress},
                                            {"rewardProgress", &UIDailyChallengeDialogLogic::rewardProgress},
                                        });
            // The push order gives boxs and boxTxts the same index, which openBoxIndex relies on
            // for both and which is also the box type given to GetBoxReward. boxTxt3 ends up last,
            // so it receives the month's length in InitCalendar.
            for (int i = 0; i < 4; ++i) {
                l.boxs.push_back(Node(f, "box" + std::to_string(i)));
                l.boxTxts.push_back(Node(f, "boxTxt" + std::to_string(i)));
            }
        });
}

} // namespace game::progression
