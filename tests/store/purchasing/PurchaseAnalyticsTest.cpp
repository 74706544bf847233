/*
 * Checks how foreign prices become dollars, how purchase events reach analytics and attribution,
 * and how revenues are kept in a file until they can be paid out. The exchange rates are a JSON
 * text in the remote config, and the tests drive its fetch by hand: set the value, start the
 * fetch, complete it, then drain the main thread so that waiting tasks resume. The AnalysisUtil
 * tests build on the recording modules of the shared fixture, and the last one shows that
 * construction fails without them.
 */
#include "engine/core/Console.h"
#include "store/purchasing/AnalysisUtil.h"
#include "store/purchasing/RevenueExchange.h"
#include "tests/store/purchasing/StoreFixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Kelvra;
using namespace Kelvra::Purchasing;
using engine::Decimal;
using store_test::StoreTest;

namespace {

// Dereferences the parse result unchecked, so pass well-formed literals only.
Decimal D(const char* text) { return *Decimal::Parse(text); }

struct ExchangeTest : StoreTest {
    RevenueExchange exchange;
    // The value is set before the fetch completes, because it is read only then. A failed ASSERT
    // here leaves this helper, not the calling test.
    void Fetch(const std::string& config) {
        Remote().Values["exchange_rate_config"] = config;
        auto task = exchange.FetchExchangeRateAsync();
        Remote().CompleteFetch();
        Drain();
        ASSERT_TRUE(task.IsDone());
    }
};

} // namespace

TEST_F(ExchangeTest, DollarsNeedNoRateAndRatesDivide) {
    // Works before any fetch: dollars pass through unchanged and need no rate.
    auto usd = exchange.Exchange("USD", D("4.99"));
    EXPECT_TRUE(usd.first);
    EXPECT_EQ(usd.second.ToString(), "4.99");

    // A rate is the amount of foreign currency per dollar, so the price is divided by it: 9.2 /
    // 0.92 = 10 and 8 / 0.8 = 10. It may be written as a number or as a string.
    Fetch(R"([{"currency": "EUR", "rate": 0.92}, {"currency": "GBP", "rate": "0.8"}])");
    auto eur = exchange.Exchange("EUR", D("9.2"));
    EXPECT_TRUE(eur.first);
    EXPECT_EQ(eur.second.ToString(), "10");
    EXPECT_EQ(exchange.Exchange("GBP", D("8")).second.ToString(), "10");
    EXPECT_FALSE(exchange.Exchange("JPY", D("100")).first);
    // Currency codes are matched with their case, so "eur" finds no rate even though EUR is
    // loaded.
    EXPECT_FALSE(exchange.Exchange("eur", D("9.2")).first);
}

TEST_F(ExchangeTest, BadRatesAreSkippedAndBadShapesStopTheReading) {
    const struct {
        const char* config;
        bool eur;
        bool gbp;
    } cases[] = {
        // Unparsable, zero and negative rates count as absent; later elements still load.
        {R"([{"currency": "EUR", "rate": "abc"}, {"currency": "GBP", "rate": 0.8}])", false, true},
        {R"([{"currency": "EUR", "rate": 0}, {"currency": "GBP", "rate": 0.8}])", false, true},
        {R"([{"currency": "EUR", "rate": -0.92}, {"currency": "GBP", "rate": 0.8}])", false, true},
        // An element without a rate stops the reading; what came before stays.
        {R"([{"currency": "EUR", "rate": 0.92}, {"currency": "JPY"}, {"currency": "GBP", "rate": 0.8}])", true, false},
        {R"({"currency": "EUR", "rate": 0.92})", false, false},
        {R"(not json)", false, false},
        {R"([[[[[[{"currency": "EUR", "rate": 0.92}]]]]]])", false, false},
        // A later entry replaces an earlier one.
        {R"([{"currency": "GBP", "rate": 0.5}, {"currency": "GBP", "rate": 0.8}])", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        engine::ConsoleCapture console;
        // A new exchange for each row, since rates loaded by an earlier row would otherwise answer
        // for this one.
        RevenueExchange fresh;
        fresh.SetExchangeRate(c.config);
        EXPECT_EQ(fresh.Exchange("EUR", D("9.2")).first, c.eur);
        EXPECT_EQ(fresh.Exchange("GBP", D("8")).first, c.gbp);
        if (c.gbp) {
            EXPECT_EQ(fresh.Exchange("GBP", D("8")).second.ToString(), "10");
        }
        // Every case but the last rejects something, and says so.
        EXPECT_EQ(console.Lines().empty(), &c == &cases[std::size(cases) - 1]);
    }
    RevenueExchange big;
    big.SetExchangeRate(std::string(RevenueExchange::MaxConfigBytes + 1, ' '));
    EXPECT_FALSE(big.Exchange("EUR", D("1")).first);
}

TEST_F(ExchangeTest, OneFetchServesEveryCaller) {
    Remote().Values["exchange_rate_config"] = R"([{"currency": "EUR", "rate": 0.92}])";
    auto first = exchange.FetchExchangeRateAsync();
    // Asked while the first fetch is still open: this call joins it, and both tasks finish on the
    // one completion.
    auto second = exchange.FetchExchangeRateAsync();
    EXPECT_FALSE(first.IsDone());
    EXPECT_FALSE(second.IsDone());
    Remote().CompleteFetch();
    Drain();
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    // Asked after the rates are in: it finishes without another fetch. The counters prove it, with
    // one ask and one value read for three callers.
    auto third = exchange.FetchExchangeRateAsync();
    Drain();
    EXPECT_TRUE(third.IsDone());
    EXPECT_EQ(Remote().FetchAsks, 1);
    EXPECT_EQ(Remote().ValueReads, 1);
    EXPECT_TRUE(exchange.Exchange("EUR", D("9.2")).first);
}

TEST_F(StoreTest, PurchaseEventsCarryTheirParametersAndTheTransaction) {
    AnalysisUtil util("google_play", "tok");
    util.SendInitialized();
    util.SendInitializeFailed(Purchasing::Service::ErrorCode::BillingUnavailable);
    util.SendPurchaseFailed("dialog", "coins", Purchasing::Service::ErrorCode::ItemUnavailable);
    Product product(std::make_shared<ProductDefinition>("coins", ProductType::Consumable));
    auto metadata = std::make_shared<ProductMetadata>();
    metadata->CurrencyCode = "EUR";
    metadata->Price = D("0.99");
    product.SetProductMetadata(metadata);
    product.SetTransactionID("token-1");
    // Asked from another thread: sent on the main thread.
    std::thread([&] { util.SendPurchaseSuccess("store", product); }).join();
    // The thread has been joined, so the success call is over, yet its event is still queued for
    // the main thread. Only the Drain below sends it as the fourth.
    EXPECT_EQ(Analysis().Sent().size(), 3u);
    Drain();

    const auto sent = Analysis().Sent();
    ASSERT_EQ(sent.size(), 4u);
    using P = std::vector<EventParameter>;
    EXPECT_EQ(sent[0].event.EventName, "iap_initialized");
    EXPECT_EQ(sent[0].event.Parameters, (P{{"store", "google_play"}}));
    EXPECT_EQ(sent[1].event.EventName, "iap_initialize_failed");
    // Parameters are compared as ordered lists, so the store comes first and the error code last,
    // as a number and not as text.
    EXPECT_EQ(sent[1].event.Parameters, (P{{"store", "google_play"}, {"error_code", 3003}}));
    EXPECT_EQ(sent[2].event.EventName, "iap_purchase_failed");
    EXPECT_EQ(sent[2].event.Parameters,
              (P{{"store", "google_play"}, {"scene", "dialog"}, {"product_id", "coins"}, {"error_code", 3004}}));
    EXPECT_EQ(sent[3].event.EventName, "iap_purchase_success");
    // The product has a transaction ID but was given no order id, which is reported as the text
    // "null" and not left out. The transaction ID itself goes to attribution below.
    EXPECT_EQ(sent[3].event.Parameters, (P{{"store", "google_play"},
                                           {"scene", "store"},
                                           {"product_id", "coins"},
                                           {"order_id", "null"},
                                           {"price", 0.99},
                                           {"currency", "EUR"}}));
    for (const auto& event : sent) {
        EXPECT_FALSE(event.event.IsSensitivity);
        EXPECT_EQ(event.platforms.size(), 2u);
    }
    // Of the four events only the successful purchase also reports a transaction, with the token
    // given to the constructor and the price as a double.
    ASSERT_EQ(Attribution().Transactions.size(), 1u);
    const auto& t = Attribution().Transactions[0];
    EXPECT_EQ(t.TransactionId, "token-1");
    EXPECT_EQ(t.EventToken, "tok");
    EXPECT_DOUBLE_EQ(t.Revenue, 0.99);
    EXPECT_EQ(t.Currency, "EUR");

    util.Log("iap_connected");
    // The earlier list is a copy, so it has to be fetched again to see the new event. Unlike the
    // purchase events, which go to two platforms, a plain log goes to Firebase alone.
    const auto traced = Analysis().Sent();
    ASSERT_EQ(traced.size(), 5u);
    EXPECT_EQ(traced[4].event.EventName, "iap_connected");
    EXPECT_TRUE(traced[4].event.Parameters.empty());
    EXPECT_EQ(traced[4].platforms, (std::vector<Kelvra::Service::Platform>{Kelvra::Service::Platform::Firebase}));
}

TEST_F(StoreTest, RevenuesWaitInTheirFileUntilCommitted) {
    {
        // The inner scope destroys this object before the second one is built, so what the second
        // one reads can only come from the file.
        AnalysisUtil util("debug", "tok");
        EXPECT_TRUE(util.QueryRevenue().empty());
        util.AddRevenue("EUR", D("0.99"));
        util.AddRevenue("JPY", D("120"));
        EXPECT_EQ(FileText(AnalysisUtil::RevenuesKey), "<none>");
        util.CommitRevenue();
    }
    EXPECT_EQ(FileText(AnalysisUtil::RevenuesKey),
              R"({"revenueList":[{"isoCurrencyCode":"EUR","value":0.99},{"isoCurrencyCode":"JPY","value":120.0}]})");
    AnalysisUtil again("debug", "tok");
    ASSERT_EQ(again.QueryRevenue().size(), 2u);
    EXPECT_EQ(again.QueryRevenue()[0].Value().ToString(), "0.99");
    EXPECT_EQ(again.QueryRevenue()[1].isoCurrencyCode, "JPY");
    // Deleting also works in memory first. After the commit the file remains and holds an empty
    // list.
    again.DeleteRevenue();
    again.CommitRevenue();
    EXPECT_EQ(FileText(AnalysisUtil::RevenuesKey), R"({"revenueList":[]})");
}

TEST(AnalysisUtil, NeedsTheAnalyticsModule) {
    // Runs without the store fixture and empties the container, so the constructor finds no
    // analytics and must throw.
    K::Reset(KTypeTable());
    EXPECT_THROW(AnalysisUtil("debug", "tok"), std::runtime_error);
}
