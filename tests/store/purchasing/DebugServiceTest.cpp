#include "store/purchasing/DebugService.h"

#include "engine/core/Application.h"
#include "store/purchasing/DebugStorePanel.h"
#include "tests/store/game/StoreGameFixture.h"

#include <gtest/gtest.h>

#include <regex>

using namespace store_test;
using namespace Kelvra;
using namespace Kelvra::Purchasing;

namespace {

struct DebugServiceTest : StoreGameTest {
    /// The sheets are closed while the processors they answer into still exist.
    ~DebugServiceTest() override { Settle(); }
    IPurchasing& Purchasing() { return *K::Resolve<IPurchasing>(); }
    /// Starts a purchase of `id` and hands back its processor once answered.
    std::shared_ptr<IPurchaseProcessor>* Start(const std::string& id) {
        auto* out = &m_processors.emplace_back();
        engine::Forget(
            [](IPurchasing& p, std::string id, std::shared_ptr<IPurchaseProcessor>* out) -> engine::Task<void> {
                *out = co_await p.InitiatePurchaseAsync(id, "store");
            }(Purchasing(), id, out));
        return out;
    }
    std::deque<std::shared_ptr<IPurchaseProcessor>> m_processors;
};

/// The module as the simulated store sees it: one product and the settings asset.
struct FakeModule final : IPurchasingModule {
    std::map<std::string, std::shared_ptr<Product>> dict{
        {"coins", std::make_shared<Product>(std::make_shared<ProductDefinition>("coins", ProductType::Consumable))}};
    Kelvra::PurchasingSetting setting;
    const std::map<std::string, std::shared_ptr<Product>>& ProductDict() const override { return dict; }
    const Kelvra::PurchasingSetting* PurchasingSetting() const override { return &setting; }
};

const std::regex kGuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

} // namespace

TEST_F(DebugServiceTest, TheSettingsDebugPicksTheSimulatedStore) {
    StartFramework();
    ASSERT_NE(*PurchasingModule::AnalysisUtil, nullptr);
    EXPECT_EQ(Purchasing().CurrentStatus(), ModuleStatus::Initialized);
    EXPECT_EQ(Purchasing().GetProduct("coins")->LocalizedPriceString(), std::optional<std::string>("$0.99"));
    K::Reset(KTypeTable());
    SetPurchasingSetting(false);
    engine::Resources::UnloadAll();
    SetPurchasingSetting(false);
    StartFramework();
    EXPECT_EQ(Purchasing().CurrentStatus(), ModuleStatus::InitializeFailed)
        << "no billing bridge here, and no free store";
}

TEST_F(DebugServiceTest, TheTestCardApprovesDeclinesOrTheSheetCloses) {
    StartFramework();
    struct Case {
        bool payMethod;
        bool buy;
        InitiatePurchaseResult result;
        const char* card;
    };
    const Case cases[] = {
        {true, true, InitiatePurchaseResult::Paid, "Test card, always approves"},
        {false, true, InitiatePurchaseResult::Unknown, "Test card, always declines"},
        {true, false, InitiatePurchaseResult::Cancelled, "Test card, always approves"},
    };
    for (const Case& c : cases) {
        PurchasingData::SetPayMethod(c.payMethod);
        auto* processor = Start("coins");
        DebugStorePanel& sheet = Sheet();
        EXPECT_EQ(sheet.TextCardText->text, c.card);
        EXPECT_EQ(sheet.TitleText->text, "coins");
        EXPECT_EQ(sheet.BuyText->text, "Buy");
        c.buy ? sheet.OnBuyClick() : sheet.OnCloseClick();
        Frames();
        ASSERT_NE(*processor, nullptr);
        EXPECT_EQ((*processor)->InitiatePurchaseResult(), c.result);
        const auto id = (*processor)->Product()->TransactionID().value_or("");
        if (c.result == InitiatePurchaseResult::Paid) {
            EXPECT_TRUE(std::regex_match(id, kGuid)) << id;
        }
        (*processor)
            ->ProcessPurchase(c.result == InitiatePurchaseResult::Paid ? PurchaseProcessingResult::Complete
                                                                       : PurchaseProcessingResult::Failed);
        EXPECT_EQ(DebugStorePanel::Waiting(), nullptr) << "the used sheet is gone";
        Drain();
    }
}

TEST_F(DebugServiceTest, UpdatingThePayMethodRewritesTheCardAndHidesTheChooser) {
    StartFramework();
    Start("coins");
    DebugStorePanel& sheet = Sheet();
    sheet.ShowUpdatePayMethodPanel();
    EXPECT_TRUE(sheet.UpdatePayMethodPanel->activeSelf());
    sheet.UpdatePayMethod(false);
    EXPECT_EQ(sheet.TextCardText->text, "Test card, always declines");
    EXPECT_FALSE(sheet.UpdatePayMethodPanel->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("K_Subscribed_PayMethod", 1), 0);
}

TEST_F(DebugServiceTest, CloseExitsTheSheetBeforeTheCancelRunsAndBuyRunsItBefore) {
    for (bool buy : {true, false}) {
        FakeModule module;
        module.setting.DebugStorePanel = "prefab_DebugStorePanel";
        Purchasing::Service::DebugService service;
        service.Init(&module);
        Drain();
        auto purchase =
            service.OnInitiatePurchaseAsync(std::make_shared<ProductDefinition>("coins", ProductType::Consumable));
        DebugStorePanel& sheet = Sheet();
        std::optional<bool> answeredAtExit;
        engine::Handle<DebugStorePanel> handle(&sheet);
        sheet.OnExitEvent.AddListener([&] { answeredAtExit = purchase.IsDone(); });
        buy ? sheet.OnBuyClick() : sheet.OnCloseClick();
        ASSERT_TRUE(answeredAtExit.has_value());
        EXPECT_EQ(*answeredAtExit, buy) << (buy ? "buy answers, then exits" : "close exits, then answers");
        EXPECT_TRUE(purchase.IsDone());
        Frames();
        EXPECT_FALSE(handle.IsAlive()) << "the used sheet is destroyed";
    }
}

TEST_F(DebugServiceTest, ProductsWithoutSettingsGetTheSample) {
    FakeModule module;
    module.dict.emplace(
        "vip", std::make_shared<Product>(std::make_shared<ProductDefinition>("vip", ProductType::Subscription)));
    Setting::Product gems;
    gems.ProductDefinition.SetId("vip");
    gems.ProductMetadata.LocalizedPriceString = "1,99 €";
    gems.ProductMetadata.IsoCurrencyCode = "EUR";
    gems.ProductMetadata.LocalizedPriceM = *engine::Decimal::Parse("1.99");
    module.setting.ProductList.push_back(gems);
    Purchasing::Service::DebugService service;
    service.Init(&module);
    Drain();
    const IProduct& coins = *module.dict.at("coins");
    EXPECT_EQ(coins.LocalizedPriceString(), std::optional<std::string>("9.15$"));
    EXPECT_EQ(coins.LocalizedTitle(), std::optional<std::string>("Latest Product"));
    EXPECT_EQ(coins.LocalizedDescription(),
              std::optional<std::string>("This is the latest data obtained from the store."));
    EXPECT_EQ(coins.IsoCurrencyCode(), std::optional<std::string>("USD"));
    EXPECT_EQ(coins.LocalizedPrice(), *engine::Decimal::Parse("9.15"));
    const IProduct& vip = *module.dict.at("vip");
    EXPECT_EQ(vip.LocalizedPriceString(), std::optional<std::string>("1,99 €"));
    EXPECT_EQ(vip.IsoCurrencyCode(), std::optional<std::string>("EUR"));
    EXPECT_EQ(vip.LocalizedPrice(), *engine::Decimal::Parse("1.99"));
}

TEST_F(DebugServiceTest, SubscriptionsNeedAnOwnedPurchasesQueryFirst) {
    Purchasing::Service::DebugService service;
    engine::PlayerPrefs::SetInt("K_Subscribed_vip", 1);
    ProductDefinition vip("vip", ProductType::Subscription);
    EXPECT_FALSE(service.IsSubscribed(vip));
    auto query = service.QueryPurchasesAsync(ProductType::Subscription);
    EXPECT_FALSE(query.IsDone()) << "never within the call";
    Drain();
    EXPECT_EQ(std::move(query).Result(), QueryResult::Success);
    EXPECT_TRUE(service.IsSubscribed(vip));
    auto sub = std::make_shared<Product>(std::make_shared<ProductDefinition>("month", ProductType::Subscription));
    auto coins = std::make_shared<Product>(std::make_shared<ProductDefinition>("coins", ProductType::Consumable));
    auto confirmSub = service.OnConfirmPurchase(sub);
    auto confirmCoins = service.OnConfirmPurchase(coins);
    Drain();
    EXPECT_TRUE(std::move(confirmSub).Result().IsAcknowledged);
    EXPECT_TRUE(std::move(confirmCoins).Result().IsAcknowledged);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("K_Subscribed_month", 0), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("K_Subscribed_coins"));
    auto restore = service.OnRestorePurchaseAsync();
    ASSERT_TRUE(restore.IsDone());
    auto entries = std::move(restore).Result();
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().RestoreResult, RestorePurchasesResult::EmptyResult);
}

TEST_F(DebugServiceTest, UnreachableStoreAnswers) {
    Purchasing::Service::DebugService service;
    engine::Network::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto connect = service.Connect();
    auto query = service.QueryProductsAsync();
    auto owned = service.QueryPurchasesAsync(ProductType::Consumable);
    auto confirm = service.OnConfirmPurchase(
        std::make_shared<Product>(std::make_shared<ProductDefinition>("x", ProductType::Subscription)));
    auto purchase = service.OnInitiatePurchaseAsync(std::make_shared<ProductDefinition>("x", ProductType::Consumable));
    Drain();
    const Connection connection = std::move(connect).Result();
    EXPECT_FALSE(connection.IsConnected);
    EXPECT_EQ(connection.ErrorCode, Kelvra::Purchasing::Service::ErrorCode::ServiceUnavailable);
    EXPECT_EQ(std::move(query).Result(), QueryResult::Failure);
    EXPECT_EQ(std::move(owned).Result(), QueryResult::Failure);
    EXPECT_FALSE(service.IsPurchaseUpdated());
    EXPECT_EQ(std::move(confirm).Result().ErrorCode, Kelvra::Purchasing::Service::ErrorCode::ServiceUnavailable);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("K_Subscribed_x"));
    EXPECT_EQ(std::move(purchase).Result().InitiateResult, InitiatePurchaseResult::Disconnect);
    EXPECT_EQ(DebugStorePanel::Waiting(), nullptr);
}

TEST_F(DebugServiceTest, OutsidePlayModeAPurchaseIsPaidAtOnce) {
    StartFramework();
    engine::Application::SetIsPlaying(false);
    auto* processor = Start("coins");
    Drain();
    engine::Application::SetIsPlaying(true);
    ASSERT_NE(*processor, nullptr);
    EXPECT_EQ((*processor)->InitiatePurchaseResult(), InitiatePurchaseResult::Paid);
    EXPECT_EQ(DebugStorePanel::Waiting(), nullptr);
    (*processor)->ProcessPurchase(PurchaseProcessingResult::Complete);
    Drain();
}

TEST_F(DebugServiceTest, AProductOutsideTheCatalogueOrAMissingSheetTemplate) {
    struct Case {
        const char* panel;
        const char* id;
        InitiatePurchaseResult result;
    };
    const Case cases[] = {
        {"prefab_DebugStorePanel", "gems", InitiatePurchaseResult::ProductNotFound},
        {"prefab_UI-Toast", "coins", InitiatePurchaseResult::Unknown}, // a template without the sheet
        {"", "coins", InitiatePurchaseResult::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        FakeModule module;
        module.setting.DebugStorePanel = c.panel;
        Purchasing::Service::DebugService service;
        service.Init(&module);
        Drain();
        EXPECT_EQ(service.CurrentStatus(), ServiceStatus::Initialized);
        auto purchase =
            service.OnInitiatePurchaseAsync(std::make_shared<ProductDefinition>(c.id, ProductType::Consumable));
        Frames();
        ASSERT_TRUE(purchase.IsDone());
        EXPECT_EQ(std::move(purchase).Result().InitiateResult, c.result);
        EXPECT_EQ(DebugStorePanel::Waiting(), nullptr);
    }
}

TEST_F(DebugServiceTest, TheSheetMatchesHeightOnScreensWiderThanNineBySixteen) {
    struct Case {
        int width, height;
        float match;
    };
    for (const Case& c : {Case{1080, 1920, 0.0f}, Case{1080, 1800, 1.0f}, Case{1440, 3200, 0.0f}}) {
        engine::Application::SetScreen(c.width, c.height, 440);
        FakeModule module;
        module.setting.DebugStorePanel = "prefab_DebugStorePanel";
        Purchasing::Service::DebugService service;
        service.Init(&module);
        Drain();
        auto purchase =
            service.OnInitiatePurchaseAsync(std::make_shared<ProductDefinition>("coins", ProductType::Consumable));
        DebugStorePanel& sheet = Sheet();
        EXPECT_EQ(sheet.CanvasScaler->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
        sheet.OnCloseClick();
        Frames();
    }
    engine::Application::SetScreen(1080, 1920, 440);
}
