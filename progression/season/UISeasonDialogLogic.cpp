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
#include "game/foundation/hub/ResourceLoad.h"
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

bool RewardsWait() {
    SeasonManager& season = SeasonManager::Instance();
    return season.SeasonInfo().seasonIndex >= 0 && season.GetTipsCount() > 0;
}

void OpenPaid(std::function<void(bool)> onClose) {
    auto paid = std::make_shared<ui::PaySuccessData>();
    paid->taskRewards = PayLeftOverRewards();
    paid->OnClose = std::move(onClose);
    paid->isPay = false;
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_PaySuccess, paid);
}

void OpenPanel(std::function<void()> action) {
    auto data = std::make_shared<LogicData>();
    data->action = std::move(action);
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_SeasonPanel, data);
}

} // namespace

std::shared_ptr<const Algorithm::Node<Rewards::TaskRewards>> PayLeftOverRewards() {
    SeasonManager& season = SeasonManager::Instance();
    std::shared_ptr<const RewardList> chain(season.GetAllUnGotPrize());
    for (const auto& task : season.Tasks()) {
        if (task->GetStatus() == TaskStatus::CompletedNotGet) {
            task->SetStatus(TaskStatus::Got);
            season.SeasonInfo().SetItem(task->GetIndex(), static_cast<std::int32_t>(TaskStatus::Got));
        }
    }
    season.Save();
    return chain;
}

// ---- UISeasonDialogLogic -------------------------------------------------------------------------

void UISeasonDialogLogic::OnLoad(LogicData& data) {
    CloseAction = data.action;
    engine::Handle<UISeasonDialogLogic> self(this);
    if (closeBtn) {
        closeBtn->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->CloseDialog();
            }
        });
    }
    if (startBtn) {
        startBtn->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->Enter();
            }
        });
    }
    GuideManager::Instance().AddOverLayer(GuideTrigger::LEVEL_LIST);
    Analytics::Get().OnNewSeasonDialogShown();
    if (seasonTopText) {
        seasonTopText->text = Locale::SeasonDialogNewSeasonContent(SeasonManager::GetSeasonIndex() + 1,
                                                                   SeasonManager::GetLeastDays(), HoursLeftToday());
    }
    SeasonStartSound();
    _hasReward = RewardsWait();
}

void UISeasonDialogLogic::Enter() {
    if (_hasReward) {
        _hasReward = false;
        engine::Handle<UISeasonDialogLogic> self(this);
        OpenPaid([self](bool) {
            if (self.IsAlive()) {
                self->Enter();
            }
        });
        return;
    }
    Analytics::Get().OnSeasonDialogEnter();
    SeasonManager::Instance().StartNewSeason();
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
    Analytics::Get().OnNewSeasonDialogShown();
    if (seasonTopText) {
        seasonTopText->text = Locale::SeasonDialogNewSeasonContent(
            SeasonManager::GetSeasonIndex() + 1, SeasonManager::GetLeastDays(), SeasonManager::GetLeastHours());
    }
    SeasonStartSound();
    SeasonManager& season = SeasonManager::Instance();
    if (season.GetTipsCount() <= 0 || season.SeasonInfo().seasonIndex < 0) {
        _hasReward = false;
        if (seasonBottomText) {
            seasonBottomText->gameObject()->SetActive(false);
        }
        if (engine::RectTransform* content = contentTransform.Get()) {
            content->sizeDelta = {content->sizeDelta.x, 1000};
        }
    } else {
        _hasReward = true;
        if (seasonBottomText) {
            seasonBottomText->gameObject()->SetActive(true);
        }
    }
}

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
    if (_hasReward) {
        _hasReward = false;
        engine::Handle<SeasonDialog> self(this);
        OpenPaid([self](bool) {
            if (self.IsAlive()) {
                self->Enter();
            }
        });
        return;
    }
    Analytics::Get().OnSeasonDialogEnter();
    SeasonManager::Instance().StartNewSeason();
    // The panel's close raises ours after this object went.
    std::shared_ptr<CallbackList<>> listeners = CloseAction;
    ResourceLoad::RemoveSceneObject(gameObject());
    OpenPanel([listeners] {
        listeners->Invoke();
        listeners->Clear();
    });
}

void SeasonDialog::CloseDialog() {
    std::shared_ptr<CallbackList<>> listeners = CloseAction;
    ResourceLoad::RemoveSceneObject(gameObject());
    listeners->Invoke();
    listeners->Clear();
}

void UISeasonDialogLogic::RegisterLayoutKinds() {
    using namespace ui::LayoutNodes;
    engine::ComponentRegistry::Register<UISeasonDialogLogic>(
        "UISeasonDialogLogic", [](UISeasonDialogLogic& l, engine::LayoutFields& f) {
            l.seasonTopText = Component<engine::Text>(f, "seasonTopText");
            l.seasonBottomText = Component<engine::Text>(f, "seasonBottomText");
            l.contentTransform = Component<engine::RectTransform>(f, "contentTransform");
            l.closeBtn = Component<engine::Button>(f, "closeBtn");
            l.startBtn = Component<engine::Button>(f, "startBtn");
        });
    engine::ComponentRegistry::Register<SeasonDialog>("SeasonDialog", [](SeasonDialog& d, engine::LayoutFields& f) {
        d.seasonTopText = Component<engine::Text>(f, "seasonTopText");
        d.seasonBottomText = Component<engine::Text>(f, "seasonBottomText");
        d.contentTransform = Component<engine::RectTransform>(f, "contentTransform");
    });
}

} // namespace game::progression
