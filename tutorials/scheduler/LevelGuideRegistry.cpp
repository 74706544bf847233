/*
 * Assembles the game's guide actions with the trigger each is entered under, and registers them
 * with GuideManager. Build creates a fresh list, with one row for each entry of NewElements among
 * them; RegisterLevelGuide keeps that list in Registered() and passes its actions on;
 * UnregisterLevelGuide walks the same list to take them out again. The list has to be kept because
 * removal hands back the very pointers that were registered, and a newly built action would be a
 * different object.
 */
#include "tutorials/scheduler/LevelGuideRegistry.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/backup/RestoreGuideAction.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Language.h"
#include "progression/challenge/DailyChallengeGuideActions.h"
#include "progression/rewards/BoxOpenAction.h"
#include "progression/rewards/ShowBoxAction.h"
#include "progression/season/SeasonGuideActions.h"
#include "progression/signin/WeekSignGuideAction.h"
#include "progression/tasks/TaskGuideActions.h"
#include "store/game/Offers.h"
#include "store/game/PiggyBankManager.h"
#include "tutorials/inlevel/BoosterChargeGuides.h"
#include "tutorials/inlevel/DragGuide.h"
#include "tutorials/inlevel/DragReflectionGuide.h"
#include "tutorials/inlevel/NewBubbleGuide.h"
#include "tutorials/inlevel/SkillGuide.h"
#include "tutorials/inlevel/SwitchBubbleGuide.h"
#include "tutorials/inlevel/TreasureLevelGuide.h"
#include "ui/map/ClearGameAction.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/LevelLoadAction.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::tutorials {

namespace {

using Registration = std::pair<GuideTrigger, std::shared_ptr<IGuideAction>>;

// Holds shared pointers, so the actions live at least until the list is cleared.
std::vector<Registration>& Registered() {
    static std::vector<Registration> registered;
    static const engine::ResetOnce reset{"tutorials::LevelGuideRegistry", [] { registered.clear(); }};
    return registered;
}

} // namespace

// Each row pairs a board flag with a picture name and an explanation. Texts are fetched while this
// runs, so a text that changes later is picked up by the next call. A key must also be one that
// LevelGuideData's Attach can insert: a colour outside 1 to 7, KeyTaiJi, or an attachment or
// decorator in its tables. Row order becomes registration order.
std::vector<LevelGuideRegistry::NewElement> LevelGuideRegistry::NewElements() {
    using A = BubbleAttachment;
    using C = BubbleColor;
    using D = BubbleDecorator;
    using L = Language;
    return {
        {C::STONE, "bub_stone", std::string(L::STONE_GUIDE())},
        {C::BOOM, "bub_bomb", std::string(L::BOOM_GUIDE())},
        {C::PAINT, "bub_white", std::string(L::PAINT_GUIDE())},
        {A::ICE, "bub_ice", std::string(L::ICE_GUIDE())},
        {A::MESH, "bub_rope", std::string(L::MESH_GUIDE())},
        {C::CHINAWARE, "bub_plates", std::string(L::CHINAWARE_GUIDE())},
        {D::FirePower, "bub_flame", std::string(L::FIREPOWER_GUIDE())},
        {C::HLASER, "bub_h", std::string(L::HLASER_BUBBLE_GUIDE())},
        {C::SWITCH_ARROW, "bub_d", std::string(L::SWITCH_ARROW_GUIDE())},
        {GuideComponent::KeyTaiJi, "bub_taichi", std::string(L::TAIJI_GUIDE())},
        {C::RIPPLE, "bub_rainbow", std::string(L::RIPPLE_GUIDE())},
        {C::QUICK_SAND, "bub_sandwhirl", std::string(L::SANDQUICK_GUIDE())},
        {C::THREE_SHOOTS, "bub_3_lightning", std::string(L::THREE_SHOOTS_GUIDE())},
        {C::FREEZING, "bub_forzen", std::string(L::FREEZING_GUIDE())},
        {C::HURRICANE, "bub_hurricane", std::string(L::HURRICANE_GUIDE())},
        {C::TIMEBOMB, "bub_timebomb", std::string(L::TIMEBOMB_GUIDE())},
        {C::HORIZONTAL_WIND, "bub_horizontal_wind", std::string(L::HORIZONTAL_WIND_GUIDE())},
        {A::MUD, "bub_mud", std::string(L::MUD_ATTACH_GUIDE())},
        {A::NEST, "bub_nest", std::string(L::NEST_ATTACH_GUIDE())},
        {C::SOIL_BLOCK, "bub_soil_block", std::string(L::SOIL_BLOCK_GUIDE())},
        {C::ICE_BALL, "bub_ice_ball", std::string(L::ICE_BALL_GUIDE())},
        {C::ROUND_WIND, "bub_round_wind", std::string(L::ROUND_WIND_GUIDE())},
        {C::JUMPBOMB, "bub_jump_bomb", std::string(L::JUMP_BOMB_GUIDE())},
        {C::MUD_BOTTLE, "bub_mud_bottle", std::string(L::MUD_BOTTLE_GUIDE())},
        {A::BURNING_METEOR, "bub_meteor", std::string(L::METEOR_GUIDE())},
        {C::TORNADO, "bub_tornado", std::string(L::TORNADO_GUIDE())},
        {A::SNOW, "bub_snow", std::string(L::SNOW_GUIDE())},
        {C::SILO, "bub_silo", std::string(L::SILO_GUIDE())},
        {C::STATIC_ELECTRICITY, "bub_static_electric", std::string(L::STATIC_ELECTRIC_GUIDE())},
        {A::TREE_HOLE, "bub_tree_hole", std::string(L::TREE_HOLE_GUIDE())},
        {A::ICE_BUTTERFLY, "bub_ice_butterfly", std::string(L::ICE_BUTTERFLY_GUIDE())},
        {C::LIGHTING_CHAIN, "bub_chain_lighting", L::CHAIN_LIGHTING_GUIDE},
        {C::CLOUD, "bub_cloud_machine", std::string(L::CLOUD_MACHINE())},
        {C::BOUND_CHARGE, "bub_bound_electric", L::BOUND_ELECTRIC_GUIDE},
        {C::FURNACE, "bub_furnace", L::FURNACE_GUIDE},
        {A::EARTH_DRAGON, "bub_earth_dragon", L::EARTH_DRAGON_GUIDE},
        {A::VINE, "bub_vine", L::VINE_GUIDE},
        {A::METAL, "bub_metal", L::METAL_GUIDE},
        {A::CANARY, "bub_canary", L::CANARY_GUIDE},
        {A::FLUTTER_CLOUD, "bub_flutter_cloud", L::FLUTTER_GUIDE},
        {D::Energy, "bub_energy", L::ENERGY_GUIDE},
    };
}

namespace {

// Makes new objects on each call, so state kept in an action does not carry over to the next
// registration. The numbers at the row ends are notes that no code reads: 5, 3 and 0 repeat the
// Priority() of TreasureLevelGuide, SkillGuide and SwitchBubbleGuide, and a change there has to be
// copied here by hand.
std::vector<Registration> Build() {
    std::vector<Registration> rows;
    // The booster-charge guides come first, as the game manager's initialisation has them.
    rows.emplace_back(GuideTrigger::PROP_COLLECTED, std::make_shared<BombGuideAction>());
    rows.emplace_back(GuideTrigger::PROP_COLLECTED, std::make_shared<RocketGuideAction>());
    // Takes the pointer by value and moves it into the row, so no second reference is left behind
    // here.
    auto levelList = [&rows](std::shared_ptr<IGuideAction> action) {
        rows.emplace_back(GuideTrigger::LEVEL_LIST, std::move(action));
    };
    levelList(std::make_shared<ui::LevelLoadAction>());                       // 190
    levelList(std::make_shared<RestoreGuideAction>());                        // 180
    levelList(std::make_shared<ui::GetStarAction>());                         // 170
    levelList(std::make_shared<progression::TaskUnLockAction>());             // 165
    levelList(std::make_shared<progression::SeasonAction>());                 // 160
    levelList(std::make_shared<progression::SeasonBannerAction>());           // 150
    levelList(std::make_shared<PiggyBankLevelAction>());                      // 140
    levelList(std::make_shared<PiggyBankAction>());                           // 130
    levelList(std::make_shared<progression::WeekSignGuideAction>());          // 120
    levelList(std::make_shared<progression::BoxOpenAction>());                // 110
    levelList(std::make_shared<progression::TaskAction>());                   // 105
    levelList(std::make_shared<progression::ShowBoxAction>());                // 100
    levelList(std::make_shared<progression::DailyChallengeDialogAction>());   // 96
    levelList(std::make_shared<progression::DailyChallengeCalendarAction>()); // 95
    levelList(std::make_shared<WeekendSaleWindowActive>());                   // 90
    levelList(std::make_shared<ui::ClearGameAction>());                       // 80
    levelList(std::make_shared<ui::LevelDialogGuideAction>());                // 70

    auto playLevel = [&rows](std::shared_ptr<IGuideAction> action) {
        rows.emplace_back(GuideTrigger::PLAY_LEVEL, std::move(action));
    };
    playLevel(std::make_shared<TreasureLevelGuide>()); // 5
    // A row is bound as key, picture, text, while the constructor takes the picture first. The
    // returned list lives until the loop ends, so the bound references stay valid.
    for (const auto& [key, which, text] : LevelGuideRegistry::NewElements()) {
        playLevel(std::make_shared<FlagBubbleGuide>(which, key, text)); // 4
    }
    // One object per booster, told apart by its mode. SkillGuide wants to run just for Nectar on
    // level index 13 and Laser on 18; its StartGuide throws for Bomb and Rocket, so those two
    // depend on ShouldGuide declining.
    for (ShooterMode mode : {ShooterMode::Bomb, ShooterMode::Nectar, ShooterMode::Laser, ShooterMode::Rocket}) {
        playLevel(std::make_shared<SkillGuide>(mode)); // 3
    }
    playLevel(std::make_shared<DragGuide>());           // 2
    playLevel(std::make_shared<DragReflectionGuide>()); // 1
    playLevel(std::make_shared<SwitchBubbleGuide>());   // 0
    return rows;
}

} // namespace

void LevelGuideRegistry::RegisterLevelGuide() {
    // An earlier registration goes first: overwriting the list while its pointers are still in the
    // manager would leave actions that UnregisterLevelGuide can no longer name. A second call thus
    // replaces the set instead of doubling it.
    UnregisterLevelGuide();
    std::vector<Registration>& registered = Registered();
    // Stored before the loop, so the manager receives the same pointers that the list keeps for
    // the later removal.
    registered = Build();
    GuideManager& guides = GuideManager::Instance();
    for (const auto& [trigger, action] : registered) {
        guides.RegisterGuideAction(trigger, action);
    }
}

// With an empty list the loop has nothing to do, which is what the first RegisterLevelGuide relies
// on.
void LevelGuideRegistry::UnregisterLevelGuide() {
    GuideManager& guides = GuideManager::Instance();
    for (const auto& [trigger, action] : Registered()) {
        guides.UnregisterGuideAction(trigger, action);
    }
    // Emptied last, since the loop needs the pointers; this also drops the list's share in the
    // actions.
    Registered().clear();
}

} // namespace game::tutorials
