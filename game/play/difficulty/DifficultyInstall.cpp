/*
 * Assigns four callbacks of the shared foundation services, which forward to the two difficulty
 * managers. Installing runs none of them: settings are saved and records loaded only when the
 * services are invoked, so this must come before the start-up calls them.
 */
#include "game/play/difficulty/DifficultyInstall.h"

#include "game/foundation/FoundationServices.h"
#include "game/play/difficulty/AbilityEvaluation1Point0Manager.h"
#include "game/play/difficulty/DDA1Point0Manager.h"

namespace game::play {

void InstallDifficulty() {
    auto& foundation = FoundationServices::Get();
    foundation.SaveAbilityEvaluationSettings = [](const GameSettings* gs) {
        AbilityEvaluation1Point0Manager::SaveSettings(gs);
    };
    foundation.SaveDifficultySettings = [](const GameSettings* gs) { DDA1Point0Manager::SaveSettings(gs); };
    foundation.LoadAbilityData = [] { AbilityEvaluation1Point0Manager::LoadAbilityData(); };
    foundation.LoadDDAConfig = [] { DDA1Point0Manager::LoadDDAConfig(); };
}

} // namespace game::play
