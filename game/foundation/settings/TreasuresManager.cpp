/*
 * Holds the treasure pictures in two maps keyed by kind, together with one prefab reference, in a
 * single process-wide state. SaveSettings checks the settings piece by piece and fills that state;
 * the getters then read from it. Before that, lookups give unset references.
 */
#include "game/foundation/settings/TreasuresManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/settings/SettingsCheck.h"

namespace game {

namespace {

struct State {
    std::map<BubbleTreasure, SpriteRef> images;
    std::map<BubbleTreasure, SpriteRef> bgImages;
    PrefabRef treasurePrefab;
};

State& S() {
    static State state;
    return state;
}

// The number is cast without a range check: one that matches no entry just gives an unset
// reference. Using find rather than operator[] keeps a lookup from inserting entries.
SpriteRef Lookup(const std::map<BubbleTreasure, SpriteRef>& map, int treasure) {
    auto it = map.find(static_cast<BubbleTreasure>(treasure));
    return it == map.end() ? SpriteRef{} : it->second;
}

} // namespace

void TreasuresManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    const auto& piece = Require(gs.treasures, "TreasureSettings");
    State& s = S();
    s.treasurePrefab = piece.treasurePrefab;
    if (s.treasurePrefab.empty()) {
        ThrowMissing("treasurePrefab");
    }
    // An absent list and an empty one are reported alike.
    if (!piece.treasures || piece.treasures->empty()) {
        ThrowMissing("treasures");
    }
    for (const TreasureObject& record : *piece.treasures) {
        // Both maps receive the same keys; when a kind is listed twice, the later record wins.
        s.images[record.treasure] = record.sprite;
        s.bgImages[record.treasure] = record.spritebg;
    }
}

SpriteRef TreasuresManager::Sprite(int treasure) { return Lookup(S().images, treasure); }

SpriteRef TreasuresManager::Bg(int treasure) { return Lookup(S().bgImages, treasure); }

const PrefabRef& TreasuresManager::TreasurePrefab() noexcept { return S().treasurePrefab; }

const std::map<BubbleTreasure, SpriteRef>& TreasuresManager::TreasureImages() noexcept { return S().images; }

const std::map<BubbleTreasure, SpriteRef>& TreasuresManager::TreasureBgImages() noexcept { return S().bgImages; }

// Clears in place, so references handed out by the getters stay valid and show the emptied state.
void TreasuresManager::ResetForTests() {
    State& s = S();
    s.images.clear();
    s.bgImages.clear();
    s.treasurePrefab.clear();
}

namespace {
const engine::ResetOnce resetTreasuresManager{"game::TreasuresManager", [] { TreasuresManager::ResetForTests(); }};
} // namespace

} // namespace game
