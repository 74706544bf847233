/*
 * Fills the analytics seams through one shared installation record; Uninstall clears that record
 * and then empties the facade.
 */
#include "analytics/Install.h"

#include "analytics/experiments/ExperimentStartup.h"
#include "analytics/game/GameAnalytics.h"
#include "analytics/game/TelemetrySeams.h"
#include "engine/core/ProcessState.h"
#include "game/foundation/hub/Analytics.h"
#include "runtime/core/Installation.h"

namespace game::analytics {

namespace {
engine::ProcessState<hooks::Installation> installed{"game::analytics::Install"};
} // namespace

void Install() {
    installed->Fill([] {
        InstallTelemetrySeams();
        Kelvra::ExperimentStartup::InstallLoadSeams();
        GameAnalytics::Install();
    });
}

void Uninstall() {
    installed->Clear();
    // The facade is reset here by its own call, in addition to clearing the installation record.
    Analytics::Install(nullptr);
}

} // namespace game::analytics
