#include "game/foundation/settings/Quenmark.h"

#include "engine/core/ResetRegistry.h"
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

#include <array>
#include <utility>

namespace Quenmark {

namespace {

bool g_loaded = false;

std::array<SettingsSaver, 6>& Savers() {
    static std::array<SettingsSaver, 6> savers;
    return savers;
}

void Slot(SettingsSlot slot, const game::GameSettings* gs) {
    if (const auto& saver = Savers()[static_cast<std::size_t>(slot)]) {
        saver(gs);
    }
}

} // namespace

void SetSettingsSaver(SettingsSlot slot, SettingsSaver saver) {
    Savers()[static_cast<std::size_t>(slot)] = std::move(saver);
}

void LoadBubbleConfigs(const game::GameSettings* settings) {
    if (g_loaded) {
        return;
    }
    g_loaded = true;
    FlushSettings(settings);
}

void FlushSettings(const game::GameSettings* gs) {
    using namespace game;
    const GameSettings& settings = detail::RequireSettings(gs);
    BulletSpeed = settings.shootSpeed;
    RocketSpeed = settings.rocketSpeed;
    RaycastMaxLength = settings.raycastMaxDistance;

    Slot(SettingsSlot::DailyTask, gs);
    Slot(SettingsSlot::Boom, gs);
    ExtrusionManager::SaveSettings(gs);
    BubblesManager::SaveSettings(gs);
    AttachmentsManager::SaveSettings(gs);
    TreasuresManager::SaveSettings(gs);
    DecoratorsManager::SaveSettings(gs);
    ElementsManager::SaveSettings(gs);
    Slot(SettingsSlot::Falling, gs);
    PropsManager::SaveSettings(gs);
    ShakeManager::SaveSettings(gs);
    StartAnimationManager::SaveSettings(gs);
    KillSettingManager::SaveSettings(gs);
    BubbleSpriteManager::SaveSettings(gs);
    Slot(SettingsSlot::AttackWeight, gs);
    Slot(SettingsSlot::AbilityEvaluation, gs);
    Slot(SettingsSlot::Difficulty, gs);
    LevelHardManager::SaveSettings(gs);
}

void ResetSettingsForTests() {
    using namespace game;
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
