/*
 * Runs the purchasing module from start to payout against a billing service whose answers the test
 * releases by hand. Start registers recording modules in the K container and resolves IPurchasing,
 * which creates the service and sets g_service. A purchase waits on a pending operation;
 * completing it and draining the main thread gives a processor, and processing a paid purchase
 * counts it, confirms it, reports it and turns its price into dollars. Settings, stored files and
 * Configure take effect during Start, so they must be set before it. Settle answers whatever still
 * waits at the end.
 */
#include "store/purchasing/PurchasingModule.h"

#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "tests/store/purchasing/StoreFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace Kelvra;
using namespace Kelvra::Purchasing;
using engine::Decimal;

namespace {

// Shared because two sides hold the operation: the suspended coroutine that awaits it and the test
// that later completes it.
template <typename T>
using Pending = std::shared_ptr<runtime::CallbackOperation<T>>;

// The operation is taken by value, so the coroutine frame keeps its own share while suspended. A
// reference would dangle once the service method that made the local pointer has returned.
template <typename T>
engine::Task<T> Await(Pending<T> op) {
    co_return co_await *op;
}

/// A billing service whose answers the test gives, one pending operation per call.
class ScriptedService final : public IPurchasingService {
public:
    void Init(IPurchasingModule* module) override { Module = module; }
    engine::Task<Connection> Connect() override { co_return ConnectAnswer; }
    std::string ServiceName() const override { return "debug"; }
    engine::Task<AcknowledgeResult> OnConfirmPurchase(std::shared_ptr<IProduct> product) override {
        // Recorded when the module asks, before any answer, so Confirmed shows that a confirmation
        // was requested and not that it succeeded.
        Confirmed.push_back(product->Id().value_or(""));
        auto op = std::make_shared<runtime::CallbackOperation<AcknowledgeResult>>();
        Confirms.push_back(op);
        return Await(op);
    }
    engine::Task<Model::Transaction> OnInitiatePurchaseAsync(std::shared_ptr<IProductDefinition>) override {
        // This method is no coroutine, so the exception leaves the call itself and is not stored
        // in a returned task. It is thrown before an operation is queued, which keeps Purchases
        // unchanged.
        if (ThrowOnPurchase) {
            throw std::runtime_error("store gone");
        }
        auto op = std::make_shared<runtime::CallbackOperation<Model::Transaction>>();
        Purchases.push_back(op);
        return Await(op);
    }
    engine::Task<QueryResult> QueryProductsAsync() override { co_return QueryResult::Success; }
    // Answers Failure where the overload without arguments answers Success, so a test can tell
    // from the result which query a fetch has reached.
    engine::Task<QueryResult> QueryProductsAsync(ProductDefinitionSet) override { co_return QueryResult::Failure; }
    engine::Task<QueryResult> QueryPurchasesAsync(ProductType) override { co_return QueryResult::Success; }
    bool IsSubscribed(const IProductDefinition&) override {
        // Counted because the answer is always true: only the counter shows whether the module
        // asked the service or decided by itself.
        ++SubscribedAsks;
        return true;
    }
    engine::Task<std::optional<std::vector<RestoreTransaction>>> OnRestorePurchaseAsync() override {
        co_return RestoreAnswer;
    }

    IPurchasingModule* Module = nullptr;
    Connection ConnectAnswer;
    bool ThrowOnPurchase = false;
    std::vector<Pending<Model::Transaction>> Purchases;
    std::vector<Pending<AcknowledgeResult>> Confirms;
    std::vector<std::string> Confirmed;
    std::optional<std::vector<RestoreTransaction>> RestoreAnswer;
    int SubscribedAsks = 0;
};

// Does not own the service; the module does. Every start points it at the newest service, so
// operations of an earlier one can no longer be reached through it.
ScriptedService* g_service = nullptr;

// Replaces only the creation of the service; everything else under test is the code of
// PurchasingModule.
class TestPurchaseModule final : public PurchasingModule {
protected:
    std::unique_ptr<IPurchasingService> GetRuntimeService() override {
        auto service = std::make_unique<ScriptedService>();
        // Taken before ownership moves to the caller. The object itself does not move, so the
        // address stays good for as long as the module keeps the service.
        g_service = service.get();
        if (Configure) {
            // Runs before the module sees the service, so a scripted answer already holds for the
            // first Connect.
            Configure(*service);
        }
        return service;
    }

public:
    // Static because the container builds the module, which leaves a test no instance to configure
    // beforehand.
    static inline std::function<void(ScriptedService&)> Configure;
};

struct ModuleTest : store_test::StoreTest {
    // Purchase counts live in PlayerPrefs and would leak from one test into the next without this
    // clearing. The catalogue holds one product of each type, and a test may replace it before it
    // calls Start.
    ModuleTest() {
        engine::PlayerPrefs::DeleteAll();
        engine::Resources::Override("Settings/PurchasingSetting", R"({"LogLevel": 0, "AdjustEventToken": "tok",
            "GoogleSetting": {"PublicKey": "KEY"}, "ProductList": [
              {"ProductDefinition": {"id": "coins", "ProductType": 0}},
              {"ProductDefinition": {"id": "noads", "ProductType": 1}},
              {"ProductDefinition": {"id": "vip", "ProductType": 2}}]})");
    }
    ~ModuleTest() override {
        // Must come first, since it reaches the waiting operations through g_service, which is
        // cleared two lines further down.
        Settle();
        TestPurchaseModule::Configure = nullptr;
        g_service = nullptr;
        // The holder is static and outlives the module, so it is emptied here and the next test
        // does not meet this test's object with its revenues.
        PurchasingModule::AnalysisUtil->reset();
        engine::Resources::UnloadAll();
    }
    /// Answers every store call still waiting, so no suspended task outlives the test.
    void Settle() {
        // Start was never reached, so nothing can be waiting.
        if (g_service == nullptr) {
            return;
        }
        for (auto& op : g_service->Purchases) {
            // Operations the test has already answered are skipped, so each one is completed just
            // once.
            if (!op->IsCompleted()) {
                op->NotifyCompleted({InitiatePurchaseResult::Cancelled, "", ""});
            }
        }
        for (auto& op : g_service->Confirms) {
            if (!op->IsCompleted()) {
                op->NotifyCompleted(AcknowledgeResult());
            }
        }
        // Completing an operation does not by itself finish the module's work; the drain runs what
        // was queued for the main thread.
        Drain();
    }
    // May be called more than once in a test; each call builds a new container, module and
    // service.
    IPurchasing& Start() {
        Kelvra::K::Reset(Kelvra::KTypeTable()
                             .AddSetting<PurchasingSetting>()
                             .AddModule<RecordingAnalysis, Kelvra::IAnalysis>()
                             .AddModule<store_test::RecordingAttribution, Kelvra::IAttribution>()
                             .AddModule<store_test::ScriptedRemoteConfig, Kelvra::RemoteConfig::IRemoteConfig>()
                             .AddModule<TestPurchaseModule, IPurchasing>());
        auto* purchasing = K::Resolve<IPurchasing>();
        // Resolving only begins the initialisation. The drain lets its tasks run to the end, so
        // callers can rely on the final status.
        Drain();
        EXPECT_NE(purchasing, nullptr);
        return *purchasing;
    }
    // For tasks that need no further answer from the store; one that still waits fails the IsDone
    // check. The result is moved out, so a task can be read only once.
    template <typename T>
    T Run(engine::Task<T> task) {
        Drain();
        EXPECT_TRUE(task.IsDone());
        return std::move(task).Result();
    }
    std::shared_ptr<ProductMetadata> Priced(const char* currency, const char* price) {
        auto metadata = std::make_shared<ProductMetadata>();
        metadata->CurrencyCode = currency;
        metadata->Price = *Decimal::Parse(price);
        return metadata;
    }
    // Names in the order of sending, which lets a test compare the whole history at once.
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& sent : Analysis().Sent()) {
            names.push_back(sent.event.EventName);
        }
        return names;
    }
};

Model::Transaction PaidWith(const char* token) { return {InitiatePurchaseResult::Paid, token, "order-1"}; }

} // namespace

TEST_F(ModuleTest, OnePurchaseAtATime) {
    auto& purchasing = Start();
    ASSERT_EQ(purchasing.CurrentStatus(), ModuleStatus::Initialized);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"iap_initialized"}));

    // Left unanswered on purpose: while it waits, every other purchase or restore must be turned
    // away.
    auto first = purchasing.InitiatePurchaseAsync("coins", "store");
    auto second = Run(purchasing.InitiatePurchaseAsync("coins", "dialog"));
    EXPECT_EQ(second->InitiatePurchaseResult(), InitiatePurchaseResult::ExistingPurchaseInitiating);
    EXPECT_EQ(second->Product(), nullptr);
    // Processing a refused purchase must have no effect. If it released the busy state, the next
    // request would reach the store instead of being refused again.
    second->ProcessPurchase(PurchaseProcessingResult::Complete);
    EXPECT_EQ(Run(purchasing.InitiatePurchaseAsync("coins", "store"))->InitiatePurchaseResult(),
              InitiatePurchaseResult::ExistingPurchaseInitiating);
    // A restore is blocked by the open purchase too. It still returns a processor, but one with
    // nothing to hand to the callback.
    auto restoreWhileBusy = Run(purchasing.RestorePurchases());
    int calls = 0;
    restoreWhileBusy->ProcessEachPurchase([&](auto, auto) {
        ++calls;
        return RestoreProcessResult::Complete;
    });
    EXPECT_EQ(calls, 0);

    // Three purchase requests were made, but only the first one reached the store.
    ASSERT_EQ(g_service->Purchases.size(), 1u);
    // The store answers on its own thread; the processor is built on the main thread.
    std::thread([] { g_service->Purchases[0]->NotifyCompleted({InitiatePurchaseResult::Cancelled, "", ""}); }).join();
    auto cancelled = Run(std::move(first));
    EXPECT_EQ(cancelled->InitiatePurchaseResult(), InitiatePurchaseResult::Cancelled);
    // Ends the purchase without counting or confirming anything. The third request below then gets
    // through, which shows that the module is free again.
    cancelled->ProcessPurchase(PurchaseProcessingResult::Failed);
    EXPECT_EQ(purchasing.GetPurchasedCount("coins"), 0);
    EXPECT_TRUE(g_service->Confirmed.empty());

    auto third = purchasing.InitiatePurchaseAsync("coins", "store");
    EXPECT_EQ(g_service->Purchases.size(), 2u);
    static_cast<void>(third);

    // The unknown id "gems" is answered with the busy result and not with ProductNotFound, so the
    // busy check comes before the lookup.
    EXPECT_EQ(Run(purchasing.InitiatePurchaseAsync("gems", "store"))->InitiatePurchaseResult(),
              InitiatePurchaseResult::ExistingPurchaseInitiating);
}

TEST_F(ModuleTest, UnknownProductsAndStateGuards) {
    auto& purchasing = Start();
    auto missing = Run(purchasing.InitiatePurchaseAsync("gems", "store"));
    EXPECT_EQ(missing->InitiatePurchaseResult(), InitiatePurchaseResult::ProductNotFound);
    missing->ProcessPurchase(PurchaseProcessingResult::Complete);
    EXPECT_EQ(purchasing.GetPurchasedCount("gems"), 0);
    EXPECT_FALSE(purchasing.IsPurchased("gems"));
    EXPECT_EQ(purchasing.GetProduct("gems"), nullptr);
    EXPECT_EQ(purchasing.GetProducts({"vip", "gems", "coins", "vip"}).size(), 3u);
    // "noads" is not a subscription, so the module answers by itself; the counter stays at zero
    // although the service would have said yes.
    EXPECT_FALSE(purchasing.IsSubscribed("noads"));
    EXPECT_EQ(g_service->SubscribedAsks, 0);
    EXPECT_TRUE(purchasing.IsSubscribed("vip"));
    EXPECT_THROW(purchasing.ConfirmPendingPurchase(nullptr), std::invalid_argument);
    // A missing set is reported through the task and not thrown from the call. The task is already
    // done without a drain, and the exception appears when its result is taken.
    auto noDefinitions = purchasing.FetchAdditionalProductsAsync(std::nullopt);
    ASSERT_TRUE(noDefinitions.IsDone());
    EXPECT_THROW(static_cast<void>(std::move(noDefinitions).Result()), std::invalid_argument);
    // Additional definitions replace the catalogue product and its store data.
    std::dynamic_pointer_cast<Product>(purchasing.GetProduct("coins"))->SetProductMetadata(Priced("USD", "1"));
    auto builder = purchasing.ProductDefinitionBuilder().AddProduct("coins", ProductType::Consumable).Build();
    // The Failure is the scripted answer of this query. The catalogue entry has been replaced all
    // the same, so the metadata set just above is gone.
    EXPECT_EQ(Run(purchasing.FetchAdditionalProductsAsync(builder)), FetchResult::Failure);
    EXPECT_EQ(std::dynamic_pointer_cast<Product>(purchasing.GetProduct("coins"))->ProductMetadata(), nullptr);
    EXPECT_EQ(purchasing.AvailableProducts().size(), 0u);
    EXPECT_EQ(Run(purchasing.FetchProductsAsync()), FetchResult::Success);
    EXPECT_EQ(Run(purchasing.FetchSubscriptionAsync()), FetchResult::Success);
    // Still free: the unknown product's processor cleared nothing it had not set.
    EXPECT_EQ(g_service->Purchases.size(), 0u);
    auto next = purchasing.InitiatePurchaseAsync("coins", "store");
    EXPECT_EQ(g_service->Purchases.size(), 1u);
    static_cast<void>(next);
}

TEST_F(ModuleTest, CompleteCountsAtOnceThenConfirmsReportsAndPaysInDollars) {
    auto& purchasing = Start();
    // The rates are set but the fetch is left open, so the revenue has to wait for them at the end
    // of this test.
    Remote().Values["exchange_rate_config"] = R"([{"currency": "EUR", "rate": 0.92}])";
    std::vector<std::string> revenues;
    purchasing.AddRevenuePaid([&](const void*, const RevenuePaidEventArgs& args) {
        revenues.push_back(args.IsoCurrencyCode + " " + args.Revenue.ToString());
    });
    auto product = std::dynamic_pointer_cast<Product>(purchasing.GetProduct("vip"));
    product->SetProductMetadata(Priced("EUR", "9.2"));

    auto task = purchasing.InitiatePurchaseAsync("vip", "store");
    // No drain is needed before this: the request reaches the store before InitiatePurchaseAsync
    // returns, so its operation already exists.
    g_service->Purchases[0]->NotifyCompleted(PaidWith("tok-123"));
    auto paid = Run(std::move(task));
    ASSERT_EQ(paid->InitiatePurchaseResult(), InitiatePurchaseResult::Paid);
    EXPECT_EQ(paid->Product()->TransactionID(), "tok-123");
    paid->ProcessPurchase(PurchaseProcessingResult::Complete);
    // The count, the subscription mark and the confirmation request are all there as soon as
    // ProcessPurchase returns, while the store has not yet acknowledged anything.
    EXPECT_EQ(purchasing.GetPurchasedCount("vip"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("K_Subscribed_vip"), 1);
    EXPECT_EQ(g_service->Confirmed, (std::vector<std::string>{"vip"}));
    // A second call on the same processor must not count again, so the total stays at one.
    paid->ProcessPurchase(PurchaseProcessingResult::Complete);
    EXPECT_EQ(purchasing.GetPurchasedCount("vip"), 1);
    Drain();
    // Still no success event after a drain: it is held back until the store acknowledges the
    // purchase.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"iap_initialized"}));

    g_service->Confirms[0]->NotifyCompleted(AcknowledgeResult());
    Drain();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"iap_initialized", "iap_purchase_success"}));
    ASSERT_EQ(Attribution().Transactions.size(), 1u);
    EXPECT_TRUE(revenues.empty()) << "waits for the rates";
    Remote().CompleteFetch();
    Drain();
    // 9.2 EUR at 0.92 per dollar is paid out as 10 USD, after the purchase was reported and only
    // once the rates are in.
    EXPECT_EQ(revenues, (std::vector<std::string>{"USD 10"}));
    // The revenue could be converted, so it never had to be stored for a later start.
    EXPECT_EQ(FileText(AnalysisUtil::RevenuesKey), "<none>");
}

TEST_F(ModuleTest, RefusedConfirmationAndUnconvertibleRevenue) {
    auto& purchasing = Start();
    // The fetch completes with no exchange_rate_config set, so no rate is known and yen cannot be
    // converted.
    Remote().CompleteFetch();
    int raised = 0;
    purchasing.AddRevenuePaid([&](const void*, const RevenuePaidEventArgs&) { ++raised; });
    std::dynamic_pointer_cast<Product>(purchasing.GetProduct("coins"))->SetProductMetadata(Priced("JPY", "120"));
    // The first round is refused by the store and the second acknowledged. The newest operations
    // are used because each round appends one of each kind.
    for (bool acknowledged : {false, true}) {
        auto task = purchasing.InitiatePurchaseAsync("coins", "dialog");
        g_service->Purchases.back()->NotifyCompleted(PaidWith("t"));
        Run(std::move(task))->ProcessPurchase(PurchaseProcessingResult::Complete);
        g_service->Confirms.back()->NotifyCompleted(
            acknowledged ? AcknowledgeResult() : AcknowledgeResult(Purchasing::Service::ErrorCode::ItemNotOwned));
        Drain();
    }
    // Both rounds count, the refused one too, because counting happens before the confirmation is
    // answered.
    EXPECT_EQ(purchasing.GetPurchasedCount("coins"), 2);
    const auto sent = Analysis().Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].event.EventName, "iap_purchase_failed");
    // The code follows store, scene and product id, hence index 3.
    EXPECT_EQ(sent[1].event.Parameters[3], (EventParameter{"error_code", 3006}));
    EXPECT_EQ(sent[2].event.EventName, "iap_purchase_success");
    EXPECT_EQ(raised, 0);
    // Only the acknowledged round leaves a revenue, so the file holds one entry of 120 and not
    // two. It waits there because no rate for JPY was found.
    EXPECT_EQ(FileText(AnalysisUtil::RevenuesKey), R"({"revenueList":[{"isoCurrencyCode":"JPY","value":120.0}]})");
}

TEST_F(ModuleTest, StoredRevenuesAreRetriedOnceAtTheNextStart) {
    const std::string stored =
        R"({"revenueList":[{"isoCurrencyCode":"EUR","value":9.2},{"isoCurrencyCode":"JPY","value":120.0}]})";
    // Written before Start, because the stored revenues are picked up while the module
    // initialises.
    ASSERT_TRUE(files.WriteAll("/data/Storage_K_Purchasing_Revenues", engine::Bytes(stored.begin(), stored.end())));
    auto& purchasing = Start();
    std::vector<std::string> revenues;
    // Subscribing after Start is early enough: the retry waits for the rates, which arrive only
    // with CompleteFetch below.
    purchasing.AddRevenuePaid([&](const void*, const RevenuePaidEventArgs& args) {
        revenues.push_back(args.IsoCurrencyCode + " " + args.Revenue.ToString());
    });
    // A revenue stored while the rates load stays after the retried ones.
    PurchasingModule::AnalysisUtil.Get()->AddRevenue("GBP", *Decimal::Parse("1.5"));
    Remote().Values["exchange_rate_config"] = R"([{"currency": "EUR", "rate": 0.92}])";
    Remote().CompleteFetch();
    Drain();
    EXPECT_EQ(revenues, (std::vector<std::string>{"USD 10"}));
    // EUR was converted (9.2 / 0.92 = 10), paid out and taken off the list. JPY still has no rate
    // and stays, and GBP, added in the meantime, keeps its place behind it.
    EXPECT_EQ(FileText(AnalysisUtil::RevenuesKey),
              R"({"revenueList":[{"isoCurrencyCode":"JPY","value":120.0},{"isoCurrencyCode":"GBP","value":1.5}]})");
}

TEST_F(ModuleTest, AThrowingPurchaseFreesTheNextOne) {
    TestPurchaseModule::Configure = [](ScriptedService& s) { s.ThrowOnPurchase = true; };
    auto& purchasing = Start();
    auto failed = purchasing.InitiatePurchaseAsync("coins", "store");
    Drain();
    ASSERT_TRUE(failed.IsDone());
    // The service threw straight from its method, yet the caller gets the exception from the task
    // and not from InitiatePurchaseAsync.
    EXPECT_THROW(static_cast<void>(std::move(failed).Result()), std::runtime_error);
    g_service->ThrowOnPurchase = false;
    auto next = purchasing.InitiatePurchaseAsync("coins", "store");
    // The failed attempt queued nothing, so this one operation belongs to the second request. It
    // would be missing if the exception had left the module busy.
    EXPECT_EQ(g_service->Purchases.size(), 1u);
    static_cast<void>(next);
}

TEST_F(ModuleTest, AFailedConnectionStillInitialises) {
    TestPurchaseModule::Configure = [](ScriptedService& s) {
        s.ConnectAnswer = Connection(Purchasing::Service::ErrorCode::BillingUnavailable);
    };
    auto& purchasing = Start();
    // A refused connection does not stop the start. It shows only in the event sent,
    // iap_initialize_failed in place of iap_initialized.
    EXPECT_EQ(purchasing.CurrentStatus(), ModuleStatus::Initialized);
    ASSERT_EQ(Analysis().Sent().size(), 1u);
    EXPECT_EQ(Analysis().Sent()[0].event.EventName, "iap_initialize_failed");
    EXPECT_NE(g_service->Module, nullptr);
}

TEST_F(ModuleTest, AnEmptyCatalogueFailsTheStart) {
    // Replaces the catalogue set by the fixture's constructor, which works only because Start has
    // not run yet.
    engine::Resources::Override("Settings/PurchasingSetting", R"({"AdjustEventToken": "tok"})");
    auto& purchasing = Start();
    EXPECT_EQ(purchasing.CurrentStatus(), ModuleStatus::InitializeFailed);
    EXPECT_EQ(Run(purchasing.InitiatePurchaseAsync("coins", "store"))->InitiatePurchaseResult(),
              InitiatePurchaseResult::NoInitialized);
    // The scripted query would answer Success, so this Failure comes from the module itself, which
    // does not start properly without products.
    EXPECT_EQ(Run(purchasing.FetchProductsAsync()), FetchResult::Failure);
}

TEST_F(ModuleTest, RestoreTable) {
    const struct {
        const char* name;
        // An absent list means that the store gave no answer at all, which is a different case
        // from a list whose entry carries only a result.
        std::optional<std::vector<RestoreTransaction>> answer;
        int calls;
        int coinsCount;
    } cases[] = {
        {"none", std::nullopt, 0, 0},
        {"outside the catalogue", std::vector<RestoreTransaction>{{RestorePurchasesResult::Success, "gems", "t", "o"}},
         0, 0},
        {"result only", std::vector<RestoreTransaction>{{RestorePurchasesResult::DisConnect, "", "", ""}}, 0, 0},
        {"restored", std::vector<RestoreTransaction>{{RestorePurchasesResult::Success, "coins", "t9", "o9"}}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts in PlayerPrefs survive a new Start, so they are cleared for each row.
        engine::PlayerPrefs::DeleteAll();
        // Holding the row by reference is fine here, since Start calls this function within the
        // same turn of the loop.
        TestPurchaseModule::Configure = [&](ScriptedService& s) { s.RestoreAnswer = c.answer; };
        auto& purchasing = Start();
        int calls = 0;
        Run(purchasing.RestorePurchases())
            ->ProcessEachPurchase([&](std::shared_ptr<IProduct> product, RestorePurchasesResult) {
                ++calls;
                EXPECT_EQ(product->TransactionID(), "t9");
                return RestoreProcessResult::Complete;
            });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(purchasing.GetPurchasedCount("coins"), c.coinsCount);
        // A restored purchase is confirmed with the store just like a bought one, once for each
        // that was counted. Rows without a usable product confirm nothing.
        EXPECT_EQ(g_service->Confirmed.size(), static_cast<std::size_t>(c.coinsCount));
        // The flag is free again: a purchase reaches the store.
        auto next = purchasing.InitiatePurchaseAsync("coins", "store");
        EXPECT_EQ(g_service->Purchases.size(), 1u);
        // The purchase just made is answered before the next row, because the following Start
        // points g_service at a new service and the fixture's own Settle would no longer reach it.
        Settle();
    }
}
