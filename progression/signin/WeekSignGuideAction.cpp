/*
 * Decides whether the guide scheduler should offer the weekly sign-in window, and opens it with
 * the scheduler's completion attached.
 */
#include "progression/signin/WeekSignGuideAction.h"

#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/RoleComponent.h"
#include "progression/signin/WeekSignManager.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>

namespace game::progression {

namespace {
const engine::ResetOnce resetIgnoreOnce{"progression::WeekSignGuideAction",
                                        [] { WeekSignGuideAction::ignoreOnce = false; }};
}

bool WeekSignGuideAction::ShouldGuide(const GuideArgs& /*args*/) {
    RoleComponent* role = GameManager::Role();
    const int topest = role != nullptr ? role->TopestLevel() : -1;
    // A missing role counts as -1 and so as a low level. The first check at level 7 or below sets
    // the flag, and later checks stop at the next test, which does not clear it.
    if (topest <= 7 && !ignoreOnce) {
        ignoreOnce = true;
        return false;
    }
    if (ignoreOnce) {
        return false;
    }
    // The window's OnLoad stores this day; -1 stands for none stored.
    if (engine::PlayerPrefs::GetInt(KeyOpenWeeklySignIn, -1) == WeekSignManager::GetDayOfYear()) {
        return false;
    }
    WeekSignManager::CheckWeek();
    return !WeekSignManager::SignedToday();
}

void WeekSignGuideAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    auto data = std::make_shared<LogicData>();
    // The window wraps this copy to run at most once.
    data->actionBool = completedGuide;
    // The scheduler must hear back even when the window cannot be made.
    data->loadFailed = [completedGuide] { completedGuide(false); };
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_WeeklySignInDialog, data);
}

} // namespace game::progression
