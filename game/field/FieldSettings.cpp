#include "game/field/FieldSettings.h"

#include "game/field/cascade/AttackWeightRegistry.h"
#include "game/field/cascade/BoomManager.h"
#include "game/field/motion/FallingSettings.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/Quenmark.h"

namespace game {

void InstallFieldSettingsSavers() {
    ::Quenmark::SetSettingsSaver(::Quenmark::SettingsSlot::Boom,
                                 [](const GameSettings* gs) { BoomManager::SaveSettings(gs); });
    ::Quenmark::SetSettingsSaver(::Quenmark::SettingsSlot::Falling,
                                 [](const GameSettings* gs) { FallingManager::SaveSettings(gs); });
    ::Quenmark::SetSettingsSaver(::Quenmark::SettingsSlot::AttackWeight,
                                 [](const GameSettings* gs) { AttackWeightRegistry::SaveSettings(gs); });
}

} // namespace game
