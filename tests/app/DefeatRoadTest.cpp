// The defeat road in the composed game: a lost level offers the revive, which the scripted player
// declines, then the failed window's retry plays the level again; paying revives once, and the
// buy-booster window charges and grants over a real play.
#include "PlayFixture.h"
#include "app/HeadlessPlayer.h"
#include "app/WindowTaps.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/PlayServices.h"
#include "ui/windows/UIBuySkillDialogLogic.h"
#include "ui/windows/UIDefeatDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::app::test {
namespace {

constexpr int R = 1, Y = 2, B = 3, P = 5;

using DefeatRoad = PlayTest;

/// Two pink bullets against a field without pink: nothing can burst.
Level LosingLevel() {
    return MakeLevel({{R, Y, B, R, Y, B, R, Y, B, R, Y}, {B, R, Y, B, R, Y, B, R, Y, B}}, {P, P}, 2);
}

std::size_t LineOf(const engine::ConsoleCapture& console, const std::string& fragment, std::size_t from = 0) {
    const auto lines = console.Lines();
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].text.find(fragment) != std::string::npos) {
            return i;
        }
    }
    return std::string::npos;
}

ui::WindowUIManager& Windows() { return ui::WindowUIManager::Instance(); }

TEST_F(DefeatRoad, TheReviveIsDeclinedAndTheFailedWindowRetries) {
    Catalogue({LosingLevel()});
    OpenPlay();
    const HeadlessPlayer::Outcome outcome = Player().Play(engine, 2, HeadlessPlayer::Continue::NextOrRetry);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    ASSERT_EQ(outcome.results.size(), 2u);
    EXPECT_FALSE(outcome.results[0].victory);
    EXPECT_EQ(outcome.results[1].level, 1) << "the failed window's retry played the level again";
    const std::size_t offer = LineOf(console, "[WindowUIManager] opened UI_OutBubbles");
    const std::size_t failed = LineOf(console, "[WindowUIManager] opened UI-FailedDialog");
    ASSERT_NE(offer, std::string::npos);
    ASSERT_NE(failed, std::string::npos);
    EXPECT_LT(offer, failed);
    EXPECT_NE(LineOf(console, "[WindowUIManager] closed UI-FailedDialog", failed), std::string::npos);
    EXPECT_TRUE(GuideComponent::ReviveFree()) << "the first offer was the free one";
    // The retry started the level again: the second play's offer is the first paid one.
    EXPECT_EQ(*ui::UIDefeatDialogLogic::count, 1);
    EXPECT_EQ(*ui::UIDefeatDialogLogic::price, 400);
}

TEST_F(DefeatRoad, CountingLevelsPassedRetriesALostLevelUntilTheStreakCap) {
    Catalogue({LosingLevel()});
    OpenPlay();
    HeadlessPlayer::Options options;
    options.out = &out;
    options.countLevelsWon = true;
    options.defeatsInARowCap = 2;

    const HeadlessPlayer::Outcome outcome = HeadlessPlayer(options).Play(engine, 1);

    ASSERT_EQ(outcome.results.size(), 2u) << "the defeat did not count as the level asked for";
    EXPECT_FALSE(outcome.results[1].victory);
    EXPECT_EQ(outcome.results[1].level, 1);
    EXPECT_EQ(outcome.error, "level 1 was lost 2 times in a row");
}

TEST_F(DefeatRoad, PayingRevivesOnceWithTheOffersBullets) {
    Catalogue({LosingLevel()});
    play::Session& session = OpenPlay();
    GuideComponent::ReviveFree(true);
    GameManager::Role()->SetGoldAmount(400);
    ASSERT_TRUE(Player().Play(engine, 1, HeadlessPlayer::Continue::Stop).Finished());
    for (int i = 0; i < 240 && !(Windows().IsShow(ui::WindowUIConfig::UI_DefeatDialog) && !Windows().isLock); ++i) {
        engine.Step(1.0 / 60);
    }
    ASSERT_TRUE(Windows().IsShow(ui::WindowUIConfig::UI_DefeatDialog));
    EXPECT_EQ(*ui::UIDefeatDialogLogic::price, 400);
    const int playOns = GameManager::GameData().PlayOnCount;

    ASSERT_TRUE(TapWindowButton(ui::WindowUIConfig::UI_DefeatDialog, "playOnBtn"));
    ASSERT_TRUE(TapWindowButton(ui::WindowUIConfig::UI_DefeatDialog, "playOnBtn")) << "a double tap";
    for (int i = 0; i < 240; ++i) {
        engine.Step(1.0 / 60);
    }
    EXPECT_EQ(GameManager::Role()->GoldAmount(), 0) << "charged once";
    EXPECT_EQ(GameManager::GameData().PlayOnCount, playOns + 1) << "revived once";
    EXPECT_FALSE(Windows().IsShow(ui::WindowUIConfig::UI_DefeatDialog));
    ASSERT_NE(session.Shooter(), nullptr);
    EXPECT_EQ(GameManager::GameData().BulletCount, 5) << "the first paid offer's five bullets";
}

TEST_F(DefeatRoad, BuyingABombAtItsPriceLeavesNoCoinsAndAddsThreeAfterTheFlight) {
    Catalogue({MakeLevel({{R, R, R, Y, Y, Y}}, {R, Y, R, Y}, 10)});
    OpenPlay();
    for (int i = 0; i < 600 && !(GameManager::Instance()->Running() && !Windows().isLock); ++i) {
        engine.Step(1.0 / 60);
    }
    ASSERT_TRUE(GameManager::Instance()->Running());
    RoleComponent& role = *GameManager::Role();
    const struct {
        int gold;
        bool bought;
    } cases[] = {{499, false}, {500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        role.SetGoldAmount(c.gold);
        const int stock = role.BoomCount();
        std::vector<LevelProps> changed;
        ScopedEventConnection props = EventBus::Instance().Register<LevelProps>(
            Events::ID_PROP_CHANGED, EventCallback<LevelProps>::From([&](LevelProps p) { changed.push_back(p); }));
        auto data = std::make_shared<UIBuySkillDialogData>();
        data->shooterMode = ShooterMode::Bomb;
        Windows().OpenWindow(ui::WindowUIConfig::UI_BuySkillDialog, data);
        for (int i = 0; i < 60 && (Windows().isLock || !Windows().IsShow(ui::WindowUIConfig::UI_BuySkillDialog)); ++i) {
            engine.Step(1.0 / 60);
        }
        ASSERT_TRUE(TapWindowButton(ui::WindowUIConfig::UI_BuySkillDialog, "okBtn"));
        TapWindowButton(ui::WindowUIConfig::UI_BuySkillDialog, "okBtn");
        for (int i = 0; i < 300; ++i) {
            engine.Step(1.0 / 60);
        }
        if (c.bought) {
            EXPECT_EQ(role.GoldAmount(), 0);
            EXPECT_EQ(role.BoomCount(), stock + 3);
            EXPECT_EQ(changed, std::vector<LevelProps>{LevelProps::Bomb});
            EXPECT_FALSE(Windows().IsShow(ui::WindowUIConfig::UI_BuySkillDialog));
        } else {
            EXPECT_EQ(role.GoldAmount(), 499);
            EXPECT_EQ(role.BoomCount(), stock);
            EXPECT_TRUE(Windows().IsShow(ui::WindowUIConfig::UI_Shop)) << "too few coins opens the shop";
            EXPECT_TRUE(Windows().IsShow(ui::WindowUIConfig::UI_BuySkillDialog)) << "the offer stays";
            Windows().CloseWindow(ui::WindowUIConfig::UI_Shop);
            Windows().CloseWindow(ui::WindowUIConfig::UI_BuySkillDialog);
            for (int i = 0; i < 30; ++i) {
                engine.Step(1.0 / 60);
            }
        }
    }
}

} // namespace
} // namespace game::app::test
