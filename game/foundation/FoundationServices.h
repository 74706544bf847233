#pragma once

#include "engine/core/Task.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/ExperimentGroup.h"
#include "game/foundation/settings/AssetRef.h"
#include "runtime/core/Hooks.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Behaviour;
class SceneObject;
} // namespace engine

namespace runtime {
class Module;
}

namespace game {

class BackupData;
struct GameSettings;
class LogicBase;
struct LogicData;

/// What the foundation asks of the layers above it: the start-up work of later features, the
/// splash's dialog and progress reports, the windows, the store, the tutorials, progression and
/// analytics. Each answering layer fills its seams in its own install function (the game's are
/// called by app/'s composition root); docs/seams.md lists caller, filler and state of each.
/// Unfilled, a call does nothing and a query answers no (false, 0, empty). Main thread only.
struct FoundationServices final : hooks::SeamSet {
    static FoundationServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    // Start-up steps of later features; an empty step finishes at once.
    Seam<engine::Task<void>()> FetchRemoteConfig{*this, "FetchRemoteConfig"};
    Seam<void()> LoadGoodsConfigs{*this, "LoadGoodsConfigs"};
    Seam<engine::Task<void>()> LoadSeasonData{*this, "LoadSeasonData"};
    Seam<engine::Task<void>()> InitializeExperiments{*this, "InitializeExperiments"};
    /// The experiment step read "AD_Test" (`ExperimentModule::ADExperiment`): the ad rules take
    /// their interstitial cool-down from the group.
    Seam<void(ExperimentGroup)> ConfigAdCD{*this, "ConfigAdCD"};
    /// Hides the bottom banner (the loading screen opened, the no-ads purchase was granted).
    Seam<void()> DisableBanner{*this, "DisableBanner"};

    // The settings flush (Quenmark::FlushSettings) hands the asset to the managers of higher layers
    // at their places in its fixed order; an unfilled place is passed over.
    Seam<void(const GameSettings*)> SaveDailyTaskSettings{*this, "SaveDailyTaskSettings"};
    Seam<void(const GameSettings*)> SaveBoomSettings{*this, "SaveBoomSettings"};
    Seam<void(const GameSettings*)> SaveFallingSettings{*this, "SaveFallingSettings"};
    Seam<void(const GameSettings*)> SaveAttackWeightSettings{*this, "SaveAttackWeightSettings"};
    Seam<void(const GameSettings*)> SaveAbilityEvaluationSettings{*this, "SaveAbilityEvaluationSettings"};
    Seam<void(const GameSettings*)> SaveDifficultySettings{*this, "SaveDifficultySettings"};
    // The loads that follow the level records (LevelRecordModule), in this order; an unfilled one is skipped.
    Seam<void()> LoadAbilityData{*this, "LoadAbilityData"};         ///< started, not awaited
    Seam<void()> LoadDDAConfig{*this, "LoadDDAConfig"};             ///< started, not awaited
    Seam<engine::Task<void>()> LoadDate{*this, "LoadDate"};         ///< the daily challenge record, awaited
    Seam<engine::Task<void>()> LoadUserData{*this, "LoadUserData"}; ///< the daily task data, awaited

    // Texts and templates.
    /// The current language's text of a key (Locale::GetProperty); unfilled, a key reads as itself.
    Seam<std::string(std::string_view key)> LocalisedText{*this, "LocalisedText"};
    /// Sets the display language from the device: the last step of GameManager::InitializeGame.
    Seam<void()> InitializeLocale{*this, "InitializeLocale"};
    /// A new object from a settings template (Prefabs::Instantiate); unfilled, an empty root
    /// object named after the template.
    Seam<engine::SceneObject*(const PrefabRef& prefab)> InstantiatePrefab{*this, "InstantiatePrefab"};
    /// Gives an object the asset loader made back to it and answers true; false for any other
    /// object, which ResourceLoad::RemoveSceneObject then destroys.
    Seam<bool(engine::SceneObject*)> ReleaseSceneObject{*this, "ReleaseSceneObject"};
    /// The boom settings' default explosion, for a bubble colour without its own; unfilled, none.
    Seam<PrefabRef()> DefaultExplosionPrefab{*this, "DefaultExplosionPrefab"};

    // The coin level's big coin (CoinLevelManager); unfilled, both answer no.
    /// The big-coin main bubble is gone.
    Seam<bool()> IsCoinLevelEnd{*this, "IsCoinLevelEnd"};
    /// The big coin is bursting (the shooter takes no touch).
    Seam<bool()> IsCoinExploding{*this, "IsCoinExploding"};

    // The splash. Without a dialog the privacy dialog cannot open and the splash stays.
    /// Opens the privacy dialog; the dialog calls `accept` when the player accepts.
    Seam<void(std::function<void()> accept)> OpenPrivacyDialog{*this, "OpenPrivacyDialog"};
    /// Step reports for a progress display: a module started, ended (failed or not), the fraction.
    Seam<void(const runtime::Module&)> OnStepStarted{*this, "OnStepStarted"};
    Seam<void(const runtime::Module&, bool failed)> OnStepEnded{*this, "OnStepEnded"};
    Seam<void(float)> OnProgress{*this, "OnProgress"};
    /// Starts the ad library's initialisation without waiting for it (the splash's start).
    Seam<void()> InitializeAdMediation{*this, "InitializeAdMediation"};
    /// Called once the first scene was activated.
    Seam<void()> OnFirstSceneActive{*this, "OnFirstSceneActive"};

    /// Sets up the playfield's screen geometry and answers the playfield width (the hub is placed
    /// one playfield width left of the origin). Unfilled, the hub stays at the origin.
    Seam<float()> InitializeScreen{*this, "InitializeScreen"};
    /// Makes the persistent main camera's object; unfilled, start-up makes a bare "Main Camera".
    Seam<engine::SceneObject*()> MakeMainCamera{*this, "MakeMainCamera"};
    /// Makes the persistent sound component (start-up, after the hub). Unfilled, the game is silent.
    Seam<void()> MakeAudioManager{*this, "MakeAudioManager"};
    /// Puts the local-notification manager on the "NotificationManager" object and answers it
    /// (`GameManager::NotificationSender`). Unfilled, no reminders are scheduled.
    Seam<engine::Behaviour*(engine::SceneObject*)> MakeNotificationSender{*this, "MakeNotificationSender"};

    // Windows. OpenWindow (below) names the data after the window before it calls the seam.
    Seam<void(const std::string& name, std::shared_ptr<LogicData> data, std::function<void(LogicBase*)> loaded)>
        OpenWindow{*this, "OpenWindow"};
    Seam<void(std::string_view name)> CloseWindow{*this, "CloseWindow"};

    // The store.
    /// Shop features are on.
    Seam<bool()> IsShopActive{*this, "IsShopActive"};
    /// Adds and removes a listener of the store's signal that its configuration has loaded (after
    /// which IsShopActive may answer otherwise).
    Seam<void(EventCallback<> listener)> AddShopConfigLoaded{*this, "AddShopConfigLoaded"};
    Seam<void(const EventCallback<>& listener)> RemoveShopConfigLoaded{*this, "RemoveShopConfigLoaded"};
    /// A restored backup's ad removal (the store mirrors it in the preference "haveFreeAD").
    Seam<void(bool removed)> RestoreAdRemoval{*this, "RestoreAdRemoval"};
    /// The coins saved in the piggy bank, and their restore from a backup.
    Seam<int()> PiggyGoldCount{*this, "PiggyGoldCount"};
    Seam<void(int gold)> RestorePiggyGoldCount{*this, "RestorePiggyGoldCount"};
    /// The ad layer, after an interstitial was shown: true when the store took the continuation (its
    /// no-ads offer runs it once when it closes); false (and unfilled): the caller runs it itself.
    Seam<bool(std::function<void()> continuation)> OnCloseInterAD{*this, "OnCloseInterAD"};

    // Progression.
    /// Fills the daily-challenge members of a backup record, and takes them from a validated one.
    Seam<void(BackupData& data)> BackUpDailyChallenge{*this, "BackUpDailyChallenge"};
    Seam<void(const BackupData& data)> RestoreDailyChallenge{*this, "RestoreDailyChallenge"};
    /// Stores the daily-task record (TaskSystemManager::taskUserData); unfilled, completes at once.
    Seam<engine::Task<void>()> SaveTaskUserData{*this, "SaveTaskUserData"};

    // Tutorials.
    /// Forgets the guide keys shown in the current level.
    Seam<void()> ClearLevelGuideFlags{*this, "ClearLevelGuideFlags"};

    // Analytics and developer tools.
    /// Commits the pending derived events (the game pauses, resumes or quits).
    Seam<void()> CommitDerivedEvents{*this, "CommitDerivedEvents"};
    /// Whether the local-notification manager reports a notification that opened the application.
    Seam<bool()> OpenedFromNotification{*this, "OpenedFromNotification"};
    /// Starts counting the install-day conversion events (the start-up chain completed).
    Seam<void()> StartConversionEvents{*this, "StartConversionEvents"};
    /// Zeroes the play-behaviour counters (every level reset).
    Seam<void()> ResetUserActions{*this, "ResetUserActions"};
    /// Opens the developer replay of recorded shots (the hub's L key).
    Seam<void()> OpenReplayUI{*this, "OpenReplayUI"};

private:
    FoundationServices() : SeamSet("FoundationServices") {}
};

/// Opens the window template `name` with the data (a new one when absent), whose uiName becomes
/// the name; `loaded` is called with the window's logic once it is made. Until the window layer
/// fills FoundationServices::OpenWindow nothing opens and the data's loadFailed is called.
void OpenWindow(const std::string& name, std::shared_ptr<LogicData> data = nullptr,
                std::function<void(LogicBase*)> loaded = nullptr);

} // namespace game
