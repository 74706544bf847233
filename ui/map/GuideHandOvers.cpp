/*
 * Finds the box level that follows the one just won, and empties the static values shared between
 * the map and its guides, a reset also registered with the engine's reset registry.
 */
#include "ui/map/GuideHandOvers.h"

#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/hub/GameManager.h"

namespace game::ui {

namespace {
const engine::ResetOnce resetOnce{"game::ui::GuideHandOvers", [] { ResetGuideHandOvers(); }};
} // namespace

void BoxOpenAction::SetData(int levelCount) {
    openBoxLevel = engine::PlayerPrefs::GetInt(KeyOpenBoxLevel, 0);
    nextOpenBoxLevel = 0;
    if (openBoxLevel < 1) {
        return;
    }
    // Box levels are numbered from 1, hence index + 1. If 10 and 20 are neighbouring box numbers,
    // a won index of 9 gives 19, provided levelCount is at least 20.
    for (int index = openBoxLevel + 1; index < levelCount; ++index) {
        if (GameManager::IsBoxLevel(index + 1)) {
            nextOpenBoxLevel = index;
            return;
        }
    }
}

void ResetGuideHandOvers() {
    BoxOpenAction::openBoxLevel = 0;
    BoxOpenAction::nextOpenBoxLevel = 0;
    BoxOpenAction::LevelOperator.Reset();
    BoxOpenAction::nextLevelOperator.Reset();
    BoxOpenAction::levelLoader.Reset();
    ShowBoxAction::levelLoader.Reset();
    GetStarAction::levelIndex = -1;
    GetStarAction::starCount = 0;
    SeasonBannerAction::startPosition.Reset();
    LevelDialogGuideAction::okBtn.Reset();
    LevelDialogGuideAction::levelInfo.reset();
    TaskAction::GoldText.Reset();
    RewardFlightTargets::coinend = {};
    RewardFlightTargets::skillend = {};
}

} // namespace game::ui
