// The level map of the composed game carries the home icon bar, which shows the buttons that apply.
#include "PlayFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/startup/Scenes.h"
#include "store/game/IconButtonGrid.h"
#include "store/game/PiggyBankManager.h"
#include "store/game/PurchaseManager.h"

#include <gtest/gtest.h>

namespace game::app::test {
namespace {

using LevelMapIconBar = PlayTest;

TEST_F(LevelMapIconBar, TheMapShowsTheButtonsThatApply) {
    GameManager::Role()->SetTopestLevel(15);
    PiggyBankManager::Instance().SetGoldCount(1200);
    engine::PlayerPrefs::SetInt("MainRemoveADIcon", 1);
    PurchaseManager::Instance().haveFreeAD = false;
    engine.Scenes().LoadScene(ScenesExtension::Name(Scenes::Level_B));
    engine.Step();
    auto* bar = engine.FindObjectOfType<IconButtonGrid>();
    ASSERT_NE(bar, nullptr) << "the map has no icon bar";
    auto shown = [](const auto& button) { return button && button->gameObject()->activeInHierarchy(); };
    EXPECT_TRUE(shown(bar->piggyBankBtn));
    EXPECT_EQ(bar->txtPiggyBankCount->text, "1200");
    EXPECT_TRUE(shown(bar->ADBtn));
    EXPECT_TRUE(shown(bar->signInBtn));
    EXPECT_TRUE(shown(bar->dailyChallenge));
    EXPECT_FALSE(shown(bar->starterPackBtn)) << "the starter pack was never shown";
    EXPECT_FALSE(shown(bar->weekendSaleBtn)) << "the manual clock starts on a Thursday";
    EXPECT_FALSE(shown(bar->turnTableBtn)) << "no lucky wheel yet";
    engine.Scenes().GetSceneByName(ScenesExtension::Name(Scenes::Level_B))->DestroyAll();
    engine.Step();
    engine::PlayerPrefs::DeleteAll();
    PiggyBankLevelAction::action = nullptr;
}

} // namespace
} // namespace game::app::test
