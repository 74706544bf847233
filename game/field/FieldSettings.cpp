#include "game/field/FieldSettings.h"

#include "game/field/AttackWeightRegistry.h"
#include "game/field/BoomManager.h"
#include "game/field/FallingSettings.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/Quenmark.h"

namespace game {

void InstallFieldSettingsSavers() {
    ::Quenmark::SetSettingsSaver(::Quenmark::SettingsSlot::Boom, [](const GameSettings* gs) { BoomManager::SaveSettings(gs); });
    ::Quenmark::SetSettingsSaver(::Quenmark::SettingsSlot::Falling,
                               [](const GameSettings* gs) { FallingManager::SaveSettings(gs); });
    ::Quenmark::SetSettingsSaver(::Quenmark::SettingsSlot::AttackWeight,
                               [](const GameSettings* gs) { AttackWeightRegistry::SaveSettings(gs); });
}

} // namespace game
