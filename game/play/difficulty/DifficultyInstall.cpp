#include "game/play/difficulty/DifficultyInstall.h"

#include "game/foundation/levels/LevelRecordModule.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/play/difficulty/AbilityEvaluation1Point0Manager.h"
#include "game/play/difficulty/DDA1Point0Manager.h"

namespace game::play {

void InstallDifficulty() {
    ::Quenmark::SetSettingsSaver(::Quenmark::SettingsSlot::AbilityEvaluation,
                                 [](const GameSettings* gs) { AbilityEvaluation1Point0Manager::SaveSettings(gs); });
    ::Quenmark::SetSettingsSaver(::Quenmark::SettingsSlot::Difficulty,
                                 [](const GameSettings* gs) { DDA1Point0Manager::SaveSettings(gs); });
    LevelRecordModule::followers.LoadAbilityData = [] { AbilityEvaluation1Point0Manager::LoadAbilityData(); };
    LevelRecordModule::followers.LoadDDAConfig = [] { DDA1Point0Manager::LoadDDAConfig(); };
}

} // namespace game::play
