/*
 * Copies the decorator records of the settings asset into a map keyed by kind and answers lookups
 * from it. SaveSettings fills the map; until then, and after a reset, Config finds nothing.
 */
#include "game/foundation/settings/DecoratorsManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/settings/SettingsCheck.h"

namespace game {

namespace {

std::map<BubbleDecorator, DecoratorObject>& Map() {
    static std::map<BubbleDecorator, DecoratorObject> decorators;
    return decorators;
}

} // namespace

void DecoratorsManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    const auto& piece = Require(gs.decorators, "DecoratorSettings");
    if (!piece.decorators || piece.decorators->empty()) {
        ThrowMissing("decorators");
    }
    // Cleared only after the checks, so a throw above leaves the earlier records in place.
    auto& map = Map();
    map.clear();
    for (const DecoratorObject& record : *piece.decorators) {
        // When two records share a type, the later one wins.
        map[record.type] = record;
    }
}

const DecoratorObject* DecoratorsManager::Config(int decorator) {
    auto& map = Map();
    auto it = map.find(static_cast<BubbleDecorator>(decorator));
    // Points into the map, so the next SaveSettings or reset ends its validity.
    return it == map.end() ? nullptr : &it->second;
}

const std::map<BubbleDecorator, DecoratorObject>& DecoratorsManager::Decorators() noexcept { return Map(); }

void DecoratorsManager::ResetForTests() { Map().clear(); }

namespace {
const engine::ResetOnce resetDecoratorsManager{"game::DecoratorsManager", [] { DecoratorsManager::ResetForTests(); }};
} // namespace

} // namespace game
