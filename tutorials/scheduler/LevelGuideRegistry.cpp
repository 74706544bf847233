#include "tutorials/scheduler/LevelGuideRegistry.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/backup/RestoreGuideAction.h"
#include "game/foundation/guides/GuideManager.h"
#include "progression/rewards/BoxOpenAction.h"
#include "progression/rewards/ShowBoxAction.h"
#include "progression/season/SeasonGuideActions.h"
#include "progression/signin/WeekSignGuideAction.h"
#include "progression/tasks/TaskGuideActions.h"
#include "store/game/Offers.h"
#include "store/game/PiggyBankManager.h"
#include "ui/map/ClearGameAction.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/LevelLoadAction.h"

#include <memory>
#include <utility>
#include <vector>

namespace game::tutorials {

namespace {

using Registration = std::pair<GuideTrigger, std::shared_ptr<IGuideAction>>;

std::vector<Registration>& Registered() {
    static std::vector<Registration> registered;
    static const engine::ResetOnce reset{"tutorials::LevelGuideRegistry", [] { registered.clear(); }};
    return registered;
}

std::vector<Registration> Build() {
    std::vector<Registration> rows;
    auto levelList = [&rows](std::shared_ptr<IGuideAction> action) {
        rows.emplace_back(GuideTrigger::LEVEL_LIST, std::move(action));
    };
    levelList(std::make_shared<ui::LevelLoadAction>());      // 190
    levelList(std::make_shared<RestoreGuideAction>());       // 180
    levelList(std::make_shared<ui::GetStarAction>());        // 170
    levelList(std::make_shared<progression::TaskUnLockAction>()); // 165
    levelList(std::make_shared<progression::SeasonAction>());       // 160
    levelList(std::make_shared<progression::SeasonBannerAction>()); // 150
    levelList(std::make_shared<PiggyBankLevelAction>());     // 140
    levelList(std::make_shared<PiggyBankAction>());          // 130
    levelList(std::make_shared<progression::WeekSignGuideAction>()); // 120
    levelList(std::make_shared<progression::BoxOpenAction>()); // 110
    levelList(std::make_shared<progression::TaskAction>());  // 105
    levelList(std::make_shared<progression::ShowBoxAction>()); // 100
    levelList(std::make_shared<WeekendSaleWindowActive>());  // 90
    levelList(std::make_shared<ui::ClearGameAction>());      // 80
    levelList(std::make_shared<ui::LevelDialogGuideAction>()); // 70
    return rows;
}

} // namespace

void LevelGuideRegistry::RegisterLevelGuide() {
    GuideManager& guides = GuideManager::Instance();
    std::vector<Registration>& registered = Registered();
    for (const auto& [trigger, action] : registered) {
        guides.UnregisterGuideAction(trigger, action);
    }
    registered = Build();
    for (const auto& [trigger, action] : registered) {
        guides.RegisterGuideAction(trigger, action);
    }
}

} // namespace game::tutorials
