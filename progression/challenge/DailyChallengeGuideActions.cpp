/*
 * Two steps of the guide sequence, one offering today's challenge and one opening the calendar. In
 * both, ShouldGuide decides from flags shared with DailyChallengeManager and StartGuide opens a
 * window, whose callbacks end the step through completedGuide. The calendar step also reads a
 * stored note that CompleteDailyChallenge writes, and copies the won day into static fields, so
 * its ShouldGuide must run before its StartGuide.
 */
#include "progression/challenge/DailyChallengeGuideActions.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/RoleComponent.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>

namespace game::progression {

namespace {

using M = DailyChallengeManager;

const engine::ResetOnce resetCalendarGuide{"progression::DailyChallengeCalendarAction", [] {
                                               DailyChallengeCalendarAction::month = 0;
                                               DailyChallengeCalendarAction::day = 0;
                                               DailyChallengeCalendarAction::isGuide = false;
                                               DailyChallengeCalendarAction::selfclose = false;
                                           }};

// Gives -1 without a role, so the level test in ShouldGuide fails and the stored note stays for a
// later call.
int TopLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->TopestLevel() : -1;
}

} // namespace

bool DailyChallengeDialogAction::ShouldGuide(const GuideArgs& /*args*/) {
    if (!M::Unlocked() || !M::ShouldShowDailyDialog || M::IsCompleteToday()) {
        return false;
    }
    // Spent as soon as the step is chosen, so a window that then fails to load also uses up the
    // offer.
    M::ShouldShowDailyDialog = false;
    return true;
}

void DailyChallengeDialogAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    auto data = std::make_shared<LogicData>();
    // The callback writes through this, so the action must outlive the window. isRecursion is set
    // before completedGuide runs, so Recursion() already gives the new answer if it is asked from
    // inside that call.
    data->actionBool = [this, completedGuide](bool isok) {
        isRecursion = isok;
        M::OpenLevelDialogGuide = true;
        completedGuide(true);
    };
    data->loadFailed = [completedGuide] { completedGuide(false); };
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_DailyChallengeStart, data);
}

bool DailyChallengeCalendarAction::ShouldGuide(const GuideArgs& /*args*/) {
    isGuide = false;
    if (!ExperimentModule::isDailyChallenge) {
        return false;
    }
    const std::string stored = engine::PlayerPrefs::GetString(M::KeyCalendarGuide);
    if (!stored.empty()) {
        const auto fields = M::ParseFields(stored, 3);
        if (!fields) {
            // Not "month#month#day": it can never celebrate anything, so it goes.
            engine::Console::LogError("[DailyChallengeCalendarAction] need_daily_calendar_guide \"" + stored +
                                      "\" does not read; it is cleared");
            engine::PlayerPrefs::SetString(M::KeyCalendarGuide, "");
        } else if (TopLevel() > 12 && (*fields)[0] == M::Today().month) {
            // For a note "5#4#30" read in May, the first field matches the current month and April
            // 30 is celebrated. Clearing the note makes this happen once; with another month or a
            // top level of 12 or less it is kept.
            month = (*fields)[1];
            day = (*fields)[2];
            isGuide = true;
            engine::PlayerPrefs::SetString(M::KeyCalendarGuide, "");
            return true;
        }
    }
    return M::OpenDailyChallengeDialog;
}

void DailyChallengeCalendarAction::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    M::OpenDailyChallengeDialog = false;
    M::OpenLevelDialogGuide = false;
    selfclose = false;
    const engine::LocalDate today = M::Today();
    // The window may close itself only when the won day is today; a missed day won later leaves
    // selfclose false.
    if (month == today.month && day == today.day) {
        selfclose = true;
    }
    auto data = std::make_shared<LogicData>();
    data->actionBool = [this, completedGuide](bool isok) {
        month = 0;
        day = 0;
        isRecursion = isok;
        completedGuide(true);
        // Dropped after completedGuide, so selfclose still holds its value while that call runs.
        selfclose = false;
    };
    data->loadFailed = [completedGuide] { completedGuide(false); };
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_DailyChallenge, data);
}

} // namespace game::progression
