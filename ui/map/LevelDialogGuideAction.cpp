/*
 * Draws the player back into the level dialog: the map's play button plays its effect, then the
 * dialog opens by itself. ShouldGuide decides from saved preferences, a one-shot flag and the
 * role's progress. StartGuide clears the saved request and leaves the rest to a coroutine, which
 * reads the button and the level from static fields filled by the map's loader. Without a level
 * the guide reports completion at once, so the guides behind it are not held up.
 */
#include "engine/core/Task.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/timers/Handler.h"
#include "runtime/async/CoroutineAwaiter.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/windows/UIConfirmDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>

namespace game::ui {

namespace {

/// The object's particle system with those of its children; a button parent without one plays none.
void PlayParticles(engine::SceneObject& object, bool own) {
    auto* particles = object.GetComponent<engine::ParticleSystem>();
    if (own && particles == nullptr) {
        return;
    }
    if (particles != nullptr && object.activeInHierarchy()) {
        particles->Play();
    }
    for (const auto& child : object.children()) {
        PlayParticles(*child, false);
    }
}

void PlayEffect() {
    engine::SceneObject* button = LevelDialogGuideAction::okBtn.Get();
    if (button == nullptr) {
        return;
    }
    PlayParticles(*button, true);
    if (auto* clip = button->GetComponent<engine::Animation>()) {
        clip->Play("Default");
    }
}

// Taking completedGuide by value puts it in the coroutine frame, where it outlives the caller
// during the wait.
engine::Task<void> StartRoutine(std::function<void(bool)> completedGuide) {
    auto& manager = WindowUIManager::Instance();
    // The lock covers the effect only; it is lifted before the dialog is opened.
    manager.Lock();
    PlayEffect();
    co_await runtime::CoroutineExtensions::GetAwaiter(
        Components::Handler::DelayScaled(LevelDialogGuideAction::EffectSeconds));
    WindowUIManager::Instance().UnLock();
    // The level as the map offers it now: a road rebuilt during the wait has the last word.
    auto data = std::make_shared<UIConfirmDialogData>();
    data->levelInfo = LevelDialogGuideAction::levelInfo;
    WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_ConfirmDialog, data);
    if (completedGuide) {
        completedGuide(true);
    }
}

} // namespace

bool LevelDialogGuideAction::ShouldGuide(const GuideArgs& /*args*/) {
    if (engine::PlayerPrefs::HasKey(KeyTopestLevelMax)) {
        return false;
    }
    // Asking uses this flag up: a second call falls through to the saved preference, which stays
    // set until StartGuide clears it.
    if (DailyChallengeToday::OpenLevelDialogGuide) {
        DailyChallengeToday::OpenLevelDialogGuide = false;
        return true;
    }
    const RoleComponent* role = GameManager::Role();
    return role != nullptr && role->TopestLevel() != role->CurrentLevel &&
           engine::PlayerPrefs::GetInt(KeyLevelDialogGuide, 0) == 1;
}

void LevelDialogGuideAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    engine::PlayerPrefs::SetInt(KeyLevelDialogGuide, 0);
    if (!levelInfo) {
        if (completedGuide) {
            completedGuide(true);
        }
        return;
    }
    engine::Forget(StartRoutine(std::move(completedGuide)));
}

} // namespace game::ui
