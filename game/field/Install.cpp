/*
 * Connects the foundation's settings seams to the field's managers through one installation object
 * held for the process. Install fills the seams by way of that object and Uninstall clears the
 * same object, so the two calls stay paired.
 */
#include "game/field/Install.h"

#include "engine/core/ProcessState.h"
#include "game/field/cascade/AttackWeightRegistry.h"
#include "game/field/cascade/BoomManager.h"
#include "game/field/motion/FallingSettings.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/settings/GameSettings.h"
#include "runtime/core/Installation.h"

namespace game::field {

namespace {
engine::ProcessState<hooks::Installation> installed{"game::field::Install"};
} // namespace

void Install() {
    // Assign further foundation seams inside this callback, so that they belong to the
    // installation that Uninstall clears.
    installed->Fill([] {
        auto& foundation = FoundationServices::Get();
        foundation.SaveBoomSettings = [](const GameSettings* gs) { BoomManager::SaveSettings(gs); };
        foundation.SaveFallingSettings = [](const GameSettings* gs) { FallingManager::SaveSettings(gs); };
        foundation.SaveAttackWeightSettings = [](const GameSettings* gs) { AttackWeightRegistry::SaveSettings(gs); };
        foundation.DefaultExplosionPrefab = [] { return BoomManager::DefaultExplosionPrefabName(); };
    });
}

void Uninstall() { installed->Clear(); }

} // namespace game::field
