/*
 * Declares the modules that Launcher::Awake links into the start-up chain. Each gives a name, a
 * total for its progress and one protected loading method. Those derived from Module return a
 * task, while those derived from CoroutineModule return a routine that yields its waits. The
 * modules share little state; the remote fetch's outcome is kept in a static so that it can be
 * read without the module.
 */
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "game/foundation/common/ExperimentModule.h"
#include "runtime/core/CoroutineModule.h"
#include "runtime/core/Module.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game {

/// Moves the flags older versions kept under keys of their own into the tutorial flags.
class PrefsMigrateModule final : public runtime::Module {
public:
    std::string Name() const override { return "PrefsMigrate"; }
    std::int32_t Total() const override { return 5; }

protected:
    engine::Task<void> LoadLogic() override;
};

namespace LoadModules {
// Success is also the value before a fetch has ended, so by itself it does not prove that one took
// place.
enum class FetchResult { Success = 0, Failure = 1 };

/// Waits for the remote configuration's fetch at most 3 seconds of unscaled time; never fails.
class RemoteConfigModule final : public runtime::CoroutineModule {
public:
    static constexpr std::string_view KeyDdaConfig = "dda_config";
    /// Written by the fetch's continuation, which may run on a worker thread.
    static inline std::atomic<LoadModules::FetchResult> FetchResult{LoadModules::FetchResult::Success};
    std::string Name() const override { return "RemoteConfig"; }
    std::int32_t Total() const override { return 30; }

protected:
    engine::Routine LoadWithCoroutine() override;
};
} // namespace LoadModules

// Start-up goes on without the backup when its fetch takes too long.
class BackupModule final : public runtime::Module {
public:
    std::string Name() const override { return "BackupModule"; }
    std::int32_t Total() const override { return 20; }

protected:
    engine::Task<void> LoadLogic() override;
};

// Loads two tables one after the other.
class TableConfigModule final : public runtime::CoroutineModule {
public:
    std::string Name() const override { return "TableConfig"; }
    // Progress is posted against this total: 3 after the first table and 5, the whole, after the
    // second.
    std::int32_t Total() const override { return 5; }

protected:
    engine::Routine LoadWithCoroutine() override;
};

class PurchaseConfigModule final : public runtime::CoroutineModule {
public:
    std::string Name() const override { return "PurchaseConfig"; }
    std::int32_t Total() const override { return 5; }

protected:
    engine::Routine LoadWithCoroutine() override;
};

// Completes at once when no season hook is set.
class SeasonConfigModule final : public runtime::Module {
public:
    std::string Name() const override { return "SeasonConfig"; }
    std::int32_t Total() const override { return 10; }

protected:
    engine::Task<void> LoadLogic() override;
};

// Loads the game settings asset and passes it to Quenmark.
class BubbleConfigModule final : public runtime::CoroutineModule {
public:
    std::string Name() const override { return "BubbleConfig"; }
    std::int32_t Total() const override { return 20; }

protected:
    engine::Routine LoadWithCoroutine() override;
};

class LevelConfigModule final : public runtime::CoroutineModule {
public:
    std::string Name() const override { return "LevelConfigModule"; }
    std::int32_t Total() const override { return 30; }

protected:
    engine::Routine LoadWithCoroutine() override;
};

// Uses a manager of its own, apart from the assets LevelConfigModule loads.
class CoinLevelConfigModule final : public runtime::CoroutineModule {
public:
    std::string Name() const override { return "CoinLevelConfigModule"; }
    std::int32_t Total() const override { return 5; }

protected:
    engine::Routine LoadWithCoroutine() override;
};

} // namespace game
