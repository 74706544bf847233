/*
 * Announces a new season in two forms, a window and a stand-alone scene object, which share the
 * helpers for the text, the start and the template fields. Opening either one writes the sentence
 * and notes in _hasReward whether old rewards are waiting. Enter goes through StartSeason: with
 * the flag set, it opens the reward window and Enter runs again when that closes; otherwise the
 * season starts, the dialog goes and the season panel opens. Both forms take hold of their close
 * action before they go, so that it can still run afterwards.
 */
#include "progression/season/UISeasonDialogLogic.h"

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "localisation/generated/Locale.h"
#include "progression/season/SeasonManager.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/GameTime.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/PaySuccessData.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <utility>

namespace game::progression {

namespace {

using Languages::Generated::Locale;

// Turns milliseconds into whole hours and keeps the hour within the day; the added 24 also brings
// a negative remainder into 0 to 23. The answer runs from 24 down to 1 and is never 0: hour 22
// leaves 2, and hour 0 leaves 24.
int HoursLeftToday() {
    const std::int64_t ms = ui::UI::GameTime::GetTimestamps();
    return 24 - static_cast<int>(((ms / 3'600'000) % 24 + 24) % 24);
}

void SeasonStartSound() {
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->OnSeasonStarted();
    }
}

void DialogSound() {
    if (ui::AudioManager* audio = ui::AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
}

// A negative seasonIndex in the record rules out waiting rewards, whatever the tips count says.
bool RewardsWait() {
    SeasonManager& season = SeasonManager::Instance();
    return season.SeasonInfo().seasonIndex >= 0 && season.GetTipsCount() > 0;
}

void OpenPaid(std::function<void(bool)> onClose) {
    auto paid = std::make_shared<ui::PaySuccessData>();
    // The tasks are marked Got and saved in this call, before the window with their rewards opens.
    paid->taskRewards = PayLeftOverRewards();
    paid->OnClose = std::move(onClose);
    paid->isPay = false;
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_PaySuccess, paid);
}

void OpenPanel(std::function<void()> action) {
    auto data = std::make_shared<LogicData>();
    // The action travels in the window data: UISeasonPanelLogic::OnLoad stores it and Back runs it
    // when the player leaves the panel.
    data->action = std::move(action);
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_SeasonPanel, data);
}

/// The dialog shows: its report, the new season's sentence with the hours `hoursLeft` answers, the
/// start sound.
void Announce(const engine::Handle<engine::Text>& topText, int (*hoursLeft)()) {
    Analytics::Get().OnNewSeasonDialogShown();
    if (engine::Text* text = topText.Get()) {
        // The index counts from zero, so index 4 is announced as season 5. The hours come from a
        // function because the two dialogs use different sources for them.
        text->text = Locale::SeasonDialogNewSeasonContent(SeasonManager::GetSeasonIndex() + 1,
                                                          SeasonManager::GetLeastDays(), hoursLeft());
    }
    SeasonStartSound();
}

/// The start of either dialog: with rewards waiting it pays them first and starts again when the
/// reward window closes; answers whether the season started.
template <typename Dialog>
bool StartSeason(Dialog& dialog) {
    if (dialog._hasReward) {
        // The flag is cleared before the reward window opens, so the second Enter takes the path
        // below instead of paying again.
        dialog._hasReward = false;
        // The dialog may be gone by the time the reward window closes. The handle then reads as
        // dead and no season is started from here.
        engine::Handle<Dialog> self(&dialog);
        OpenPaid([self](bool) {
            if (self.IsAlive()) {
                self->Enter();
            }
        });
        return false;
    }
    Analytics::Get().OnSeasonDialogEnter();
    // This has to come after the leftover rewards are dealt with, because PayLeftOverRewards works
    // on the tasks of the season that is ending.
    SeasonManager::Instance().StartNewSeason();
    return true;
}

// Binds a member function to a button. A missing button is skipped, and a click that arrives after
// the dialog is gone does nothing.
template <typename Dialog>
void OnClick(const engine::Handle<engine::Button>& button, Dialog& dialog, void (Dialog::*run)()) {
    if (engine::Button* alive = button.Get()) {
        alive->onClick.AddListener([self = engine::Handle<Dialog>(&dialog), run] {
            if (Dialog* live = self.Get()) {
                (live->*run)();
            }
        });
    }
}

/// The fields both dialogs read from their templates.
template <typename Dialog>
void ReadDialogFields(Dialog& dialog, engine::LayoutFields& f) {
    using namespace ui::LayoutNodes;
    dialog.seasonTopText = Component<engine::Text>(f, "seasonTopText");
    dialog.seasonBottomText = Component<engine::Text>(f, "seasonBottomText");
    dialog.contentTransform = Component<engine::RectTransform>(f, "contentTransform");
}

} // namespace

std::shared_ptr<const Algorithm::Node<Rewards::TaskRewards>> PayLeftOverRewards() {
    SeasonManager& season = SeasonManager::Instance();
    // The chain is fetched before the loop changes any status, while the unclaimed tasks can still
    // be told apart.
    std::shared_ptr<const RewardList> chain(season.GetAllUnGotPrize());
    for (const auto& task : season.Tasks()) {
        if (task->GetStatus() == TaskStatus::CompletedNotGet) {
            task->SetStatus(TaskStatus::Got);
            // The status is held both by the task and by the record, so both are set before Save
            // runs.
            season.SeasonInfo().SetItem(task->GetIndex(), static_cast<std::int32_t>(TaskStatus::Got));
        }
    }
    season.Save();
    return chain;
}

// ---- UISeasonDialogLogic -------------------------------------------------------------------------

void UISeasonDialogLogic::OnLoad(LogicData& data) {
    CloseAction = data.action;
    OnClick(closeBtn, *this, &UISeasonDialogLogic::CloseDialog);
    OnClick(startBtn, *this, &UISeasonDialogLogic::Enter);
    GuideManager::Instance().AddOverLayer(GuideTrigger::LEVEL_LIST);
    Announce(seasonTopText, &HoursLeftToday);
    // Read once at load; Enter goes by this flag and does not ask the season again.
    _hasReward = RewardsWait();
}

void UISeasonDialogLogic::Enter() {
    if (!StartSeason(*this)) {
        return;
    }
    // Copied to a local because the member must not be relied on once the window has closed.
    std::function<void()> action = CloseAction;
    CloseWindow();
    OpenPanel(std::move(action));
}

void UISeasonDialogLogic::CloseDialog() {
    std::function<void()> action = CloseAction;
    CloseWindow();
    if (action) {
        action();
    }
}

void UISeasonDialogLogic::OnUnload() { GuideManager::Instance().RemoveOverLayer(GuideTrigger::LEVEL_LIST); }

LogicBase::Answer UISeasonDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeBtn.Get()); }

// ---- SeasonDialog --------------------------------------------------------------------------------

void SeasonDialog::Awake() {
    Announce(seasonTopText, &SeasonManager::GetLeastHours);
    if (!RewardsWait()) {
        _hasReward = false;
        if (seasonBottomText) {
            seasonBottomText->gameObject()->SetActive(false);
        }
        if (engine::RectTransform* content = contentTransform.Get()) {
            // Without the bottom text the content gets a fixed height of 1000; its width is kept.
            content->sizeDelta = {content->sizeDelta.x, 1000};
        }
    } else {
        _hasReward = true;
        if (seasonBottomText) {
            seasonBottomText->gameObject()->SetActive(true);
        }
    }
}

// Adds the guide overlay each time the object is enabled. OnDisable removes it again, so the two
// calls have to stay paired.
void SeasonDialog::OnEnable() {
    GuideManager::Instance().AddOverLayer(GuideTrigger::LEVEL_LIST);
    Quenmark::Log::I_WithVersion("Season Dialog", "Add Guide OverLayer");
    DialogSound();
}

void SeasonDialog::OnDisable() {
    GuideManager::Instance().RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    Quenmark::Log::I_WithVersion("Season Dialog", "Remove Guide OverLayer");
    DialogSound();
}

void SeasonDialog::Enter() {
    if (!StartSeason(*this)) {
        return;
    }
    // The panel's close raises ours after this object went.
    std::shared_ptr<CallbackList<>> listeners = CloseAction;
    SceneObjectRelease::RemoveSceneObject(gameObject());
    OpenPanel([listeners] {
        listeners->Invoke();
        // Clearing after the call makes each listener run once, even if the list is reached again
        // later.
        listeners->Clear();
    });
}

void SeasonDialog::CloseDialog() {
    // This reference keeps the callback list alive through Invoke and Clear, even if the removal
    // has already destroyed the dialog and its member.
    std::shared_ptr<CallbackList<>> listeners = CloseAction;
    SceneObjectRelease::RemoveSceneObject(gameObject());
    listeners->Invoke();
    listeners->Clear();
}

void UISeasonDialogLogic::RegisterLayoutKinds() {
    engine::ComponentRegistry::Register<UISeasonDialogLogic>(
        "UISeasonDialogLogic", [](UISeasonDialogLogic& l, engine::LayoutFields& f) {
            ReadDialogFields(l, f);
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"closeBtn", &UISeasonDialogLogic::closeBtn},
                                            {"startBtn", &UISeasonDialogLogic::startBtn},
                                        });
        });
    engine::ComponentRegistry::Register<SeasonDialog>("SeasonDialog", ReadDialogFields<SeasonDialog>);
}

} // namespace game::progression
