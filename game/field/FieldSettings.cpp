/*
 * Points four foundation seams at the boom, falling and attack-weight managers, so that the
 * foundation can reach them without naming any field type. The lambdas capture nothing and may
 * outlive this call; a manager runs only when its seam is called.
 */
#include "game/field/FieldSettings.h"

#include "game/field/cascade/AttackWeightRegistry.h"
#include "game/field/cascade/BoomManager.h"
#include "game/field/motion/FallingSettings.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/settings/GameSettings.h"

namespace game {

void InstallFieldSettingsSavers() {
    auto& foundation = FoundationServices::Get();
    foundation.SaveBoomSettings = [](const GameSettings* gs) { BoomManager::SaveSettings(gs); };
    foundation.SaveFallingSettings = [](const GameSettings* gs) { FallingManager::SaveSettings(gs); };
    foundation.SaveAttackWeightSettings = [](const GameSettings* gs) { AttackWeightRegistry::SaveSettings(gs); };
    foundation.DefaultExplosionPrefab = [] { return BoomManager::DefaultExplosionPrefabName(); };
}

} // namespace game
