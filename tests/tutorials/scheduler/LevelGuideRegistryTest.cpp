/*
 * Pins down which guide actions the registry installs for each trigger, in what order and with
 * what priority, and what the restore guide reports when its window can or cannot open.
 * Registration fills the GuideManager singleton, so the tests read the result back from there, and
 * the fixture resets it afterwards. The restore tests start the action directly and watch its
 * completion callback; those that need a window layer run on the UI fixture and step frames until
 * the load settles.
 */
#include "tutorials/scheduler/LevelGuideRegistry.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/backup/BackupDialogLogic.h"
#include "game/foundation/backup/RestoreGuideAction.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/guides/GuideManager.h"
#include "progression/challenge/DailyChallengeGuideActions.h"
#include "progression/rewards/BoxOpenAction.h"
#include "progression/rewards/ShowBoxAction.h"
#include "progression/season/SeasonGuideActions.h"
#include "progression/signin/WeekSignGuideAction.h"
#include "progression/tasks/TaskGuideActions.h"
#include "store/game/Offers.h"
#include "store/game/PiggyBankManager.h"
#include "tests/ui/windows/UiFixture.h"
#include "tutorials/Install.h"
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
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

using game::GuideManager;
using game::GuideTrigger;
using game::tutorials::LevelGuideRegistry;

// Identifies an action by its concrete class and priority. The defaulted comparison lets whole
// lists be compared at once, and type_index is used because type_info itself cannot be copied into
// a vector.
struct Entry {
    std::type_index type;
    int priority;
    bool operator==(const Entry&) const = default;
};

// Reads the actions in the order the manager returns them. Dereferencing the pointer makes typeid
// report the concrete class behind the interface. The entries hold no pointers, so a snapshot can
// still be compared after the actions have been replaced.
std::vector<Entry> Snapshot(GuideTrigger trigger) {
    std::vector<Entry> entries;
    for (const auto& action : GuideManager::Instance().Actions(trigger)) {
        entries.push_back({std::type_index(typeid(*action)), action->Priority()});
    }
    return entries;
}

struct LevelGuideRegistryTest : ::testing::Test {
    ~LevelGuideRegistryTest() override { engine::ResetRegistry::ResetAll(); }
};

TEST_F(LevelGuideRegistryTest, RegistersTheLevelListActionsInTheirOrderOnce) {
    // Listed from highest to lowest priority, which is the order the manager must return. A new
    // level list action needs a row here at the place its priority gives it.
    const std::vector<Entry> expected = {
        {typeid(game::ui::LevelLoadAction), 190},
        {typeid(game::RestoreGuideAction), 180},
        {typeid(game::ui::GetStarAction), 170},
        {typeid(game::progression::TaskUnLockAction), 165},
        {typeid(game::progression::SeasonAction), 160},
        {typeid(game::progression::SeasonBannerAction), 150},
        {typeid(game::PiggyBankLevelAction), 140},
        {typeid(game::PiggyBankAction), 130},
        {typeid(game::progression::WeekSignGuideAction), 120},
        {typeid(game::progression::BoxOpenAction), 110},
        {typeid(game::progression::TaskAction), 105},
        {typeid(game::progression::ShowBoxAction), 100},
        {typeid(game::progression::DailyChallengeDialogAction), 96},
        {typeid(game::progression::DailyChallengeCalendarAction), 95},
        {typeid(game::WeekendSaleWindowActive), 90},
        {typeid(game::ui::ClearGameAction), 80},
        {typeid(game::ui::LevelDialogGuideAction), 70},
    };
    game::tutorials::Install();
    EXPECT_EQ(Snapshot(GuideTrigger::LEVEL_LIST), expected);
    // Install has already registered everything once. If this call appended instead of replacing,
    // the list would hold 34 entries rather than 17.
    LevelGuideRegistry::RegisterLevelGuide();
    EXPECT_EQ(Snapshot(GuideTrigger::LEVEL_LIST), expected) << "a second registration replaces the first";
    // Every level list action must return true from Recursion except the three window-driven ones,
    // so a new action that returns false has to be added to this condition.
    for (const auto& action : GuideManager::Instance().Actions(GuideTrigger::LEVEL_LIST)) {
        // The unlock and challenge steps' answers follow their windows' buttons (Start ends the sequence).
        const bool windowAnswers = typeid(*action) == typeid(game::progression::TaskUnLockAction) ||
                                   typeid(*action) == typeid(game::progression::DailyChallengeDialogAction) ||
                                   typeid(*action) == typeid(game::progression::DailyChallengeCalendarAction);
        EXPECT_EQ(action->Recursion(), !windowAnswers) << typeid(*action).name();
    }
    std::vector<Entry> levelStart = {{typeid(game::tutorials::TreasureLevelGuide), 5}};
    // The count comes from the table, so adding a row there does not break this list. With 41 rows
    // the whole list would have 1 + 41 + 4 + 3 = 49 entries.
    levelStart.insert(levelStart.end(), LevelGuideRegistry::NewElements().size(),
                      Entry{typeid(game::tutorials::FlagBubbleGuide), 4});
    levelStart.insert(levelStart.end(), 4, Entry{typeid(game::tutorials::SkillGuide), 3});
    levelStart.insert(levelStart.end(), {{typeid(game::tutorials::DragGuide), 2},
                                         {typeid(game::tutorials::DragReflectionGuide), 1},
                                         {typeid(game::tutorials::SwitchBubbleGuide), 0}});
    EXPECT_EQ(Snapshot(GuideTrigger::PLAY_LEVEL), levelStart);
    for (const auto& action : GuideManager::Instance().Actions(GuideTrigger::PLAY_LEVEL)) {
        EXPECT_TRUE(action->Recursion()) << "a later guide may follow: " << typeid(*action).name();
    }
    // The four skill guides share one class and one priority, so the snapshot above cannot tell
    // them apart. Their modes are read separately to check which booster each one serves and in
    // what order.
    std::vector<game::ShooterMode> boosters;
    for (const auto& action : GuideManager::Instance().Actions(GuideTrigger::PLAY_LEVEL)) {
        if (const auto* guide = dynamic_cast<const game::tutorials::SkillGuide*>(action.get())) {
            boosters.push_back(guide->_mode);
        }
    }
    EXPECT_EQ(boosters, (std::vector<game::ShooterMode>{game::ShooterMode::Bomb, game::ShooterMode::Nectar,
                                                        game::ShooterMode::Laser, game::ShooterMode::Rocket}));
    // Both have priority 0, so this comparison also fixes the order between equal priorities: bomb
    // before rocket.
    const std::vector<Entry> charges = {{typeid(game::tutorials::BombGuideAction), 0},
                                        {typeid(game::tutorials::RocketGuideAction), 0}};
    EXPECT_EQ(Snapshot(GuideTrigger::PROP_COLLECTED), charges);
    for (const auto& action : GuideManager::Instance().Actions(GuideTrigger::PROP_COLLECTED)) {
        EXPECT_FALSE(action->Recursion()) << "a charge's guide ends its sequence: " << typeid(*action).name();
    }
}

TEST_F(LevelGuideRegistryTest, EveryNewElementHasItsOwnRegisteredFlagAndItsText) {
    LevelGuideRegistry::RegisterLevelGuide();
    // Borrowed pointers: the manager owns the guides, so they must not be used after the actions
    // are replaced or reset.
    std::vector<const game::tutorials::FlagBubbleGuide*> elements;
    for (const auto& action : GuideManager::Instance().Actions(GuideTrigger::PLAY_LEVEL)) {
        if (const auto* element = dynamic_cast<const game::tutorials::FlagBubbleGuide*>(action.get())) {
            elements.push_back(element);
        }
    }
    const std::vector<LevelGuideRegistry::NewElement> table = LevelGuideRegistry::NewElements();
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(elements.size(), table.size()) << "a guide for every row of the table";
    const std::vector<game::FlagKey> registered = game::GuideComponent::RegisteredKeys();
    std::set<game::FlagKey> seen;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto* element = elements[i];
        SCOPED_TRACE(element->_which);
        EXPECT_EQ(element->Key, table[i].key) << "registered in the table's order";
        EXPECT_EQ(element->_which, table[i].which);
        EXPECT_EQ(element->_guideText, table[i].text);
        // Looks the key up among those GuideComponent has registered; a guide whose key is absent
        // there fails here.
        EXPECT_NE(std::find(registered.begin(), registered.end(), element->Key), registered.end()) << "no flag bit";
        // insert reports false in second when the key is already in the set, so the later of two
        // guides with the same key fails.
        EXPECT_TRUE(seen.insert(element->Key).second) << "two guides share a key";
        EXPECT_FALSE(element->_guideText.empty());
    }
    // Rows of the table, as a spot check of its order and its pairs; new rows go after them.
    EXPECT_EQ(elements.front()->Key, game::FlagKey(game::BubbleColor::STONE));
    EXPECT_EQ(elements.front()->_guideText, "PlaygroundPromptBubbleStone");
    EXPECT_EQ(elements[9]->Key, game::FlagKey("BubbleTaiji"));
    EXPECT_EQ(elements[9]->_which, "bub_taichi");
    // Index 40 is the 41st row, so at least 41 guides must exist before it is read.
    ASSERT_GT(elements.size(), 40u);
    EXPECT_EQ(elements[40]->Key, game::FlagKey(game::BubbleDecorator::Energy));
    EXPECT_EQ(elements[40]->_guideText, "BubbleGuideEnergy");
}

TEST_F(LevelGuideRegistryTest, AfterAResetTheRegistryRegistersAgain) {
    LevelGuideRegistry::RegisterLevelGuide();
    const auto registered = Snapshot(GuideTrigger::LEVEL_LIST);
    // Guards the final comparison, which would also hold between two empty lists.
    ASSERT_FALSE(registered.empty());
    GuideManager::ResetForTests();
    ASSERT_TRUE(Snapshot(GuideTrigger::LEVEL_LIST).empty());
    // A marker in the registry that outlived the manager's reset and blocked a second registration
    // would leave the list empty here.
    LevelGuideRegistry::RegisterLevelGuide();
    EXPECT_EQ(Snapshot(GuideTrigger::LEVEL_LIST), registered);
}

TEST_F(LevelGuideRegistryTest, TheRestoreGuideCompletesFalseWithoutAWindowLayer) {
    game::RestoreGuideAction action;
    std::vector<bool> results;
    // No frame is stepped before the check, so the callback must run inside StartGuide itself, and
    // exactly once.
    action.StartGuide([&results](bool ok) { results.push_back(ok); }, {});
    EXPECT_EQ(results, std::vector<bool>{false});
}

using RestoreWindowTest = game::ui::test::UiTest;

TEST_F(RestoreWindowTest, TheRestoreGuideCompletesFalseWhenItsWindowCannotLoad) {
    // The test's own resources folder has no "UI-BackupDialog".
    game::RestoreGuideAction action;
    std::vector<bool> results;
    action.StartGuide([&results](bool ok) { results.push_back(ok); }, {});
    // The failure may arrive some frames later, so the loop steps up to ten frames and stops at
    // the first result. If none comes, the comparison below fails instead of the test hanging.
    for (int frame = 0; frame < 10 && results.empty(); ++frame) {
        engine.StepFrames(1);
    }
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(game::ui::WindowUIManager::Instance().isLock) << "the failed load unlocked the screen";
}

TEST_F(RestoreWindowTest, TheShippedRestoreWindowLoadsWithItsControls) {
    // Has to come before StartGuide, so that the window's template is looked up in the shipped
    // data and not in the test's own folder.
    UseShippedData();
    game::RestoreGuideAction action;
    std::vector<bool> results;
    action.StartGuide([&results](bool ok) { results.push_back(ok); }, {});
    auto& windows = game::ui::WindowUIManager::Instance();
    for (int frame = 0; frame < 30 && !windows.IsShow(game::BackupDialogLogic::WindowName); ++frame) {
        engine.StepFrames(1);
    }
    // The lookup below dereferences the found entry directly, so the test may go on only if the
    // window is shown.
    ASSERT_TRUE(windows.IsShow(game::BackupDialogLogic::WindowName)) << "the template did not open";
    auto* logic =
        windows.windows.find(game::BackupDialogLogic::WindowName)->second->GetComponent<game::BackupDialogLogic>();
    ASSERT_NE(logic, nullptr);
    // Get is called on each reference to check that the template really connects all four labels,
    // two for the cloud copy and two for the mobile one.
    for (const auto* text :
         {logic->cloudMaxLevel.Get(), logic->mobileMaxLevel.Get(), logic->cloudCoins.Get(), logic->mobileCoins.Get()}) {
        EXPECT_NE(text, nullptr);
    }
    ASSERT_TRUE(logic->cancelButton) << "the decline control";
    // The answer that costs nothing must be a decline, and its control must be the scene object of
    // the cancel button itself.
    const auto answer = logic->PayingNothingAnswer();
    EXPECT_EQ(answer.kind, game::LogicBase::AnswerKind::Decline);
    EXPECT_EQ(answer.control, logic->cancelButton->gameObject());
    ASSERT_TRUE(logic->restoreButton);
    EXPECT_TRUE(logic->IsCloud()) << "the cloud copy is preselected";
    // The two check boxes must agree with IsCloud: exactly one is active, and it is the cloud one.
    EXPECT_TRUE(logic->cloudCheckBox->activeSelf());
    EXPECT_FALSE(logic->mobileCheckBox->activeSelf());
    // Unlike the two failing cases above, an opened window must leave the callback uncalled until
    // a choice is made.
    EXPECT_TRUE(results.empty()) << "the guide waits for the window's answer";
}

} // namespace
