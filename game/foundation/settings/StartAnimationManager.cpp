/*
 * Keeps one process-wide slot for the level-start animation settings, filled by SaveSettings and
 * emptied by the registered reset.
 */
#include "game/foundation/settings/StartAnimationManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/settings/SettingsCheck.h"

namespace game {

namespace {

// Being a function-local static, the slot is built on first use, whichever static initialiser or
// caller comes first.
std::optional<StartAnimationSetting>& Stored() {
    static std::optional<StartAnimationSetting> conditions;
    return conditions;
}

} // namespace

void StartAnimationManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    Stored() = gs.startAnimationSetting;
    Require(Stored(), "startAnimationSetting");
}

// Returns the slot itself, so a later SaveSettings or reset shows through a reference kept from
// here.
const std::optional<StartAnimationSetting>& StartAnimationManager::Conditions() noexcept { return Stored(); }

void StartAnimationManager::ResetForTests() { Stored().reset(); }

namespace {
const engine::ResetOnce resetStartAnimationManager{"game::StartAnimationManager",
                                                   [] { StartAnimationManager::ResetForTests(); }};
} // namespace

} // namespace game
