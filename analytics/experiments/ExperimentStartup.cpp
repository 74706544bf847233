/*
 * Connects the game's loading steps to the remote configuration and the experiment client.
 * InstallLoadSeams places two coroutines in FoundationServices: the fetch throws when there is no
 * remote configuration, while the experiment step carries on without one. The experiment step
 * fills static fields of ExperimentModule, first the remote switches and then the groups, which it
 * asks for once the client's start has completed.
 */
#include "analytics/experiments/ExperimentStartup.h"

#include "analytics/experiments/ExperimentClient.h"
#include "analytics/game/PutonConfig.h"
#include "engine/core/Console.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/startup/LoadModules.h"
#include "runtime/core/K.h"
#include "runtime/services/IRemoteConfig.h"

#include <stdexcept>

namespace Kelvra {

namespace {

/// The remote integer of a key, or nothing when it is missing, not a number or not served.
std::optional<std::int64_t> RemoteLong(IRemoteConfig& remote, std::string_view key) {
    // A throwing lookup is logged and treated as a missing key, so one bad value does not end the
    // start-up step.
    try {
        auto value = remote.GetValue(key, RemoteConfig::RemoteSource::Remote);
        return value ? value->TryLong() : std::nullopt;
    } catch (const std::exception& e) {
        engine::Console::LogWarning(std::string("ExperimentModule : ") + e.what());
        return std::nullopt;
    }
}

void ReadSwitch(IRemoteConfig& remote, std::string_view key, int& field) {
    // Without a remote value the field keeps what it held before.
    if (auto value = RemoteLong(remote, key)) {
        // 4294967297 becomes 1, and -1 stays -1.
        field = static_cast<int>(static_cast<std::uint32_t>(*value)); // the low 32 bits
    }
}

} // namespace

void ExperimentStartup::InstallLoadSeams() {
    auto& seams = game::FoundationServices::Get();
    seams.FetchRemoteConfig = &ExperimentStartup::FetchRemoteConfig;
    seams.InitializeExperiments = &ExperimentStartup::InitializeExperiments;
}

engine::Task<void> ExperimentStartup::FetchRemoteConfig() {
    auto* remote = K::Resolve<IRemoteConfig>();
    if (remote == nullptr) {
        throw std::runtime_error("no remote configuration");
    }
    auto operation = remote->GetFetchResultAsync(RemoteConfig::RemoteSource::Remote);
    const RemoteConfig::FetchResult result = co_await *operation;
    if (result != RemoteConfig::FetchResult::Success) {
        throw std::runtime_error("the remote configuration's fetch failed");
    }
}

engine::Task<void> ExperimentStartup::InitializeExperiments() {
    auto* remote = K::Resolve<IRemoteConfig>();
    if (remote != nullptr) {
        ReadSwitch(*remote, game::ExperimentModule::KeyDayNightCycle, game::ExperimentModule::dayNightCycle);
        ReadSwitch(*remote, game::ExperimentModule::KeyStepLevelMax, game::ExperimentModule::stepLevelMax);
        ReadSwitch(*remote, game::ExperimentModule::KeyMoveLevelMax, game::ExperimentModule::moveLevelMax);
    }
    // Receives the pointer as resolved, null included.
    game::PutonConfig::InitPutonConfig(remote);
    auto configuration = std::make_shared<InitialConfiguration>();
    configuration->RemoteTimeoutInMs = 0;
    // Registered before Initialize gets the configuration. The handler answers A for the new level
    // experiment when a local archive of the earlier level experiment exists, and Invalidate for
    // other names. It captures nothing, so it may outlive this coroutine.
    configuration->AddMigrateEvent([](const std::string& name) {
        if (name == game::ExperimentModule::KeyNewLevelType &&
            ExperimentClient::GetExperimentArchive(game::ExperimentModule::KeyLevelType, ExperimentMode::Local) !=
                nullptr) {
            return ExperimentGroup::A;
        }
        return ExperimentGroup::Invalidate;
    });
    auto start = ExperimentClient::Initialize(configuration);
    // An exception from the start leaves here, and the group fields below then keep their earlier
    // values.
    co_await start;
    game::ExperimentModule::NewLevelGroup = ExperimentClient::WhichGroup(game::ExperimentModule::KeyNewLevelType);
    game::ExperimentModule::ADExperiment = ExperimentClient::WhichGroup(game::ExperimentModule::KeyAdTest);
    // Has to follow the assignment of ADExperiment, whose value it passes on.
    hooks::Call(game::FoundationServices::Get().ConfigAdCD, game::ExperimentModule::ADExperiment);
    game::ExperimentModule::HardLevelGroup = ExperimentClient::WhichGroup(game::ExperimentModule::KeyHardLevelFrequnce);
}

} // namespace Kelvra
