/*
 * Hands one settings asset to the managers that keep its pieces and copies its three numbers into
 * the shared statics. Start-up goes through LoadBubbleConfigs, whose flag lets a single flush
 * through, and FlushSettings does the work. Managers of this layer are called directly, those of
 * higher layers through FoundationServices hooks. ResetSettingsForTests undoes the flag, the
 * numbers and this layer's managers together.
 */
#include "game/foundation/settings/Quenmark.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/settings/AttachmentsManager.h"
#include "game/foundation/settings/BubbleSpriteManager.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/settings/DecoratorsManager.h"
#include "game/foundation/settings/ElementsManager.h"
#include "game/foundation/settings/ExtrusionManager.h"
#include "game/foundation/settings/KillSettingManager.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/foundation/settings/SettingsCheck.h"
#include "game/foundation/settings/StartAnimationManager.h"
#include "game/foundation/settings/TreasuresManager.h"

namespace Quenmark {

namespace {

bool g_loaded = false;

} // namespace

void LoadBubbleConfigs(const game::GameSettings* settings) {
    // The flag guards only this entry. A direct call of FlushSettings neither reads nor sets it,
    // so it flushes again.
    if (g_loaded) {
        return;
    }
    g_loaded = true;
    FlushSettings(settings);
}

void FlushSettings(const game::GameSettings* gs) {
    using namespace game;
    // Checked before anything is written, so a null asset leaves the numbers and the managers as
    // they were.
    const GameSettings& settings = detail::RequireSettings(gs);
    // The numbers are set before the first manager runs, so they stay in place when a later one
    // raises.
    BulletSpeed = settings.shootSpeed;
    RocketSpeed = settings.rocketSpeed;
    RaycastMaxLength = settings.raycastMaxDistance;

    const FoundationServices& above = FoundationServices::Get();
    hooks::Call(above.SaveDailyTaskSettings, gs);
    hooks::Call(above.SaveBoomSettings, gs);
    ExtrusionManager::SaveSettings(gs);
    BubblesManager::SaveSettings(gs);
    AttachmentsManager::SaveSettings(gs);
    TreasuresManager::SaveSettings(gs);
    DecoratorsManager::SaveSettings(gs);
    ElementsManager::SaveSettings(gs);
    hooks::Call(above.SaveFallingSettings, gs);
    PropsManager::SaveSettings(gs);
    ShakeManager::SaveSettings(gs);
    StartAnimationManager::SaveSettings(gs);
    KillSettingManager::SaveSettings(gs);
    BubbleSpriteManager::SaveSettings(gs);
    hooks::Call(above.SaveAttackWeightSettings, gs);
    hooks::Call(above.SaveAbilityEvaluationSettings, gs);
    hooks::Call(above.SaveDifficultySettings, gs);
    LevelHardManager::SaveSettings(gs);
}

void ResetSettingsForTests() {
    using namespace game;
    // Each manager that FlushSettings calls directly has its reset below. One added there needs a
    // line here too, or its data would outlive the cleared flag.
    g_loaded = false;
    BulletSpeed = 0;
    RocketSpeed = 0;
    RaycastMaxLength = 0;
    ExtrusionManager::ResetForTests();
    BubblesManager::ResetForTests();
    AttachmentsManager::ResetForTests();
    TreasuresManager::ResetForTests();
    DecoratorsManager::ResetForTests();
    ElementsManager::ResetForTests();
    PropsManager::ResetForTests();
    ShakeManager::ResetForTests();
    StartAnimationManager::ResetForTests();
    KillSettingManager::ResetForTests();
    BubbleSpriteManager::ResetForTests();
    LevelHardManager::ResetForTests();
}

namespace {
// The loaded flag goes with the managers it filled: the next start flushes again.
const engine::ResetOnce resetSettings{"Quenmark::Settings", [] { ResetSettingsForTests(); }};
} // namespace

} // namespace Quenmark
