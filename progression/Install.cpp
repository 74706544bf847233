#include "progression/Install.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"
#include "game/play/PlayServices.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "progression/challenge/UIDailyChallengeDialogLogic.h"
#include "progression/challenge/UIDailyChallengeStartLogic.h"
#include "progression/notifications/NotificationHost.h"
#include "progression/rewards/UIBoxVictoryLogic.h"
#include "progression/rewards/UIGetBoxTaskLogic.h"
#include "progression/rewards/UIGetRewardLogic.h"
#include "progression/season/SeasonBanner.h"
#include "progression/season/SeasonManager.h"
#include "progression/season/SeasonNotification.h"
#include "progression/season/UISeasonDialogLogic.h"
#include "progression/season/UISeasonPanelLogic.h"
#include "progression/signin/UIWeeklySignInDialogLogic.h"
#include "progression/signin/WeekSignGuideAction.h"
#include "progression/signin/WeekSignManager.h"
#include "progression/tasks/TaskBanner.h"
#include "progression/tasks/TaskSystemManager.h"
#include "progression/tasks/UITaskDialogLogic.h"
#include "progression/wheel/TurnTableChecker.h"
#include "progression/wheel/TurnTableManager.h"
#include "progression/wheel/UIBigTurnTableLogic.h"
#include "runtime/core/Installation.h"
#include "store/game/StoreServices.h"
#include "ui/UiServices.h"

namespace game::progression {

namespace {

engine::ProcessState<hooks::Installation> installed{"game::progression::Install"};

void Fill() {
    UIGetRewardLogic::RegisterLayoutKind();
    UIGetBoxTaskLogic::RegisterLayoutKind();
    UIWeeklySignInDialogLogic::RegisterLayoutKinds();
    // The daily tasks: their counters, record and schedule, the map's banner and the task window.
    TaskBanner::RegisterLayoutKinds();
    UITaskDialogLogic::RegisterLayoutKind();
    TaskSystemManager::InstallSeams();
    // The daily challenge: its month record, the coin bursts, its events and the backup fields.
    DailyChallengeManager::InstallSeams();
    UIDailyChallengeStartLogic::RegisterLayoutKind();
    UIDailyChallengeDialogLogic::RegisterLayoutKind();
    ui::UiServices::Get().AttachTaskBanner = [](engine::SceneObject* root) { TaskBanner::Attach(root); };
    // The victory treasure box and the lucky wheel.
    UIBoxVictoryLogic::RegisterLayoutKind();
    UIBigTurnTableLogic::RegisterLayoutKind();
    TurnTableChecker::RegisterLayoutKind();
    auto& store = StoreServices::Get();
    // The icon bar hides its sign-in button once today is signed.
    store.SignedToday = [] { return WeekSignManager::SignedToday(); };
    // ... and shows the wheel's while it is unlocked and spins remain today.
    store.UnlockedTurnTable = [] { return TurnTableManager::UnlockedTurnTable(); };
    store.HaveTurnTableCount = [] { return TurnTableManager::HaveTurnTableCount(); };
    // A return home from a level lets the sign-in open by itself again.
    play::PlayServices::Get().ClearWeekSignIgnoreOnce = [] { WeekSignGuideAction::ignoreOnce = false; };
    // The reminders' host on "NotificationManager"; a tap on one may have opened the game.
    auto& foundation = FoundationServices::Get();
    foundation.MakeNotificationSender = [](engine::SceneObject* object) -> engine::Behaviour* {
        return object != nullptr ? object->AddComponent<NotificationHost>() : nullptr;
    };
    foundation.OpenedFromNotification = [] { return engine::LocalNotifications::OpenedBy().has_value(); };
    // The season: its record is loaded at start-up whatever the daily-task switch says.
    UISeasonPanelLogic::RegisterLayoutKinds();
    UISeasonDialogLogic::RegisterLayoutKinds();
    SeasonNotification::RegisterLayoutKind();
    SeasonBanner::RegisterLayoutKind();
    foundation.LoadSeasonData = [] { return SeasonManager::Instance().LoadSeasonData(); };
}

} // namespace

void Install() { installed->Fill(&Fill); }

void Uninstall() { installed->Clear(); }

} // namespace game::progression
