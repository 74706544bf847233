/*
 * Stores the push-out conditions as a flat list in asset order and finds them by layer number.
 * SaveSettings must have succeeded before GetExtrusionCondition can return; on the empty list it
 * throws.
 */
#include "game/foundation/settings/ExtrusionManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/settings/SettingsCheck.h"

#include <stdexcept>

namespace game {

namespace {

std::vector<ExtrusionCondition>& List() {
    static std::vector<ExtrusionCondition> conditions;
    return conditions;
}

} // namespace

void ExtrusionManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    const auto& piece = Require(gs.extrusionSettings, "ExtrusionSettings");
    if (!piece.extrusionConditions || piece.extrusionConditions->empty()) {
        ThrowMissing("extrusionConditions");
    }
    // Reached only with a non-empty list; a throw above leaves the old conditions in use.
    List() = *piece.extrusionConditions;
}

// Counts entries without reading their layer values: three conditions give 2, and an empty store
// gives -1.
int ExtrusionManager::GetExtrusionCount() noexcept { return static_cast<int>(List().size()) - 1; }

const ExtrusionCondition& ExtrusionManager::GetExtrusionCondition(int layer) {
    // A scan, so the list need not be sorted by layer. The returned reference lasts until the list
    // is next replaced or cleared.
    for (const ExtrusionCondition& condition : List()) {
        if (condition.layer == layer) {
            return condition;
        }
    }
    throw std::runtime_error("查找挤压条件失败.");
}

const std::vector<ExtrusionCondition>& ExtrusionManager::ExtrusionConditions() noexcept { return List(); }

void ExtrusionManager::ResetForTests() { List().clear(); }

namespace {
const engine::ResetOnce resetExtrusionManager{"game::ExtrusionManager", [] { ExtrusionManager::ResetForTests(); }};
} // namespace

} // namespace game
