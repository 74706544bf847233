/*
 * Holds the work of the start-up modules, from moving old preferences to loading level data. A
 * module either awaits tasks in LoadLogic or yields load operations from LoadWithCoroutine, and
 * much of the work is delegated to hooks and managers. The remote configuration and the backup
 * fetch each run detached with a 3 second limit, so a slow network cannot hold up the start.
 * Experiment groups are applied only after their hook has finished, using the stored install
 * version.
 */
#include "game/foundation/startup/LoadModules.h"

#include "engine/core/Engine.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/common/WaitFor.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/LevelAssets.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/foundation/settings/TableConstant.h"
#include "game/foundation/settings/TableTest.h"
#include "game/foundation/startup/GameStartup.h"
#include "runtime/async/CoroutineAwaiter.h"

#include <array>
#include <memory>
#include <optional>

namespace game {

namespace {
/// Guide flags of older versions, each kept under its element's name followed by "_guide".
const std::array<FlagKey, 9>& OldGuideFlags() {
    // Built on the first call rather than at program start, so it does not depend on when the
    // constants it copies are initialized.
    static const std::array<FlagKey, 9> flags = {
        BubbleColor::CLOUD,     BubbleColor::BOUND_CHARGE, BubbleColor::FURNACE,     BubbleAttachment::EARTH_DRAGON,
        BubbleAttachment::VINE, BubbleAttachment::METAL,   BubbleAttachment::CANARY, BubbleAttachment::FLUTTER_CLOUD,
        BubbleDecorator::Energy};
    return flags;
}

/// Flags of older versions kept under their own text; the last three were stored so by builds
/// that had no flag store yet.
constexpr std::array<std::string_view, 11> kPlainFlags = {
    "purchaseIDstarterpack", "purchaseIDremovepopupads", "purchaseIDlevelclear", "StartPiggyBank", "PiggyBank500",
    "PiggyBank1000",         "FirstStarterPack",         "ShowStarterPack",      "ReviveFree",     "IsPurchased",
    "ShowStarterPack19"};

// Only a stored 1 turns the flag on; another value turns it off. A missing key leaves the flag as
// it is, so running the migration again does not reset flags already moved.
void MoveFlag(const std::string& oldKey, const FlagKey& flag) {
    if (!engine::PlayerPrefs::HasKey(oldKey)) {
        return;
    }
    GuideComponent::ToggleFlag(flag, engine::PlayerPrefs::GetInt(oldKey) == 1);
    engine::PlayerPrefs::DeleteKey(oldKey);
}
} // namespace

engine::Task<void> PrefsMigrateModule::LoadLogic() {
    // Deletes the consecutive keys that hold 1, starting at 3, and stops at the first that does
    // not. With 3 and 4 set and 5 missing, two keys go and the loop ends at 5.
    for (int n = 3;; ++n) {
        const std::string key = "SetUserActionScore_" + std::to_string(n);
        if (engine::PlayerPrefs::GetInt(key, 0) != 1) {
            break;
        }
        engine::PlayerPrefs::DeleteKey(key);
    }
    for (const FlagKey& flag : OldGuideFlags()) {
        MoveFlag(flag.Text() + "_guide", flag);
    }
    // Here the old key and the new flag share the same text.
    for (std::string_view flag : kPlainFlags) {
        MoveFlag(std::string(flag), FlagKey(flag));
    }
    // A failure stays pending and in SaveFailures, which the run's end reports.
    (void)engine::PlayerPrefs::Save();
    co_return;
}

namespace LoadModules {
engine::Routine RemoteConfigModule::LoadWithCoroutine() {
    // Without a fetch hook the module ends at once and FetchResult keeps its value.
    if (!FoundationServices::Get().FetchRemoteConfig) {
        co_return;
    }
    std::function<engine::Task<void>()> fetch = [] {
        return hooks::CallOr(FoundationServices::Get().FetchRemoteConfig, engine::CompletedTask());
    };
    // Shared because the fetch may outlive this routine after the time limit, and atomic because
    // it may finish on another thread.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    engine::Forget(
        [](std::function<engine::Task<void>()> run, std::shared_ptr<std::atomic<bool>> done) -> engine::Task<void> {
            // The hook is called inside the try, so an exception thrown before its first
            // suspension also counts as a failure.
            try {
                co_await run();
                RemoteConfigModule::FetchResult.store(LoadModules::FetchResult::Success);
            } catch (...) {
                RemoteConfigModule::FetchResult.store(LoadModules::FetchResult::Failure);
            }
            // Stored after the result, so whoever sees the fetch as finished also sees how it
            // ended.
            done->store(true);
        }(fetch, finished));
    // A start at 10.0 gives up at 13.0. The fetch itself goes on and can still write FetchResult
    // later.
    const double until = engine::Engine::Current().RealtimeSinceStartup() + 3.0;
    engine::WaitUntil wait{
        [finished, until] { return finished->load() || engine::Engine::Current().RealtimeSinceStartup() >= until; }};
    co_yield std::move(wait);
}
} // namespace LoadModules

engine::Task<void> BackupModule::LoadLogic() {
    // This step has no time limit, and an error in it ends the module before the fetch begins.
    co_await BackupManager::Initialize();
    // Three states: an empty optional while the fetch runs, a null pointer after success, and the
    // exception after a failure.
    auto fetch = std::make_shared<std::optional<std::exception_ptr>>();
    engine::Forget([](std::shared_ptr<std::optional<std::exception_ptr>> outcome) -> engine::Task<void> {
        try {
            co_await BackupManager::FetchCoreBackup();
            *outcome = nullptr;
        } catch (...) {
            *outcome = std::current_exception();
        }
    }(fetch));
    const double until = engine::Engine::Current().RealtimeSinceStartup() + 3.0;
    auto wait1 = WaitFor(
        [fetch, until] { return fetch->has_value() || engine::Engine::Current().RealtimeSinceStartup() >= until; });
    co_await wait1;
    // The optional must be tested before it is read, since it is still empty after a time-out. A
    // failure within the limit is rethrown to the loader; a later one stays in the shared state
    // and is not reported here.
    if (fetch->has_value() && **fetch) {
        std::rethrow_exception(**fetch);
    }
}

engine::Routine TableConfigModule::LoadWithCoroutine() {
    co_yield Table::TableConstant::Init();
    PostProgress(3);
    co_yield Table::TableTest::Init();
    PostProgress(5);
}

engine::Routine PurchaseConfigModule::LoadWithCoroutine() {
    hooks::Call(FoundationServices::Get().LoadGoodsConfigs);
    // There is nothing to wait for, but the co_return is what makes this function a coroutine.
    co_return;
}

engine::Task<void> SeasonConfigModule::LoadLogic() {
    co_await hooks::CallOr(FoundationServices::Get().LoadSeasonData, engine::CompletedTask());
}

// Group B turns on only the bullet count, C only the level index, D both and A neither. Group D
// with install version 110 sets both; with 108, or -1 for none stored, both stay off.
void ExperimentModule::ApplyHardLevelGroup(ExperimentGroup group, int installVersion) {
    if (installVersion <= 108) {
        isLevelIndexModify = false;
        isNewDDABulletCount = false;
        return;
    }
    switch (group) {
    case ExperimentGroup::A:
        isLevelIndexModify = false;
        isNewDDABulletCount = false;
        break;
    case ExperimentGroup::B:
        isLevelIndexModify = false;
        isNewDDABulletCount = true;
        break;
    case ExperimentGroup::C:
        isLevelIndexModify = true;
        isNewDDABulletCount = false;
        break;
    case ExperimentGroup::D:
        isLevelIndexModify = true;
        isNewDDABulletCount = true;
        break;
    // A group outside A to D leaves both switches as they were.
    default: break;
    }
}

engine::Task<void> ExperimentModule::LoadLogic() {
    // The remote values keep their defaults until the remote configuration is there.
    PostProgress(10);
    co_await hooks::CallOr(FoundationServices::Get().InitializeExperiments, engine::CompletedTask());
    // HardLevelGroup is read after the await, so a group assigned by the hook's task is the one
    // applied.
    ApplyHardLevelGroup(HardLevelGroup, VersionHandler::GetInstallVersion());
    PostProgress(20);
}

engine::Routine BubbleConfigModule::LoadWithCoroutine() {
    // The yield lets the asset load over several frames before Load reads it.
    co_yield engine::Resources::LoadAsync(GameSettings::AssetKey);
    // The managers may keep pointers into the asset, so it lives for the process.
    static std::shared_ptr<GameSettings> loaded;
    // If Load returns nothing, the pointer keeps what it held, which is null on the first run.
    if (std::optional<GameSettings> settings = GameSettings::Load()) {
        loaded = std::make_shared<GameSettings>(std::move(*settings));
    }
    Quenmark::LoadBubbleConfigs(loaded.get());
}

engine::Routine LevelConfigModule::LoadWithCoroutine() { co_yield LevelResources::Assets().LoadLevelAsync(); }

engine::Routine CoinLevelConfigModule::LoadWithCoroutine() { co_yield CoinLevelManager::Ins().LoadLevelAsync(); }

} // namespace game
