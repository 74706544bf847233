/*
 * Checks the shop window, its listing rule, the offer contents view and the out-of-coins popup
 * against real scene objects. The window tests call StartStore first, then Open to load the
 * window, and then read the rows back through Grid or straight from the grid's children. Purchases
 * go from a row's OnBuy through the sheet's OnBuyClick, and Drain runs before the results are
 * read. The popup and contents tests build their small object trees by hand, and the listing test
 * calls the rule directly without a window.
 */
#include "engine/io/Addressables.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "store/game/OfferWindows.h"
#include "store/game/OutCoinsDialog.h"
#include "store/game/ShopNormalItem.h"
#include "store/game/ShopPackItem.h"
#include "store/game/UIShopLogic.h"
#include "tests/store/game/StoreGameFixture.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

using namespace store_test;
using game::UIShopLogic;

namespace {

// Adds the shop window to the store fixture. The shop pointer is null until Open has run, and Grid
// dereferences it unchecked, so a test must call Open first.
struct ShopTest : StoreGameTest {
    UIShopLogic* shop = nullptr;

    /// The shop window from its shipped template, loaded as the window manager does.
    UIShopLogic& Open() {
        engine::SceneObject* window = engine::Addressables::Instantiate("prefab_UI-Shop", nullptr).object;
        window->SetActive(true);
        shop = window->GetComponent<UIShopLogic>();
        shop->uiName = UIShopLogic::WindowName;
        shop->Load(nullptr);
        return *shop;
    }
    /// The ids of the rows in grid order, and the names of the grid's other children after them.
    std::vector<std::string> Grid() const {
        std::vector<std::string> out;
        for (const auto& child : shop->grid->children()) {
            // Rows on their way out can still be among the children, so they are skipped. This
            // lets a test read the grid right after a switch, without running a frame in between.
            if (child->IsDestroying()) {
                continue;
            }
            if (auto* normal = child->GetComponent<game::ShopNormalItem>()) {
                out.push_back(normal->goods.id);
            } else if (auto* pack = child->GetComponent<game::ShopPackItem>()) {
                out.push_back(pack->goods.id);
            } else {
                // The brackets keep a fixed child from being mistaken for a goods id: a child
                // named Footer is reported as "[Footer]".
                out.push_back("[" + child->name() + "]");
            }
        }
        return out;
    }
};

using Rows = std::vector<std::string>;

// The out-of-coins popup: laid out when it starts, closed by the back key while enabled.
TEST_F(ShopTest, TheOutOfCoinsPopupLaysOutItsRowAndTheBackKeyClosesIt) {
    engine::SceneObject* popup = engine::SceneObject::Create("OutCoins");
    // The popup stays inactive while it is put together, so the dialog starts only after
    // LayoutParent has been assigned.
    popup->SetActive(false);
    int closed = 0;
    popup->AddComponent<game::ui::CloseableImage>()->AddAction([&] { ++closed; });
    engine::SceneObject* row = engine::SceneObject::Create("Row");
    row->SetParent(popup);
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 10;
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* item = engine::SceneObject::Create("Item");
        item->SetParent(row);
        item->AddComponent<engine::RectTransform>()->sizeDelta = {100, 50};
    }
    auto* dialog = popup->AddComponent<game::OutCoinsDialog>();
    dialog->LayoutParent = layout;
    // The popup is expected to be destroyed later, so its life is followed through a handle and
    // not through the raw pointer.
    engine::Handle<engine::SceneObject> alive(popup);
    popup->SetActive(true);
    Frames();
    // The first item is 100 wide and the spacing is 10, so the second one lands at x = 100 + 10 =
    // 110.
    EXPECT_FLOAT_EQ(row->children()[1]->GetComponent<engine::RectTransform>()->anchoredPosition.x, 110);

    // Handled both reports whether something took the back key and triggers the close, which runs
    // the action that counts in closed.
    EXPECT_TRUE(game::BackDispatchers::Instance().Handled());
    EXPECT_EQ(closed, 1);
    // The object does not have to vanish within the call that closes it, so frames pass before the
    // handle is checked.
    Frames(2);
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_FALSE(game::BackDispatchers::Instance().Handled()) << "gone, it no longer takes the key";
}

// The offers' contents view: coins, the comparison amount in the float's short form, boosters.
TEST_F(ShopTest, TheOfferContentsShowTheGoodsAmounts) {
    engine::SceneObject* view = engine::SceneObject::Create("Contents");
    auto* contents = view->AddComponent<game::GoogsItemView>();
    auto text = [&](const char* name) {
        engine::SceneObject* child = engine::SceneObject::Create(name);
        child->SetParent(view);
        return engine::Handle<engine::Text>(child->AddComponent<engine::Text>());
    };
    contents->count = text("Coins");
    contents->originCount = text("Origin");
    // The view is given only the bomb object. The amount label sits on a child of it, so SetData
    // has to reach the text through that parent.
    engine::SceneObject* bomb = engine::SceneObject::Create("Bomb");
    bomb->SetParent(view);
    engine::SceneObject* count = engine::SceneObject::Create("Count");
    count->SetParent(bomb);
    count->AddComponent<engine::Text>();
    contents->bomb = bomb;
    struct Case {
        float origin;
        const char* text;
    };
    // One view is reused for all three cases. The first two have an origin above 1 and so get 2
    // bombs, shown as "x2"; the last, 0.1, gets none, which also proves that a bomb shown earlier
    // is hidden again. As a float 0.1 is not exact, yet it must print as "0.1" without stray
    // digits.
    for (const Case c : {Case{150, "150"}, Case{1.5f, "1.5"}, Case{0.1f, "0.1"}}) {
        game::Goods goods;
        goods.coinCount = 300;
        goods.originCoinCount = c.origin;
        goods.bombCount = c.origin > 1 ? 2 : 0;
        contents->SetData(goods);
        EXPECT_EQ(contents->count->text, "300");
        EXPECT_EQ(contents->originCount->text, c.text);
        EXPECT_EQ(bomb->activeSelf(), goods.bombCount > 0);
        if (goods.bombCount > 0) {
            EXPECT_EQ(count->GetComponent<engine::Text>()->text, "x2");
        }
    }
}

} // namespace

TEST_F(ShopTest, RowsFollowTheListAndTheBoughtOneTimeGoods) {
    // One row of the table: shortList is the list being asked about, the next three flags are
    // copied into the goods, and a null boughtFlag means nothing was bought. The rows are filled
    // by position, so the field order matters.
    struct Case {
        const char* name;
        bool shortList;
        bool showShop, once, shrink;
        const char* id;
        const char* boughtFlag;
        bool listed;
    };
    // Goods need showShop to appear at all, and the short list also needs shrink. A purchase hides
    // only the starter pack and the no-ads goods, and the starter pack only when it is one-time:
    // weekendsale stays although it is bought and one-time.
    const Case cases[] = {
        {"hidden from the shop", false, false, false, true, "coins", nullptr, false},
        {"long list shows a long-list good", false, true, false, false, "coins_big", nullptr, true},
        {"short list hides it", true, true, false, false, "coins_big", nullptr, false},
        {"short-list good in the short list", true, true, false, true, "coins", nullptr, true},
        {"bought starter pack", false, true, true, true, "starterpack", "purchaseIDstarterpack", false},
        {"bought no-ads", true, true, true, true, "removepopupads", "purchaseIDremovepopupads", false},
        {"starter pack not bought", true, true, true, true, "starterpack", nullptr, true},
        {"another bought one-time good stays", false, true, true, false, "weekendsale", "purchaseIDweekendsale", true},
        {"a repeatable starter pack stays", false, true, false, true, "starterpack", "purchaseIDstarterpack", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Purchase marks live in both the preferences and the guide flags, so both are reset for
        // each case. Otherwise the starter pack bought in the fifth row would still count as
        // bought in the seventh, which expects it listed.
        engine::PlayerPrefs::DeleteAll();
        game::GuideComponent::OverrideFlags(std::vector<int>{0, 0});
        // As the purchase flow marks it: a one-time flag when the flag store has one, else its own key.
        if (c.boughtFlag != nullptr && game::GuideComponent::GetFlag(c.boughtFlag).first >= 0) {
            // A negative first value from GetFlag means the flag store does not know the name, and
            // the mark then goes into the preferences under the same name.
            game::GuideComponent::ToggleFlag(c.boughtFlag, true);
        } else if (c.boughtFlag != nullptr) {
            engine::PlayerPrefs::SetInt(c.boughtFlag, 1);
        }
        game::Goods goods;
        goods.id = c.id;
        goods.showShop = c.showShop;
        goods.isOnce = c.once;
        goods.ShopShrinkShow = c.shrink;
        EXPECT_EQ(UIShopLogic::IsListed(goods, c.shortList), c.listed);
    }
}

TEST_F(ShopTest, OpensOnTheShortListAndSwitchesBeforeTheFixedChildren) {
    StartStore();
    // Lines logged while the store started are dropped, so the exact comparison below sees only
    // what opening the window logs.
    log->lines.clear();
    Open();
    EXPECT_EQ(Grid(), (Rows{"starterpack", "removepopupads", "coins", "[Footer]", "[Spacer]"}));
    EXPECT_TRUE(shop->showMore->activeSelf());
    EXPECT_FALSE(shop->showLess->activeSelf());
    EXPECT_EQ(log->lines, (std::vector<std::string>{"store_pv 1"}));
    shop->OnSwitch();
    EXPECT_EQ(Grid(), (Rows{"starterpack", "removepopupads", "coins", "coins_big", "bundle", "[Footer]", "[Spacer]"}));
    EXPECT_TRUE(shop->showLess->activeSelf());
    // Two switches go from the long list to the short one and back, so rows left over or added
    // twice would show up in the comparison.
    shop->OnSwitch();
    shop->OnSwitch();
    EXPECT_EQ(Grid(), (Rows{"starterpack", "removepopupads", "coins", "coins_big", "bundle", "[Footer]", "[Spacer]"}))
        << "each switch rebuilds exactly the rows of its list";
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), "store_pv 1"), 1) << "once per opening";
}

TEST_F(ShopTest, RowsShowTheirGoods) {
    StartStore();
    Open();
    shop->OnSwitch();
    // The indices below follow the long list: 0 starterpack, 1 removepopupads, 2 coins, 3
    // coins_big, 4 bundle. A change in that order shifts them all.
    auto& children = shop->grid->children();
    auto* noAds = children[1]->GetComponent<game::ShopNormalItem>();
    ASSERT_NE(noAds, nullptr);
    EXPECT_TRUE(noAds->freeAD->activeSelf());
    // The no-ads row shows its own marker in place of a coin amount, so the count label's object
    // is switched off.
    EXPECT_FALSE(noAds->count->gameObject()->activeSelf());
    auto* coins = children[2]->GetComponent<game::ShopNormalItem>();
    EXPECT_EQ(coins->count->text, "100");
    EXPECT_EQ(coins->txtPrice->text, "USD 0.99");
    auto* bundle = children[4]->GetComponent<game::ShopPackItem>();
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(bundle->bomb->activeSelf()) << "a pack without bombs hides them";
    EXPECT_TRUE(bundle->rocket->activeSelf());
    // The amount label is read as the first child of the rocket object, so the order of children
    // in the pack's template matters here.
    EXPECT_EQ(bundle->rocket->children().front()->GetComponent<engine::Text>()->text, "x2");
    EXPECT_TRUE(bundle->bg2->activeSelf());
    auto* starter = children[0]->GetComponent<game::ShopPackItem>();
    EXPECT_TRUE(starter->bg1->activeSelf());
    // The background depends on the pack: the bundle above uses bg2, while the starter pack shows
    // bg1 and must leave bg2 off.
    EXPECT_FALSE(starter->bg2->activeSelf());
}

TEST_F(ShopTest, BuyingTheStarterPackRebuildsWithoutItAndUpdatesTheCoins) {
    StartStore();
    Open();
    EXPECT_EQ(shop->goldCount->text, "0");
    shop->grid->children().front()->GetComponent<game::ShopPackItem>()->OnBuy();
    Sheet().OnBuyClick();
    Drain();
    // With the starter pack gone the remaining children move up by one, so coins is now at index
    // 1, where the next purchase picks it.
    EXPECT_EQ(Grid(), (Rows{"removepopupads", "coins", "[Footer]", "[Spacer]"}));
    EXPECT_EQ(shop->goldCount->text, game::ui::Util::GetCoinStr(1000));
    // A bought good that may be bought again stays.
    shop->grid->children()[1]->GetComponent<game::ShopNormalItem>()->OnBuy();
    Sheet().OnBuyClick();
    Drain();
    EXPECT_EQ(Grid(), (Rows{"removepopupads", "coins", "[Footer]", "[Spacer]"}));
    // The balance adds up over both purchases: 1000 from the starter pack plus 100 from coins
    // gives 1100.
    EXPECT_EQ(shop->goldCount->text, game::ui::Util::GetCoinStr(1100));
    // Unloading leaves the window object in place, so its grid can still be read after the event:
    // two rows and two fixed children.
    shop->OnUnload();
    game::EventBus::Instance().PostEvent<>(game::Events::ID_SHOP_REFRESH);
    EXPECT_EQ(Grid().size(), 4u) << "unloaded, the shop no longer listens";
}

TEST_F(ShopTest, OfflineABuyButtonShowsTheToastOnly) {
    StartStore();
    Open();
    // Opening the shop logs a line of its own. Clearing after Open means that anything found later
    // came from the buy button.
    log->lines.clear();
    // The network is cut only after the window is open, so the rows exist and the offline check is
    // met at the moment of buying.
    engine::Network::SetInternetReachability(engine::NetworkReachability::NotReachable);
    shop->grid->children()[2]->GetComponent<game::ShopNormalItem>()->OnBuy();
    Frames();
    EXPECT_TRUE(game::ui::WindowUIManager::Instance().isShowToast);
    EXPECT_TRUE(log->lines.empty()) << "no purchase started";
    // No purchase panel may be waiting for an answer, which together with the empty log shows that
    // the buy stopped at the toast.
    EXPECT_EQ(Kelvra::DebugStorePanel::Waiting(), nullptr);
    Frames(90); // the toast's second of real time ends
}
