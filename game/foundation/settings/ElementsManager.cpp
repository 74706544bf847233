/*
 * Keeps one copy of the asset's special elements and hands it out by const reference.
 */
#include "game/foundation/settings/ElementsManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/settings/SettingsCheck.h"

namespace game {

namespace {

std::optional<SpecialElementSettings>& Stored() {
    static std::optional<SpecialElementSettings> settings;
    return settings;
}

} // namespace

void ElementsManager::SaveSettings(const GameSettings* settings) {
    // The check runs before the assignment, so a throw keeps the stored value, while an asset
    // without the piece replaces it with nothing.
    Stored() = detail::RequireSettings(settings).specialElements;
}

const std::optional<SpecialElementSettings>& ElementsManager::Settings() noexcept { return Stored(); }

void ElementsManager::ResetForTests() { Stored().reset(); }

namespace {
const engine::ResetOnce resetElementsManager{"game::ElementsManager", [] { ElementsManager::ResetForTests(); }};
} // namespace

} // namespace game
