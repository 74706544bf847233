/*
 * Keeps one process-wide copy of the kill setting, which SaveSettings fills and the reset hook
 * registered at the end empties.
 */
#include "game/foundation/settings/KillSettingManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/settings/SettingsCheck.h"

namespace game {

namespace {

std::optional<KillSetting>& Stored() {
    static std::optional<KillSetting> condition;
    return condition;
}

} // namespace

void KillSettingManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    // The copy comes before the check, so an absent piece clears what an earlier call stored and
    // then raises.
    Stored() = gs.killSetting;
    Require(Stored(), "killSetting");
}

const std::optional<KillSetting>& KillSettingManager::condition() noexcept { return Stored(); }

void KillSettingManager::ResetForTests() { Stored().reset(); }

namespace {
const engine::ResetOnce resetKillSettingManager{"game::KillSettingManager",
                                                [] { KillSettingManager::ResetForTests(); }};
} // namespace

} // namespace game
