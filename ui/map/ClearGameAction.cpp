/*
 * Decides when the game-cleared window is due and turns its close or failed load into the guide's
 * completion. ShouldGuide weighs the topmost level, its record and a stored flag; StartGuide opens
 * the window and sets that flag, so the guide is not due again until the flag returns to 0.
 */
#include "ui/map/ClearGameAction.h"

#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/startup/GameStartup.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>

namespace game::ui {

namespace {

int TopestLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->TopestLevel() : 0;
}

} // namespace

bool ClearGameAction::ShouldGuide(const GuideArgs& /*args*/) {
    const int top = TopestLevel();
    const auto record = LevelResources::SearchLevelInfo(top);
    // Level indexes are 0-based, so in a catalogue of 200 only a topmost level of 199 passes. The
    // record is tested first because the later terms read it.
    return record && top == LevelResources::LevelCount() - 1 && record->StartedTime() >= 1 &&
           engine::PlayerPrefs::GetInt(KeyLevelClear, 0) == 0;
}

void ClearGameAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    const int top = TopestLevel();
    auto data = std::make_shared<LogicData>();
    data->action = [completedGuide] {
        if (completedGuide) {
            completedGuide(true);
        }
    };
    // Without the window nothing would ever close it: the sequence goes on instead of waiting.
    data->loadFailed = [completedGuide] {
        if (completedGuide) {
            completedGuide(false);
        }
    };
    WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_ClearGameDialog, data);
    Analytics::Get().ClearGameDialogShow(VersionHandler::VersionDescription(), top + 1);
    // Set without waiting for the window's outcome, so a failed load also uses up the showing.
    engine::PlayerPrefs::SetInt(KeyLevelClear, 1);
    Quenmark::Log::I("[v1.2.1ClearGame]:已经通关，展示弹窗并更新通关标记");
}

} // namespace game::ui
