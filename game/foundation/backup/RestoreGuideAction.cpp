/*
 * Connects the guide queue to the restore window: ShouldGuide asks BackupManager whether a copy is
 * worth offering, StartGuide opens the window with two callbacks, and OnRestoreWindowClosed posts
 * the refresh events before it reports the guide as done.
 */
#include "game/foundation/backup/RestoreGuideAction.h"

#include "game/foundation/FoundationServices.h"
#include "game/foundation/backup/BackupDialogLogic.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/levels/LevelResources.h"

#include <memory>

namespace game {

bool RestoreGuideAction::ShouldGuide(const GuideArgs& /*args*/) { return BackupManager::ShouldShowRestoreDialog(); }

void RestoreGuideAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    auto data = std::make_shared<LogicData>();
    // The window answers once, or fails to load once: one of the two ends the guide.
    data->loadFailed = [completedGuide] {
        if (completedGuide) {
            completedGuide(false);
        }
    };
    data->actionBool = [completedGuide = std::move(completedGuide)](bool restored) {
        OnRestoreWindowClosed(restored, completedGuide);
    };
    OpenWindow(BackupDialogLogic::WindowName, std::move(data));
}

void RestoreGuideAction::OnRestoreWindowClosed(bool restored, const std::function<void(bool)>& completedGuide) {
    EventBus& bus = EventBus::Instance();
    bus.PostEvent<>(Events::ID_GOLD_CHANGED);
    // Without a restore the level records are unchanged, so the level map needs no refresh.
    if (restored) {
        LevelResources::Assets().NotifyLevelRecordChanged();
        bus.PostEvent<>(Events::ID_REFRESH_LEVEL_LIST);
        bus.PostEvent<>(Events::ID_TURN_TABLE_STATE);
        bus.PostEvent<>(Events::ID_REFRESH_LEVEL_BUTTON);
        bus.PostEvent<>(ExperimentModule::isDailyTask ? Events::Task_Init : Events::SEASON_INIT);
    }
    if (completedGuide) {
        // Passes true even when the player declined: it means the window was answered, while false
        // is kept for a failed load.
        completedGuide(true);
    }
    Quenmark::Log::I(std::string("restore archive=>") + (restored ? "True" : "False"));
}

} // namespace game
