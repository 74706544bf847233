// The defeat road in the composed game: a lost level offers the revive, which the scripted player
// declines, then the failed window's retry plays the level again; paying revives once, and the
// buy-booster window charges and grants over a real play.
#include "PlayFixture.h"
#include "ScreenShapes.h"
#include "app/HeadlessPlayer.h"
#include "app/WindowTaps.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "ui/windows/UIBuySkillDialogLogic.h"
#include "ui/windows/UIDefeatDialogLogic.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace game::app::test {
namespace {

// The tests here put small hand-made levels into a catalogue, open the play on the first of them
// and run it by frames, either through the scripted player or by stepping the engine sixty times a
// second. What happened is then read from outside: the player's outcome, the console lines of
// opened and closed windows, the coins and stocks of the role, and the layout of the drawn
// interface. Where a test wants to answer an offer itself, it lets the player stop after the lost
// level and taps the window's button. The waiting loops have a frame limit, so a window that never
// comes ends in a failed assertion and not in a hang. The free-revive flag decides whether an
// offer costs coins, so tests set it before the level is lost.
constexpr int R = 1, Y = 2, B = 3, P = 5;

using DefeatRoad = PlayTest;

/// Two pink bullets against a field without pink: nothing can burst.
Level LosingLevel() {
    // Neighbours within a row differ in colour throughout, since both rows cycle through the three
    // colours, so the field holds no ready group either. The rows have eleven and ten cells.
    return MakeLevel({{R, Y, B, R, Y, B, R, Y, B, R, Y}, {B, R, Y, B, R, Y, B, R, Y, B}}, {P, P}, 2);
}

// Gives the index of the first console line that contains the fragment, not the line itself, so
// that two results can be compared for order. The search includes the line at `from`, and npos
// stands for no match.
std::size_t LineOf(const engine::ConsoleCapture& console, const std::string& fragment, std::size_t from = 0) {
    // This is a copy of the lines, so the indices refer to the console as it was at the call.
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
    // The number counts plays here, not victories: the lost first play is one and its retry is the
    // second, which gives the two results below.
    const HeadlessPlayer::Outcome outcome = Player().Play(engine, 2, HeadlessPlayer::Continue::NextOrRetry);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    ASSERT_EQ(outcome.results.size(), 2u);
    EXPECT_FALSE(outcome.results[0].victory);
    EXPECT_EQ(outcome.results[1].level, 1) << "the failed window's retry played the level again";
    const std::size_t offer = LineOf(console, "[WindowUIManager] opened UI_OutBubbles");
    const std::size_t failed = LineOf(console, "[WindowUIManager] opened UI-FailedDialog");
    // Both lines must be found before their order is compared: npos is the largest index, so a
    // missing failed window would otherwise pass as coming after the offer.
    ASSERT_NE(offer, std::string::npos);
    ASSERT_NE(failed, std::string::npos);
    EXPECT_LT(offer, failed);
    // The search starts at the line of the opening, so a close logged before it cannot satisfy the
    // check.
    EXPECT_NE(LineOf(console, "[WindowUIManager] closed UI-FailedDialog", failed), std::string::npos);
    EXPECT_TRUE(GuideComponent::ReviveFree()) << "the first offer was the free one";
    // The retry started the level again: the second play's offer is the first paid one.
    EXPECT_EQ(*ui::UIDefeatDialogLogic::count, 1);
    // The price belongs to the offer counted above: with the free one used up in the first play,
    // the second play's offer is number 1 at 400 coins.
    EXPECT_EQ(*ui::UIDefeatDialogLogic::price, 400);
}

TEST_F(DefeatRoad, CountingLevelsPassedRetriesALostLevelUntilTheStreakCap) {
    Catalogue({LosingLevel()});
    OpenPlay();
    HeadlessPlayer::Options options;
    options.out = &out;
    options.countLevelsWon = true;
    // The level cannot be won and defeats are not counted, so the cap is what ends this run. With
    // 2 the player loses, retries, loses again and gives up.
    options.defeatsInARowCap = 2;

    // One level is asked for, yet two results come back: neither defeat counts towards the one,
    // and the second reaches the cap and sets the error.
    const HeadlessPlayer::Outcome outcome = HeadlessPlayer(options).Play(engine, 1);

    ASSERT_EQ(outcome.results.size(), 2u) << "the defeat did not count as the level asked for";
    EXPECT_FALSE(outcome.results[1].victory);
    EXPECT_EQ(outcome.results[1].level, 1);
    EXPECT_EQ(outcome.error, "level 1 was lost 2 times in a row");
}

TEST_F(DefeatRoad, PayingRevivesOnceWithTheOffersBullets) {
    Catalogue({LosingLevel()});
    play::Session& session = OpenPlay();
    // Marks the free offer as already used, so the coming one has to be paid for.
    GuideComponent::ReviveFree(true);
    // The coins match the price exactly, so one charge leaves 400 - 400 = 0.
    GameManager::Role()->SetGoldAmount(400);
    ASSERT_TRUE(Player().Play(engine, 1, HeadlessPlayer::Continue::Stop).Finished());
    // Waits up to 240 frames, four seconds, for the window to be shown and the input lock to be
    // gone. Being shown is not enough, as the lock can still be held at that moment.
    for (int i = 0; i < 240 && !(Windows().IsShow(ui::WindowUIConfig::UI_DefeatDialog) && !Windows().isLock); ++i) {
        engine.Step(1.0 / 60);
    }
    ASSERT_TRUE(Windows().IsShow(ui::WindowUIConfig::UI_DefeatDialog));
    EXPECT_EQ(*ui::UIDefeatDialogLogic::price, 400);
    // Read before the tap, because the check afterwards is on the difference of one and not on an
    // absolute count.
    const int playOns = GameManager::GameData().PlayOnCount;

    ASSERT_TRUE(TapWindowButton(ui::WindowUIConfig::UI_DefeatDialog, "playOnBtn"));
    // The second tap is accepted as well, so it is the window's logic that has to keep it from
    // charging or reviving again.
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
    // Ten bullets and a field with groups of three keep this level going while the shop windows
    // are tried.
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
    // The two cases stand on either side of the price of 500: one coin short, then exactly enough.
    // They share one role and one play, so the stock is read anew in each and the refused case has
    // to tidy up its windows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        role.SetGoldAmount(c.gold);
        const int stock = role.BoomCount();
        std::vector<LevelProps> changed;
        // The connection is declared after the list it writes to, so it is destroyed first at the
        // end of the case, and no event can reach a list that is gone. Each case thus counts its
        // own events.
        ScopedEventConnection props = EventBus::Instance().Register<LevelProps>(
            Events::ID_PROP_CHANGED, EventCallback<LevelProps>::From([&](LevelProps p) { changed.push_back(p); }));
        auto data = std::make_shared<UIBuySkillDialogData>();
        data->shooterMode = ShooterMode::Bomb;
        Windows().OpenWindow(ui::WindowUIConfig::UI_BuySkillDialog, data);
        for (int i = 0; i < 60 && (Windows().isLock || !Windows().IsShow(ui::WindowUIConfig::UI_BuySkillDialog)); ++i) {
            engine.Step(1.0 / 60);
        }
        ASSERT_TRUE(TapWindowButton(ui::WindowUIConfig::UI_BuySkillDialog, "okBtn"));
        // The result of the second tap is ignored, because the first may already have closed or
        // covered the offer. What matters is the outcome: 500 - 500 = 0 coins and three bombs, not
        // six.
        TapWindowButton(ui::WindowUIConfig::UI_BuySkillDialog, "okBtn");
        // Five seconds leave time for the flight, after which the stock is checked.
        for (int i = 0; i < 300; ++i) {
            engine.Step(1.0 / 60);
        }
        if (c.bought) {
            EXPECT_EQ(role.GoldAmount(), 0);
            EXPECT_EQ(role.BoomCount(), stock + 3);
            // The three bombs arrive with a single change event, not one for each bomb.
            EXPECT_EQ(changed, std::vector<LevelProps>{LevelProps::Bomb});
            EXPECT_FALSE(Windows().IsShow(ui::WindowUIConfig::UI_BuySkillDialog));
        } else {
            EXPECT_EQ(role.GoldAmount(), 499);
            EXPECT_EQ(role.BoomCount(), stock);
            EXPECT_TRUE(Windows().IsShow(ui::WindowUIConfig::UI_Shop)) << "too few coins opens the shop";
            EXPECT_TRUE(Windows().IsShow(ui::WindowUIConfig::UI_BuySkillDialog)) << "the offer stays";
            // Both windows are closed and given half a second. If the offer stayed open, the next
            // case's wait could be met by this old window.
            Windows().CloseWindow(ui::WindowUIConfig::UI_Shop);
            Windows().CloseWindow(ui::WindowUIConfig::UI_BuySkillDialog);
            for (int i = 0; i < 30; ++i) {
                engine.Step(1.0 / 60);
            }
        }
    }
}

/// The out-of-bubbles window over a lost play at each shipped screen, with its first (free) offer
/// or a paid one.
struct OutOfBubblesLook : PlayTest, ::testing::WithParamInterface<std::tuple<ScreenShape, bool>> {};

TEST_P(OutOfBubblesLook, TheBalanceAndThePriceShowACoinAndTheBulletCountIsCoveredOrClear) {
    const auto [shape, paid] = GetParam();
    UseScreen(shape);
    Catalogue({LosingLevel()});
    // The flag says that the free offer is used up, so passing `paid` directly yields the paid
    // offer for true and the free one for false.
    GuideComponent::ReviveFree(paid); // the first offer ever is free
    OpenPlay();
    (void)Player().Play(engine, 1, HeadlessPlayer::Continue::Stop);
    // A reference to the manager's own map, so the loop below sees a window that is added while it
    // steps.
    const auto& windows = Windows().windows;
    for (int i = 0; i < 60 * 10 && windows.find(ui::WindowUIConfig::UI_DefeatDialog) == windows.end(); ++i) {
        engine.Step(1.0 / 60);
    }
    const auto open = windows.find(ui::WindowUIConfig::UI_DefeatDialog);
    // An entry can be present with an empty handle, so both are checked before the handle is
    // followed.
    ASSERT_TRUE(open != windows.end() && open->second.Get() != nullptr);
    for (int i = 0; i < 60; ++i) { // its opening clip
        engine.Step(1.0 / 60);
    }
    auto* logic = open->second->GetComponent<ui::UIDefeatDialogLogic>();
    ASSERT_NE(logic, nullptr);
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    // The lambda below hands out pointers into this vector, so it has to stay alive and unchanged
    // until the last of them is used.
    const std::vector<engine::SceneDrawer::UiGraphic> graphics = engine::SceneDrawer::LayoutUi(width, height);
    // Collects the graphics drawn somewhere below the holder by walking up from each graphic
    // through its parents until the holder is met. A graphic whose drawn alpha is zero is left
    // out, and an empty handle skips the walk.
    const auto drawnIn = [&graphics](const engine::SceneObject& holder) {
        std::vector<const engine::SceneDrawer::UiGraphic*> found;
        for (const auto& g : graphics) {
            const engine::Behaviour* b = g.graphic.Get();
            for (const engine::SceneObject* o = b != nullptr ? b->gameObject() : nullptr; o != nullptr;
                 o = o->parent()) {
                if (o == &holder && engine::Visibility::DrawnAlpha(*b) > 0) {
                    found.push_back(&g);
                    break;
                }
            }
        }
        return found;
    };
    // Allows one pixel on each side for rounding.
    const auto inside = [](const engine::Rect& in, const engine::Rect& r) {
        return r.x >= in.x - 1 && r.y >= in.y - 1 && r.x + r.width <= in.x + in.width + 1 &&
               r.y + r.height <= in.y + in.height + 1;
    };
    // A coin picture inside the balance's pill and the pay button, left of the number it stands for.
    for (const auto& [holder, number] : {std::pair<engine::SceneObject*, engine::SceneObject*>{
                                             logic->goldBtn->gameObject(), logic->_GoldText->gameObject()},
                                         std::pair<engine::SceneObject*, engine::SceneObject*>{
                                             logic->playOnBtn->gameObject(), logic->priceTxt->gameObject()}}) {
        SCOPED_TRACE(holder->name());
        const std::optional<engine::Rect> box = DrawnRect(*holder);
        const std::optional<engine::Rect> label = DrawnRect(*number);
        ASSERT_TRUE(box && label);
        int coins = 0;
        for (const auto* g : drawnIn(*holder)) {
            const auto* picture = dynamic_cast<const engine::Image*>(g->graphic.Get());
            if (picture != nullptr && picture->activeSprite() == "map_coin") {
                ++coins;
                EXPECT_TRUE(inside(*box, g->screenRect));
                // The coin's right edge is compared with the middle of the label: for a label at x
                // 100 and 60 wide the middle is 130, so the coin may reach 131 at most.
                EXPECT_LE(g->screenRect.x + g->screenRect.width, label->x + label->width / 2 + 1)
                    << "the coin stands left of the number";
            }
        }
        EXPECT_EQ(coins, 1);
    }
    // The level's bullet count lies wholly under the window's frame or wholly clear of its rim.
    const engine::Text* count =
        GameManager::Session() != nullptr
            ? dynamic_cast<play::Session*>(GameManager::Session())->Shooter()->bulletCountTex.Get()
            : nullptr;
    ASSERT_NE(count, nullptr);
    const engine::DrawList frame = engine::SceneDrawer::Build(width, height);
    // The draw command names the object it came from by instance id, which is how the count is
    // found among the commands of the frame.
    const auto it = std::find_if(frame.commands.begin(), frame.commands.end(),
                                 [count](const engine::DrawCommand& c) { return c.source == count->InstanceId(); });
    ASSERT_NE(it, frame.commands.end()) << "the bullet count is drawn";
    const std::optional<engine::Rect> rim = DrawnRect(*logic->bgTran->gameObject()->FindChild("Frame"));
    ASSERT_TRUE(rim.has_value());
    // The rectangle's y is its lower edge measured from the bottom. On a screen 1000 high, a rim
    // at y 200 lies 800 from the top.
    const float rimBottom = static_cast<float>(height) - rim->y; // top-down, as draw commands are
    constexpr float Margin = 12;                                 // pixels
    const float top = it->y;
    const float bottom = it->y + it->height;
    // With the rim at 800, the count must end at 788 or above, or begin at 812 or below. Anything
    // between would be cut by the rim.
    EXPECT_TRUE(bottom + Margin <= rimBottom || top >= rimBottom + Margin)
        << "the count spans " << top << ".." << bottom << " px, the rim's lower edge is at " << rimBottom;
}

// Combines the screen shapes with both offers. The name generator joins the numbers with a letter,
// since test names may not hold punctuation: 100 by 200 with true becomes 100x200Paid.
INSTANTIATE_TEST_SUITE_P(Screens, OutOfBubblesLook,
                         ::testing::Combine(::testing::ValuesIn(ScreenShapes), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ScreenShape, bool>>& info) {
                             const ScreenShape s = std::get<0>(info.param);
                             return std::to_string(s.width) + "x" + std::to_string(s.height) +
                                    (std::get<1>(info.param) ? "Paid" : "Free");
                         });

} // namespace
} // namespace game::app::test
