/*
 * These tests follow a purchase from the buy call to its grant, including runs where the disk or
 * the store fails midway. Most start a purchase through `Buy`, press a button on the simulated
 * store's sheet, call `Drain` to let the flow finish, and then compare the event log, the player's
 * goods and the stored values. A restart is played by resetting the manager, reloading
 * `PlayerPrefs`, building a new hub and starting the store again, so that only what was saved
 * survives. Managers, stored values and the pending-grant file outlive a table row, so tests that
 * loop over full purchases clean them before each pass.
 */
#include "store/game/PurchaseManager.h"

#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/BillingPluginStandIn.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Locale.h"
#include "game/foundation/startup/GameStartup.h"
#include "store/game/PendingGrant.h"
#include "tests/store/game/StoreGameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>

using namespace store_test;
using game::PurchaseManager;
using Kelvra::PurchaseProcessingResult;

namespace {

// Both answers are optional so that "never called" differs from a failed result or a close with
// false.
struct Outcome {
    std::optional<PurchaseProcessingResult> result;
    std::optional<bool> closed;
};

/// Starts the buy flow, its answer and its window's close into `outcome`.
void Buy(const std::string& id, bool fromStore, Outcome& outcome, StoreLog* log = nullptr) {
    // The flow is started and not waited for: it goes on while the test works the sheet and ends
    // in a later `Drain`. The callbacks write through the reference to `outcome`, so it has to
    // live until then.
    engine::Forget(PurchaseManager::Instance().PurchaseItem(
        id,
        [&outcome, log](PurchaseProcessingResult result) {
            outcome.result = result;
            if (log != nullptr) {
                // The line goes into the same log as the game's events, which lets a test check
                // where the answer falls among them. Anything other than Complete is logged as
                // failed, Pending included.
                log->lines.push_back(result == PurchaseProcessingResult::Complete ? "action Complete"
                                                                                  : "action Failed");
            }
        },
        [&outcome](bool value) { outcome.closed = value; }, fromStore));
}

} // namespace

// The tier comes from the average ad value, is worked out once and then stored. Each row reads it
// twice, after the catalogue is loaded and after the first lookup, because the install version
// decides which of the two fixes it.
TEST_F(StoreGameTest, ThePriceTierIsFixedOnceFromTheFirstAdValues) {
    struct Case {
        int sum, count, stored, installVersion;
        int afterLoad; ///< the tier once the catalogue is built
        int afterLookup;
    };
    // A `stored` or `installVersion` of -1 means the key is left out. The row with a count of 0
    // also covers the average that cannot be divided.
    const Case cases[] = {
        {15, 2, -1, 105, 1, 1},  // average 7 (truncated): tier 1, fixed at the build of an old install
        {22, 2, -1, 105, 2, 2},  // average 11
        {202, 2, -1, 105, 3, 3}, // average 101
        {0, 0, -1, -1, 0, 0},    // no ad value and no recorded install: tier 0 at once
        {202, 2, 2, 105, 2, 2},  // a stored tier stays whatever the counters say
        {15, 2, -1, 106, -1, 1}, // a newer install waits for the first lookup
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << "/" << c.count << " stored " << c.stored << " v"
                                        << c.installVersion);
        // The reset and the stored values come before `Instance()`, so the manager starts from
        // this row's counters and not from the tier of the row before.
        PurchaseManager::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt(PurchaseManager::KeyAdAllValue, c.sum);
        engine::PlayerPrefs::SetInt(PurchaseManager::KeyAdValueCount, c.count);
        if (c.stored >= 0) {
            engine::PlayerPrefs::SetInt(PurchaseManager::KeyAdValueRank, c.stored);
        }
        if (c.installVersion >= 0) {
            engine::PlayerPrefs::SetInt(game::VersionHandler::KeyVersionCode, c.installVersion);
        }
        auto& store = PurchaseManager::Instance();
        store.LoadGoodsConfigs(SmallGoods());
        // This has to be read before any lookup: in the row with version 106 the tier is still -1
        // here, and the `GetGoodsById` call below turns it into 1.
        EXPECT_EQ(store.valueRank, c.afterLoad);
        ASSERT_NE(store.GetGoodsById("coins"), nullptr);
        EXPECT_EQ(store.valueRank, c.afterLookup);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PurchaseManager::KeyAdValueRank, -1), c.afterLookup);
        // `SmallGoods` gives "coins" a different amount in each tier, 100 in tier 0 up to 400 in
        // tier 3, so the amount proves which list was loaded.
        EXPECT_EQ(store.GetGoodsById("coins")->coinCount, 100 * (c.afterLookup + 1)) << "the tier's own goods";
    }
    Drain();
}

TEST_F(StoreGameTest, ThePriceTextRoundsHalfToEvenWithoutPadding) {
    struct Case {
        const char* currency;
        const char* price;
        const char* text;
    };
    // An exact half goes to the even neighbour: 2.345 gives 2.34, 2.355 gives 2.36 and 1000.5
    // gives 1000. Missing places are not filled up, so 1.5 stays 1.5, while 999.999 shows the two
    // places its rounding produced.
    const Case cases[] = {
        {"USD", "4.990000", "USD 4.99"}, {"USD", "1.5", "USD 1.5"},      {"USD", "999.999", "USD 1000.00"},
        {"USD", "1000", "USD 1000"},     {"INR", "1999.00", "INR 1999"}, {"USD", "2.345", "USD 2.34"},
        {"USD", "2.355", "USD 2.36"},    {"EUR", "1000.5", "EUR 1000"},  {"USD", "0.99", "USD 0.99"},
    };
    for (const Case& c : cases) {
        game::Goods goods;
        goods.isInit = true;
        goods.IsoCurrencyCode = c.currency;
        // The price is parsed from text into a decimal because 2.345 has no exact binary form; as
        // a double it would not be a true half and the rounding rule would go untested.
        goods.LocalizedPrice = *engine::Decimal::Parse(c.price);
        EXPECT_EQ(goods.GetPrice(), c.text) << c.price;
    }
    // `isInit` is left unset here, so the loading text must win although a currency is present.
    game::Goods loading;
    loading.IsoCurrencyCode = "USD";
    EXPECT_EQ(loading.GetPrice(), game::Locale::GetProperty("CommonLoading")) << "the USD default is never shown";
}

TEST_F(StoreGameTest, StorePricesReplaceTheListPricesOnceFetched) {
    game::GoodsSetting goods = SmallGoods();
    // Changed before `StartStore`, which takes the goods and builds the catalogue from them.
    goods.goodsLists[0][2].googleId = "coins_big"; // bought under the store's other id
    auto& store = StartStore(goods);
    const game::Goods* coins = store.GetGoodsById("coins");
    ASSERT_NE(coins, nullptr);
    // `isInit` shows that the store's answer has arrived; until then `GetPrice` would give the
    // loading text.
    EXPECT_TRUE(coins->isInit);
    EXPECT_EQ(coins->googleId, "coins_big");
    EXPECT_EQ(coins->GetPrice(), "USD 0.99");
    EXPECT_EQ(store.GetGoodsById("bundle")->googleId, "bundle") << "an empty store id is the game's id";
}

// Compares the complete log, so a line that is added, lost or moved fails the row. Reports and
// windows are checked in one sequence with the caller's answer.
TEST_F(StoreGameTest, EventOrderOfEachOutcomeFromTheShopAndFromADialog) {
    struct Case {
        const char* name;
        bool fromStore;
        bool buy; ///< Buy on the sheet, else Close; no sheet when the store has not started
        bool started;
        std::vector<std::string> lines;
    };
    // A dialog adds the `pd_` lines: the click before the waiting window, and one more for the
    // outcome. In each row the caller's answer comes before the window that shows the result.
    // `iap_pay_failed` appears only when the store had started.
    const Case cases[] = {
        {"paid in the shop",
         true,
         true,
         true,
         {"open UI-WaitingPay", "close UI-WaitingPay", "on_purchase coins store 1", "iap_pay_success coins",
          "u_p_times 1", "u_p_vol", "u_p_avgv", "coin_get iap_coin 100 100", "action Complete", "open UI_CommonGet"}},
        {"paid from a dialog",
         false,
         true,
         true,
         {"pd_buy_click coins", "open UI-WaitingPay", "close UI-WaitingPay", "on_purchase coins dialog 1",
          "iap_pay_success coins", "pd_buy_done coins", "u_p_times 1", "u_p_vol", "u_p_avgv",
          "coin_get iap_coin 100 100", "action Complete", "open UI_CommonGet"}},
        {"cancelled in the shop",
         true,
         false,
         true,
         {"open UI-WaitingPay", "close UI-WaitingPay", "on_purchase_failed coins Cancelled", "iap_pay_failed coins",
          "action Failed", "open UI-PayFail"}},
        {"cancelled from a dialog",
         false,
         false,
         true,
         {"pd_buy_click coins", "open UI-WaitingPay", "close UI-WaitingPay", "pd_buy_cancled coins",
          "on_purchase_failed coins Cancelled", "iap_pay_failed coins", "action Failed", "open UI-PayFail"}},
        {"store not started, shop",
         true,
         false,
         false,
         {"open UI-WaitingPay", "close UI-WaitingPay", "on_purchase_failed coins NoInitialized", "action Failed",
          "open UI-PayFail"}},
        {"store not started, dialog",
         false,
         false,
         false,
         {"pd_buy_click coins", "open UI-WaitingPay", "close UI-WaitingPay", "pd_buy_failed coins",
          "on_purchase_failed coins NoInitialized", "action Failed", "open UI-PayFail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Work left over from the row before must finish first, or it would run into the freshly
        // reset manager and log into this row.
        Settle();
        PurchaseManager::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        // The player's data is not rebuilt between rows, so wiping the stored values is not enough
        // and the coins are set back by hand.
        Role().SetGoldAmount(0);
        StartFramework(c.started);
        auto& store = PurchaseManager::Instance();
        store.LoadGoodsConfigs(SmallGoods());
        // Set by hand because no price refresh runs in this test. A store that was not started can
        // then still be asked, and answers `NoInitialized`.
        store.purchasing = Kelvra::K::Resolve<Kelvra::IPurchasing>(); // what the refresh sets on its first step
        log->lines.clear();
        Outcome outcome;
        Buy("coins", c.fromStore, outcome, log);
        // Without a started store there is no sheet to press; the flow fails on its own and only
        // needs the `Drain`.
        if (c.started) {
            Kelvra::DebugStorePanel& sheet = Sheet();
            c.buy ? sheet.OnBuyClick() : sheet.OnCloseClick();
        }
        Drain();
        EXPECT_EQ(log->lines, c.lines);
        ASSERT_TRUE(outcome.result.has_value());
        EXPECT_EQ(*outcome.result, c.buy ? PurchaseProcessingResult::Complete : PurchaseProcessingResult::Failed);
        EXPECT_EQ(Role().GoldAmount(), c.buy ? 100 : 0);
        if (!c.buy) {
            ASSERT_NE(lastPayFail, nullptr);
            // The test plays the player here: the close callback is reached through the failure
            // window's answer, not through the purchase itself.
            lastPayFail->actionBool(false);
            EXPECT_EQ(outcome.closed, std::optional<bool>(false)) << "the failure window answers close(false)";
        } else {
            ASSERT_NE(lastPaySuccess, nullptr);
            EXPECT_EQ(lastPaySuccess->productID, "coins");
            EXPECT_TRUE(lastPaySuccess->isPay);
        }
        Drain();
    }
}

// The buy button is pressed and the payment is declined, so this covers a failure after the player
// agreed, not a cancel.
TEST_F(StoreGameTest, ADecliningTestCardFailsAndGrantsNothing) {
    auto& store = StartStore();
    Kelvra::PurchasingData::SetPayMethod(false);
    Outcome outcome;
    Buy("bundle", true, outcome);
    Sheet().OnBuyClick();
    Drain();
    EXPECT_EQ(outcome.result, std::optional(PurchaseProcessingResult::Failed));
    EXPECT_EQ(Role().GoldAmount(), 0);
    EXPECT_EQ(Role().VLaserCount(), 0);
    // A record left behind would be granted at the next start, although nothing was paid.
    EXPECT_FALSE(engine::FileSystem::Default().Exists(dataDir.Path() / game::PendingGrant::FileName));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PurchaseManager::KeyPurchaseCount, 0), 0);
    EXPECT_EQ(store.GetGoodsById("bundle")->coinCount, 500);
}

TEST_F(StoreGameTest, AGoodMissingFromTheTierFailsWithoutAStoreCall) {
    StartStore();
    Outcome outcome;
    Buy("nothing", false, outcome, log);
    Drain();
    // The purchase comes from a dialog, yet neither the click report nor the waiting window is
    // logged: the lookup fails before the flow reaches them.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"action Failed", "open UI-PayFail"}));
    EXPECT_EQ(Kelvra::DebugStorePanel::Waiting(), nullptr) << "no sheet: the store was not asked";
}

// Once the payment went through, an exception from the reports must not cost the player the goods.
TEST_F(StoreGameTest, APaidPurchaseIsGrantedEvenWhenItsAnalyticsThrow) {
    StartStore();
    // The throw comes while the success is being reported, in the middle of the paid path. The
    // caller must still hear Complete, and the player must see one reward window and no failure
    // window.
    log->throwOnPurchaseSuccess = true;
    Outcome outcome;
    Buy("bundle", true, outcome, log);
    Sheet().OnBuyClick();
    Drain();
    EXPECT_EQ(outcome.result, std::optional(PurchaseProcessingResult::Complete));
    EXPECT_EQ(Role().GoldAmount(), 500);
    EXPECT_EQ(Role().VLaserCount(), 2);
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), "open UI-PayFail"), 0);
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), "open UI_CommonGet"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("purchaseIDbundle", 0), 1);
}

// Buys each kind of good once and checks three things: the scene named in the reports, where the
// bought mark is kept, and whether ads are switched off.
TEST_F(StoreGameTest, GrantsReportTheirSceneAndSetTheBoughtMark) {
    struct Case {
        const char* id;
        std::vector<std::string> grants; ///< the coin and booster reports
        const char* markPref;            ///< the stored int marking it bought, or none
        const char* markFlag;            ///< the one-time flag marking it bought, or none
    };
    // A good is marked in one place only, so each row fills either `markPref` or `markFlag` and
    // leaves the other null.
    const Case cases[] = {
        {"bundle", {"tool_get iap_bundle 2 2", "coin_get iap_bundle 500 500"}, "purchaseIDbundle", nullptr},
        {"piggybank", {"coin_get piggy_bank 900 900"}, "purchaseIDpiggybank", nullptr},
        {"coins", {"coin_get iap_coin 100 100"}, "purchaseIDcoins", nullptr},
        {"removepopupads", {}, nullptr, "purchaseIDremovepopupads"},
        {"starterpack", {"tool_get iap_bundle 4 1", "coin_get iap_bundle 1000 1000"}, nullptr, "purchaseIDstarterpack"},
        {"weekendsale", {"coin_get iap_coin 700 700"}, "purchaseIDweekendsale", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Settle();
        PurchaseManager::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        Role().SetGoldAmount(0);
        Role().SetBoomCount(0);
        Role().SetVLaserCount(0);
        // The one-time flags have a store of their own and are cleared separately; otherwise the
        // mark of "removepopupads" would still be set in the "starterpack" row.
        game::GuideComponent::OverrideFlags(std::vector<int>{0, 0});
        auto& store = StartStore();
        log->lines.clear();
        Outcome outcome;
        Buy(c.id, true, outcome);
        Sheet().OnBuyClick();
        Drain();
        std::vector<std::string> grants;
        // Only the grant reports are kept, in the order they were made: for the bundle the booster
        // comes before the coins. The ad removal grants neither, so its list stays empty.
        for (const auto& line : log->lines) {
            if (line.starts_with("coin_get") || line.starts_with("tool_get")) {
                grants.push_back(line);
            }
        }
        EXPECT_EQ(grants, c.grants);
        EXPECT_TRUE(game::GuideComponent::IsPurchased());
        // Both flags are checked for every good, which also catches a purchase that sets the mark
        // of another one.
        for (const char* mark : {"purchaseIDremovepopupads", "purchaseIDstarterpack"}) {
            EXPECT_EQ(game::GuideComponent::HasFlag(mark), c.markFlag != nullptr && std::string(c.markFlag) == mark)
                << mark;
        }
        if (c.markFlag != nullptr) {
            EXPECT_FALSE(engine::PlayerPrefs::HasKey(c.markFlag)) << "the flag store keeps it, not a stored int";
        }
        if (c.markPref != nullptr) {
            EXPECT_EQ(engine::PlayerPrefs::GetInt(c.markPref, 0), 1);
        }
        EXPECT_EQ(store.haveFreeAD, std::string(c.id) == "removepopupads");
    }
}

// The three purchases run without a reset in between, so the count and the volume have to build on
// the stored values.
TEST_F(StoreGameTest, PurchaseCountAndVolumeAddUp) {
    StartStore();
    for (const char* id : {"coins", "coins_big", "starterpack"}) {
        Outcome outcome;
        Buy(id, true, outcome);
        Sheet().OnBuyClick();
        Drain();
        ASSERT_EQ(outcome.result, std::optional(PurchaseProcessingResult::Complete)) << id;
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PurchaseManager::KeyPurchaseCount, 0), 3);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(PurchaseManager::KeyPurchasePrice, 0), 0.99f + 4.99f + 1.99f);
    // The framework counts per product, so "coins" stands at 1 while the game's own count is 3.
    EXPECT_EQ(Kelvra::PurchasingData::GetPurchasedCount("coins"), 1) << "the framework counted it at Complete";
}

namespace {

/// What the cut throws: not a std::exception, so nothing in the game catches it and the flow stops
/// exactly where the power went off.
struct PowerCut {};

/// The disk up to a cut: after `allowed` changing operations every further change throws PowerCut and
/// is lost.
class CutFileSystem final : public engine::ForwardingFileSystem {
public:
    // Operations that are allowed go through to the real disk, so what was written before the cut
    // is there for the restart to find.
    explicit CutFileSystem(int allowed) : ForwardingFileSystem(engine::FileSystem::Posix()), m_allowed(allowed) {}
    // Each overridden operation uses up one unit of the allowance. Operations not overridden here
    // are left to the base class and cost nothing.
    engine::FileResult WriteAll(const std::filesystem::path& p, std::span<const std::uint8_t> b) override {
        return Take() ? Inner().WriteAll(p, b) : Cut();
    }
    engine::FileResult WriteAt(const std::filesystem::path& p, std::uint64_t o,
                               std::span<const std::uint8_t> b) override {
        return Take() ? Inner().WriteAt(p, o, b) : Cut();
    }
    engine::FileResult Remove(const std::filesystem::path& p) override { return Take() ? Inner().Remove(p) : Cut(); }
    engine::FileResult Rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
        return Take() ? Inner().Rename(a, b) : Cut();
    }
    engine::FileResult SyncDirectory(const std::filesystem::path& p) override {
        return Take() ? Inner().SyncDirectory(p) : Cut();
    }

    // False after a run means that the flow got by with the allowed number of changes and was not
    // interrupted.
    bool WasCut() const noexcept { return m_cut; }

private:
    // With an allowance of 2 the first two changes pass and the third is refused, as is each one
    // after it. `m_cut` is never set back, so the test learns of the cut even if the exception
    // went no further.
    bool Take() {
        if (m_allowed <= 0) {
            m_cut = true;
            return false;
        }
        --m_allowed;
        return true;
    }
    // Declared to return a `FileResult`, although it never does, so that it fits as the second
    // branch of the conditional expressions above.
    [[noreturn]] static engine::FileResult Cut() { throw PowerCut{}; }
    int m_allowed;
    bool m_cut = false;
};

} // namespace

// Repeats the same purchase and moves the power cut one write later each time, until a run gets
// through uncut. After each run it restarts twice and compares the coins with what the disk and
// the store knew at the cut.
TEST_F(StoreGameTest, ACutAtAnyWriteOfThePaidPathGrantsExactlyOnceAtTheNextStart) {
    bool reachedTheEnd = false;
    int grantedAfterCut = 0;
    // The limit of 40 keeps a flow that never gets through from looping forever; the check after
    // the loop then fails.
    for (int allowed = 0; !reachedTheEnd && allowed < 40; ++allowed) {
        SCOPED_TRACE(testing::Message() << "cut after " << allowed << " writes");
        Settle();
        PurchaseManager::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        game::PendingGrant::Clear();
        Role().SetGoldAmount(0);
        // The zero balance has to be on disk, because the restart below reloads it; otherwise the
        // coins of the pass before could come back and look like a grant.
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        StartStore();
        Outcome outcome;
        Buy("coins_big", true, outcome);
        // The sheet is already open when the failing disk is put in place, so the allowance is
        // spent only on changes made from the press of Buy onwards.
        Kelvra::DebugStorePanel& sheet = Sheet();
        bool settled = false;
        {
            // The block limits the cut to the purchase itself: once it ends, the real disk is back
            // for the checks and the restart.
            CutFileSystem disk(allowed);
            engine::ScopedFileSystemOverride cut(disk);
            sheet.OnBuyClick();
            Drain();
            reachedTheEnd = !disk.WasCut();
            // Told Complete, the store consumes the purchase: from then on only the game can grant it.
            settled = Kelvra::PurchasingData::GetPurchasedCount("coins_big") > 0;
        }
        // The restart: only what reached the disk is left.
        const bool recordKept = engine::FileSystem::Default().Exists(dataDir.Path() / game::PendingGrant::FileName);
        // Drops what was only in memory. The record file was looked for just before this, because
        // the next start uses it up.
        PurchaseManager::ResetForTests();
        engine::PlayerPrefs::Reload();
        // 600 is what "coins_big" grants. Finding it in the reloaded values means that the grant
        // itself was saved before the cut.
        const bool grantSaved = engine::PlayerPrefs::GetInt(game::RoleComponent::KeyGoldAmount, 0) == 600;
        EXPECT_TRUE(!settled || recordKept || grantSaved)
            << "once the store was told, the record or the grant is on disk";
        game::GameManager::CreateHub();
        StartStore();
        // Each of the three is enough to owe the player the good. With none of them the store was
        // not told, nothing is on disk, and the balance has to stay at 0.
        const bool owed = settled || recordKept || grantSaved;
        EXPECT_EQ(Role().GoldAmount(), owed ? 600 : 0)
            << "a paid good on disk is granted once, never twice, never none";
        if (owed) {
            EXPECT_EQ(engine::PlayerPrefs::GetInt("purchaseIDcoins_big", 0), 1);
            // The last, uncut pass is counted here as well, which is why the check after the loop
            // asks for more than one.
            grantedAfterCut += settled ? 1 : 0;
        }
        EXPECT_FALSE(game::PendingGrant::Read().has_value());
        // A third start grants nothing more.
        PurchaseManager::ResetForTests();
        // A grant that was applied but not marked as done would be paid a second time here and
        // show as 1200.
        engine::PlayerPrefs::Reload();
        game::GameManager::CreateHub();
        StartStore();
        EXPECT_EQ(Role().GoldAmount(), owed ? 600 : 0);
    }
    EXPECT_TRUE(reachedTheEnd) << "every write of the paid path was cut once";
    EXPECT_GT(grantedAfterCut, 1) << "cuts after the record and after the grant's save both recover";
}

namespace {

// A file that cannot be opened gives an empty text and no error here; for the settings file the
// JSON parser then throws on it.
std::string BillingFixture(const std::string& name) {
    std::ifstream file(std::string(BUBBLE_TEST_FIXTURES) + "/store/billing/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The phone's billing service in place of the simulated store: its settings and the plug-in's stand-in,
/// which sells "coins" and keeps what it was not told to confirm in its record in the data folder.
void UseBillingStandIn(engine::BillingPluginStandIn::Answer confirm) {
    auto billing = nlohmann::json::parse(BillingFixture("PurchasingSetting.json"));
    billing["GoogleSetting"]["LogLevel"] = 0;
    const nlohmann::json setting{{"LogLevel", 0},
                                 {"Debug", false},
                                 {"GoogleSetting", billing["GoogleSetting"]},
                                 {"ProductList", {{{"ProductDefinition", {{"id", "coins"}, {"ProductType", 0}}}}}}};
    engine::Resources::Override("Settings/PurchasingSetting", setting.dump());
    engine::BillingPluginStandIn::Script script;
    script.signingKeyPem = BillingFixture("store_signing_key.pem");
    script.skus = {{"coins", "Coins", "A bag", "$0.99", "USD", 990000}};
    script.acknowledge = confirm;
    engine::BillingPluginStandIn::Install(std::move(script)); // a new store process: it reads its record
}

// Counts since the last `ClearCalls`, so a test clears the calls right before the step it wants to
// measure.
std::size_t Consumed() {
    return engine::JavaRuntime::CallsTo(engine::BillingPluginStandIn::ControllerClass, "consumePurchase").size();
}

} // namespace

// Here the store still holds a paid purchase after the first run, for one of two reasons. Two
// restarts follow: the first must settle it, and the second must find nothing left to do.
TEST_F(StoreGameTest, APaidPurchaseTheStoreKeepsUnconfirmedIsGrantedOnceAtTheNextStart) {
    using engine::BillingPluginStandIn;
    struct Case {
        const char* name;
        bool recordFails;                     ///< the pending-grant record's write fails
        BillingPluginStandIn::Answer confirm; ///< the store's answer to the first run's consume
        std::optional<PurchaseProcessingResult> heard;
        int goldAfterBuy;
    };
    // In the first row nothing was granted, so the restart has to pay: 0 coins become 100. In the
    // second the coins were already paid, so the restart may only confirm: 100 stays 100.
    const Case cases[] = {
        {"the record is not written", true, BillingPluginStandIn::Answer::Succeed, PurchaseProcessingResult::Pending,
         0},
        {"the consume fails after the grant", false, BillingPluginStandIn::Answer::Fail,
         PurchaseProcessingResult::Complete, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        PurchaseManager::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        ASSERT_TRUE(engine::FileSystem::Posix().Remove(dataDir.Path() / BillingPluginStandIn::RecordFileName));
        engine::SaveFailures::Clear();
        game::GameManager::CreateHub();
        Role().SetGoldAmount(0);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        UseBillingStandIn(c.confirm);
        StartStore();
        // Starting the store may already have called the plug-in, so only calls from the purchase
        // onwards are counted.
        engine::JavaRuntime::ClearCalls();
        Outcome outcome;
        {
            engine::FaultyFileSystem disk(std::make_unique<engine::ForwardingFileSystem>(engine::FileSystem::Posix()));
            engine::ScopedFileSystemOverride faulty(disk);
            if (c.recordFails) {
                // One write fails, and only for the pending-grant file; the other writes succeed,
                // so the result can be put down to the missing record.
                disk.FailNext(engine::FaultyFileSystem::Op::Write, 1, game::PendingGrant::FileName);
            }
            Buy("coins", true, outcome);
            Drain();
        }
        EXPECT_EQ(outcome.result, c.heard);
        EXPECT_EQ(Role().GoldAmount(), c.goldAfterBuy);
        EXPECT_EQ(Kelvra::PurchasingData::GetPurchasedCount("coins"), c.recordFails ? 0 : 1)
            << "the store is told to complete only a recorded purchase";
        // The consume is counted when it is called, not when it succeeds, so the row in which it
        // fails expects 1 as well.
        EXPECT_EQ(Consumed(), c.recordFails ? 0u : 1u);
        EXPECT_EQ(engine::SaveFailures::Outstanding(dataDir.Path() / game::PendingGrant::FileName), c.recordFails)
            << "the run's end says what was not saved";
        if (c.recordFails) {
            EXPECT_NE(lastPayFail, nullptr) << "the player is told it did not go through";
            EXPECT_EQ(engine::PlayerPrefs::GetInt(PurchaseManager::KeyPurchaseCount, 0), 0);
        }
        // Restarts with room: the store hands the purchase back once, and it is owed at most once.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(testing::Message() << "start " << start + 2);
            Settle();
            PurchaseManager::ResetForTests();
            engine::PlayerPrefs::Reload();
            game::GameManager::CreateHub();
            UseBillingStandIn(BillingPluginStandIn::Answer::Succeed);
            engine::JavaRuntime::ClearCalls();
            StartStore();
            EXPECT_EQ(Role().GoldAmount(), 100);
            // The purchase is counted together with its grant, so it comes to 1 in both rows,
            // whether it was granted in the first run or after the restart.
            EXPECT_EQ(engine::PlayerPrefs::GetInt(PurchaseManager::KeyPurchaseCount, 0), 1);
            EXPECT_EQ(Consumed(), start == 0 ? 1u : 0u) << "confirmed once it is granted";
            EXPECT_FALSE(game::PendingGrant::Read().has_value());
        }
    }
    Settle();
    BillingPluginStandIn::ReleaseHeld();
    BillingPluginStandIn::Uninstall();
}

TEST_F(StoreGameTest, ARecordMissingAMemberIsRefusedAndKept) {
    const auto file = dataDir.Path() / game::PendingGrant::FileName;
    // The first text has no goods id, the second no grant id, and the third has a number where the
    // goods id should be text. A wrong type counts as missing.
    for (const std::string text : {R"({"version": 1, "grantId": "g"})", R"({"version": 1, "goodsId": "coins"})",
                                   R"({"version": 1, "goodsId": 7, "grantId": "g"})"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(engine::WriteFileAtomic(file, text));
        EXPECT_FALSE(game::PendingGrant::Read().has_value());
        EXPECT_TRUE(engine::FileSystem::Default().Exists(file)) << "kept for whoever can mend it";
    }
}

// Covers a stop between saving a grant and clearing its record. The grant id decides: if it equals
// the last saved one, the goods were already paid out and only the file is removed.
TEST_F(StoreGameTest, ARecordOfAnAlreadySavedGrantIsOnlyCleared) {
    game::PendingGrant record{"coins", "", "grant-1"};
    ASSERT_TRUE(record.Write());
    engine::PlayerPrefs::SetString(game::PendingGrant::KeyLastGrant, "grant-1");
    StartStore();
    EXPECT_EQ(Role().GoldAmount(), 0);
    EXPECT_FALSE(game::PendingGrant::Read().has_value());
    // "grant-2" differs from the stored "grant-1", so this record is still owed and the start pays
    // its 100 coins. The purchase count of 1 shows that the first record was not counted.
    const std::string text = R"({"version": 1, "goodsId": "coins", "orderId": "GPA.1", "grantId": "grant-2"})";
    ASSERT_TRUE(engine::WriteFileAtomic(dataDir.Path() / game::PendingGrant::FileName, text));
    // The manager has already started once in this test; the reset makes the second `StartStore` a
    // real new start that looks for the record again.
    PurchaseManager::ResetForTests();
    StartStore();
    EXPECT_EQ(Role().GoldAmount(), 100);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PurchaseManager::KeyPurchaseCount, 0), 1);
}

TEST_F(StoreGameTest, TheGoodsAssetKeepsTheGoodRecordsAndTheirOrder) {
    // Of the six entries in the first list "a", "b" and the second "a" remain. The second list is
    // an object instead of an array and the third is missing; both must come out empty rather than
    // fail.
    const auto asset = nlohmann::json::parse(R"({
        "goods1List": [{"id": "a", "price": 0.99, "coinCount": 10}, {"price": 1}, {"id": 7}, "x",
                       {"id": "b", "coinCount": "many", "isPack": true, "unknown": 1}, {"id": "a", "coinCount": 20}],
        "goods2List": {"id": "c"},
        "goods4List": [{"id": "d", "googleId": "d_store"}]})");
    const game::GoodsSetting setting = game::GoodsSetting::FromJson(asset);
    ASSERT_EQ(setting.goodsLists[0].size(), 3u) << "the goods without a text id are left out";
    EXPECT_EQ(setting.goodsLists[0][1].coinCount, 0) << "a field of the wrong type keeps its default";
    EXPECT_TRUE(setting.goodsLists[0][1].isPack);
    EXPECT_TRUE(setting.goodsLists[1].empty());
    EXPECT_TRUE(setting.goodsLists[2].empty());
    auto& store = PurchaseManager::Instance();
    // Storing tier 0 makes the manager use the first list, whatever the ad counters would give.
    engine::PlayerPrefs::SetInt(PurchaseManager::KeyAdValueRank, 0);
    store.LoadGoodsConfigs(setting);
    EXPECT_EQ(store.GetAllGoods(), (std::vector<std::string>{"a", "b", "a"})) << "a repeated id is listed twice";
    // The goods are found by id, so the second "a" replaces the first: 20 coins, not 10.
    EXPECT_EQ(store.GetGoodsById("a")->coinCount, 20) << "and the later good is kept";
    EXPECT_EQ(store.GetGoodsById("a")->googleId, "a");
    // No store was started, so no price has been fetched and the loading text is shown even though
    // the asset lists 0.99 for the first "a".
    EXPECT_EQ(store.GetGoodsById("a")->GetPrice(), game::Locale::GetProperty("CommonLoading"));
    Drain();
}
