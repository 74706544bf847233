#include "store/purchasing/GoogleService.h"

#include "engine/core/Console.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/BillingPluginStandIn.h"
#include "store/purchasing/GooglePurchaseModule.h"
#include "tests/store/purchasing/StoreFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace Kelvra;
using namespace Kelvra::Purchasing;
using engine::BillingPluginStandIn;

namespace {

constexpr const char* Plugin = BillingPluginStandIn::ControllerClass;

/// A file of the billing test material (read from disk: the store tests swap the file layer).
std::string Fixture(const std::string& name) {
    std::ifstream file(std::string(BUBBLE_TEST_FIXTURES) + "/store/billing/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

BillingPluginStandIn::Script Store() {
    BillingPluginStandIn::Script script;
    script.signingKeyPem = Fixture("store_signing_key.pem");
    script.skus = {{"coins", "Coins", "A bag", "0,99 EUR", "USD", 990000},
                   {"noads", "No ads", "Quiet", "$2.99", "USD", 2990000},
                   {"vip", "VIP", "Monthly", "$4.99", "USD", 4990000}};
    return script;
}

/// The real billing bridge over the plug-in stand-in, driven through the purchasing module.
struct BridgeTest : store_test::StoreTest {
    engine::ConsoleCapture console;
    std::vector<RevenuePaidEventArgs> revenues;

    BridgeTest() {
        engine::PlayerPrefs::DeleteAll();
        engine::Resources::Override("Settings/PurchasingSetting", Fixture("PurchasingSetting.json"));
    }
    /// The settings with another public key handed to "init".
    void UsePublicKey(const std::string& key) {
        auto setting = nlohmann::json::parse(Fixture("PurchasingSetting.json"));
        setting["GoogleSetting"]["PublicKey"] = key;
        engine::Resources::Override("Settings/PurchasingSetting", setting.dump());
    }
    ~BridgeTest() override {
        BillingPluginStandIn::ReleaseHeld();
        Drain();
        // A frame ends the time-out waits of requests that were answered in time.
        engine.StepFrames(1);
        Drain();
        PurchasingModule::AnalysisUtil->reset();
        BillingPluginStandIn::Uninstall();
        engine::Resources::UnloadAll();
    }
    IPurchasing& Start(BillingPluginStandIn::Script script = Store()) {
        BillingPluginStandIn::Install(std::move(script));
        Kelvra::K::Reset(Kelvra::KTypeTable()
                             .AddSetting<PurchasingSetting>()
                             .AddModule<RecordingAnalysis, Kelvra::IAnalysis>()
                             .AddModule<store_test::RecordingAttribution, Kelvra::IAttribution>()
                             .AddModule<store_test::ScriptedRemoteConfig, Kelvra::RemoteConfig::IRemoteConfig>()
                             .AddModule<GooglePurchaseModule, IPurchasing>());
        auto* purchasing = K::Resolve<IPurchasing>();
        // The purchasing logger's level comes from the settings now registered.
        PurchasingLogger::Instance().Reload();
        Drain();
        purchasing->AddRevenuePaid([this](const void*, const RevenuePaidEventArgs& args) { revenues.push_back(args); });
        return *purchasing;
    }
    template <typename T>
    T Run(engine::Task<T> task) {
        Drain();
        EXPECT_TRUE(task.IsDone());
        return std::move(task).Result();
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& sent : Analysis().Sent()) {
            names.push_back(sent.event.EventName);
        }
        return names;
    }
    bool Sent(const std::string& name) {
        auto names = EventNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    std::vector<engine::JavaCall> Calls(const char* method) {
        std::vector<engine::JavaCall> calls;
        for (auto& call : engine::JavaRuntime::Calls()) {
            if (call.kind == engine::JavaCall::Kind::Method && call.member == method) {
                calls.push_back(call);
            }
        }
        return calls;
    }
};

} // namespace

TEST_F(BridgeTest, PurchaseConfirmRestoreEndToEnd) {
    auto& purchasing = Start();
    ASSERT_EQ(purchasing.CurrentStatus(), ModuleStatus::Initialized);
    EXPECT_TRUE(Sent("iap_initialized"));
    EXPECT_TRUE(Sent("iap_connected"));
    EXPECT_TRUE(Sent("iap_connected_try_set"));
    EXPECT_TRUE(Sent("QuerySkSucceed"));
    EXPECT_TRUE(Sent("QueryPSuccess_try_set"));
    auto* coins = dynamic_cast<Product*>(purchasing.GetProduct("coins").get());
    ASSERT_NE(coins->ProductMetadata(), nullptr);
    EXPECT_EQ(coins->ProductMetadata()->LocalizedPrice().ToString(), "0.99");
    EXPECT_EQ(coins->ProductMetadata()->LocalizedPriceString(), "0,99 EUR");
    EXPECT_EQ(purchasing.AvailableProducts().size(), 3u);

    // The plug-in answers on its own thread: nothing is settled until the main thread runs.
    auto pending = purchasing.InitiatePurchaseAsync("coins", "store");
    EXPECT_FALSE(pending.IsDone());
    auto paid = Run(std::move(pending));
    ASSERT_EQ(paid->InitiatePurchaseResult(), InitiatePurchaseResult::Paid);
    const std::string token = BillingPluginStandIn::LastToken();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(coins->TransactionID(), token);
    EXPECT_EQ(coins->OrderId(), "GPA.1001");

    paid->ProcessPurchase(PurchaseProcessingResult::Complete);
    Drain();
    EXPECT_EQ(purchasing.GetPurchasedCount("coins"), 1);
    auto consumed = Calls("consumePurchase");
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(consumed[0].args[0], engine::JavaValue("coins"));
    EXPECT_EQ(consumed[0].args[1], engine::JavaValue(token));
    EXPECT_TRUE(Sent("iap_purchase_success"));
    Remote().CompleteFetch();
    Drain();
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].IsoCurrencyCode, "USD");
    EXPECT_EQ(revenues[0].Revenue.ToString(), "0.99");

    // A non-consumable is acknowledged, not consumed, and stays owned for a restore.
    auto noads = Run(purchasing.InitiatePurchaseAsync("noads", "dialog"));
    ASSERT_EQ(noads->InitiatePurchaseResult(), InitiatePurchaseResult::Paid);
    noads->ProcessPurchase(PurchaseProcessingResult::Complete);
    Drain();
    ASSERT_EQ(Calls("acknowledgePurchase").size(), 1u);
    EXPECT_EQ(Calls("acknowledgePurchase")[0].args[1], engine::JavaValue(BillingPluginStandIn::LastToken()));

    auto restore = Run(purchasing.RestorePurchases());
    std::vector<std::pair<std::string, RestorePurchasesResult>> restored;
    restore->ProcessEachPurchase([&](std::shared_ptr<IProduct> product, RestorePurchasesResult result) {
        restored.emplace_back(product ? product->Id().value_or("") : "", result);
        return RestoreProcessResult::Complete;
    });
    EXPECT_EQ(restored, (std::vector<std::pair<std::string, RestorePurchasesResult>>{
                            {"noads", RestorePurchasesResult::Success}}));

    // No purchase token reaches the log, at any level.
    for (const auto& line : console.Lines()) {
        EXPECT_EQ(line.text.find("purchase-token-"), std::string::npos) << line.text;
    }
}

TEST_F(BridgeTest, CancelAndFailuresMapToPurchaseResults) {
    auto& purchasing = Start();
    struct Case {
        BillingPluginStandIn::Answer answer;
        std::int32_t code;
        InitiatePurchaseResult expected;
    };
    using A = BillingPluginStandIn::Answer;
    for (const Case& c :
         {Case{A::Cancel, 0, InitiatePurchaseResult::Cancelled},
          Case{A::Fail, 3001, InitiatePurchaseResult::SignatureInvalid},
          Case{A::Fail, 3002, InitiatePurchaseResult::Unknown}, Case{A::Fail, 7, InitiatePurchaseResult::Unknown}}) {
        auto script = Store();
        script.purchase = c.answer;
        script.purchaseError = c.code;
        BillingPluginStandIn::SetScript(script);
        auto answer = Run(purchasing.InitiatePurchaseAsync("coins", "store"));
        EXPECT_EQ(answer->InitiatePurchaseResult(), c.expected) << c.code;
        answer->ProcessPurchase(PurchaseProcessingResult::Failed);
        Drain();
    }
    EXPECT_EQ(purchasing.GetPurchasedCount("coins"), 0);
    EXPECT_TRUE(Calls("consumePurchase").empty());

    // Purchase data the store signed without a key does not verify either.
    auto script = Store();
    script.signingKeyPem.clear();
    BillingPluginStandIn::SetScript(script);
    auto unsigned_ = Run(purchasing.InitiatePurchaseAsync("coins", "store"));
    EXPECT_EQ(unsigned_->InitiatePurchaseResult(), InitiatePurchaseResult::SignatureInvalid);
    unsigned_->ProcessPurchase(PurchaseProcessingResult::Failed);
    Drain();

    BillingPluginStandIn::SetConnected(false);
    auto offline = Run(purchasing.InitiatePurchaseAsync("coins", "store"));
    EXPECT_EQ(offline->InitiatePurchaseResult(), InitiatePurchaseResult::Disconnect);
    offline->ProcessPurchase(PurchaseProcessingResult::Failed);
    Drain();
    std::vector<RestorePurchasesResult> restored;
    Run(purchasing.RestorePurchases())->ProcessEachPurchase([&](auto, RestorePurchasesResult result) {
        restored.push_back(result);
        return RestoreProcessResult::Complete;
    });
    // The bridge answers one DisConnect entry without a product, which the module has nothing to hand on for.
    EXPECT_TRUE(restored.empty());
    EXPECT_TRUE(Calls("restorePurchases").empty());
}

TEST(BillingSignature, PurchaseDataVerifiesOnlyWithTheStoresPublicKey) {
    // The test key pair: the signing key's signature verifies with the public key of the settings, and
    // not once the data is changed, under another store's key or without a key.
    const std::string publicKey =
        nlohmann::json::parse(Fixture("PurchasingSetting.json"))["GoogleSetting"]["PublicKey"].get<std::string>();
    const std::string data = R"({"orderId":"GPA.9","productIds":["noads"],"purchaseToken":"purchase-token-owned"})";
    const std::string signature = BillingPluginStandIn::Sign(Fixture("store_signing_key.pem"), data);
    EXPECT_TRUE(BillingPluginStandIn::Verify(publicKey, data, signature));
    EXPECT_FALSE(BillingPluginStandIn::Verify(publicKey, data + " ", signature));
    EXPECT_FALSE(BillingPluginStandIn::Verify(Fixture("other_store_public_key.txt"), data, signature));
    EXPECT_FALSE(BillingPluginStandIn::Verify("not a key", data, signature));
    EXPECT_EQ(BillingPluginStandIn::Sign("", data), "");
    EXPECT_EQ(BillingPluginStandIn::Sign("-----BEGIN PRIVATE KEY-----\nbroken\n", data), "");
}

TEST_F(BridgeTest, AnotherStoresPublicKeyFailsEveryPurchaseAsASignatureError) {
    UsePublicKey(Fixture("other_store_public_key.txt"));
    auto& purchasing = Start();
    ASSERT_EQ(purchasing.CurrentStatus(), ModuleStatus::Initialized);
    auto answer = Run(purchasing.InitiatePurchaseAsync("coins", "store"));
    EXPECT_EQ(answer->InitiatePurchaseResult(), InitiatePurchaseResult::SignatureInvalid);
    EXPECT_FALSE(answer->Product()->TransactionID().has_value());
    answer->ProcessPurchase(PurchaseProcessingResult::Failed);
    Drain();
    EXPECT_TRUE(BillingPluginStandIn::LastToken().empty());
    EXPECT_EQ(purchasing.GetPurchasedCount("coins"), 0);
}

TEST_F(BridgeTest, ConnectAndStartUpQueriesTimeOut) {
    // A plug-in that never answers: the start-up still ends, at the settings' 20 s per step.
    auto script = Store();
    script.connect = BillingPluginStandIn::Answer::Silent;
    script.details = BillingPluginStandIn::Answer::Silent;
    script.queryPurchases = BillingPluginStandIn::Answer::Silent;
    auto& purchasing = Start(script);
    engine.StepFrames(19, 1.0);
    Drain();
    EXPECT_TRUE(Calls("queryProductDetails").empty()); // still connecting
    engine.StepFrames(2, 1.0);
    Drain();
    ASSERT_EQ(Calls("queryProductDetails").size(), 1u);
    EXPECT_EQ(Calls("queryPurchases").size(), 2u);
    EXPECT_FALSE(Sent("iap_initialized"));
    bool timedOut = false;
    for (const auto& sent : Analysis().Sent()) {
        timedOut = timedOut || (sent.event.EventName == "iap_initialize_failed" &&
                                sent.event.Parameters ==
                                    std::vector<EventParameter>{{"store", "google_play"}, {"error_code", 1000}});
    }
    EXPECT_TRUE(timedOut);
    // The queries of the service's start-up give up too: a purchase now finds the plug-in disconnected.
    engine.StepFrames(21, 1.0);
    Drain();
    EXPECT_EQ(Run(purchasing.InitiatePurchaseAsync("coins", "store"))->InitiatePurchaseResult(),
              InitiatePurchaseResult::Disconnect);
    std::vector<std::string> warnings;
    for (const auto& line : console.Lines()) {
        if (line.text.find("timed out after 20s") != std::string::npos) {
            warnings.push_back(line.text);
        }
    }
    EXPECT_EQ(warnings.size(), 4u);
}

TEST_F(BridgeTest, APurchaseSheetWaitsAsLongAsThePlayerDoes) {
    auto script = Store();
    script.delivery = BillingPluginStandIn::Delivery::Held;
    auto& purchasing = Start(script);
    BillingPluginStandIn::ReleaseHeld(); // the connection
    Drain();
    BillingPluginStandIn::ReleaseHeld(); // the start-up queries
    Drain();
    ASSERT_TRUE(Sent("iap_initialized"));
    auto pending = purchasing.InitiatePurchaseAsync("coins", "store");
    engine.StepFrames(300, 1.0);
    Drain();
    EXPECT_FALSE(pending.IsDone());
    BillingPluginStandIn::ReleaseHeld(); // the player pays at last
    auto paid = Run(std::move(pending));
    EXPECT_EQ(paid->InitiatePurchaseResult(), InitiatePurchaseResult::Paid);
    paid->ProcessPurchase(PurchaseProcessingResult::Failed);
    Drain();
}

TEST_F(BridgeTest, ConnectionFailureKeepsOnlyKnownCodes) {
    auto script = Store();
    script.connect = BillingPluginStandIn::Answer::Fail;
    script.connectError = 7;
    Start(script);
    EXPECT_TRUE(Sent("iap_con_failed"));
    EXPECT_TRUE(Sent("iap_con_failed_try_set"));
    EXPECT_TRUE(Sent("iap_initialize_failed"));
    EXPECT_EQ(Purchasing::Service::ToErrorCode(7), Purchasing::Service::ErrorCode::Unknown);
    EXPECT_EQ(Purchasing::Service::ToErrorCode(3002), Purchasing::Service::ErrorCode::NotVerified);
    EXPECT_TRUE(Calls("purchaseProduct").empty());
}

TEST_F(BridgeTest, DetailsQueryAndRestoreShapes) {
    // Nothing described at start-up: a purchase first asks for the whole catalogue, then buys.
    auto script = Store();
    auto skus = script.skus;
    script.skus.clear();
    script.delivery = BillingPluginStandIn::Delivery::Held;
    auto& purchasing = Start(script);
    BillingPluginStandIn::ReleaseHeld();
    Drain();
    EXPECT_TRUE(purchasing.AvailableProducts().empty());
    const auto firstQueries = Calls("queryProductDetails").size();
    ASSERT_EQ(firstQueries, 1u);
    const auto args = Calls("queryProductDetails")[0].args;
    EXPECT_EQ(args[0].AsStringArray(), (std::vector<std::string>{"coins", "noads"}));
    EXPECT_EQ(args[1].AsStringArray(), (std::vector<std::string>{"vip"}));

    // Held: the purchase waits as long as the plug-in does.
    auto pending = purchasing.InitiatePurchaseAsync("vip", "store");
    Drain();
    EXPECT_FALSE(pending.IsDone());
    script.skus = skus;
    script.owned = {{{"coins", "noads"}, "purchase-token-x", "GPA.7"}};
    BillingPluginStandIn::SetScript(script);
    BillingPluginStandIn::ReleaseHeld(); // the details answer
    Drain();
    EXPECT_EQ(Calls("queryProductDetails").size(), 2u);
    BillingPluginStandIn::ReleaseHeld(); // the purchase sheet
    auto bought = Run(std::move(pending));
    EXPECT_EQ(bought->InitiatePurchaseResult(), InitiatePurchaseResult::Paid);
    bought->ProcessPurchase(PurchaseProcessingResult::Failed);
    Drain();

    // One purchase covering two products restores as two entries with the same ids.
    auto restoreTask = purchasing.RestorePurchases();
    BillingPluginStandIn::ReleaseHeld();
    std::vector<std::string> restored;
    Run(std::move(restoreTask))
        ->ProcessEachPurchase([&](std::shared_ptr<IProduct> product, RestorePurchasesResult result) {
            restored.push_back(product ? product->Id().value_or("") + ":" + std::to_string(static_cast<int>(result))
                                       : "-");
            return RestoreProcessResult::Complete;
        });
    EXPECT_EQ(restored, (std::vector<std::string>{"coins:3", "noads:3", "vip:3"}));
}
