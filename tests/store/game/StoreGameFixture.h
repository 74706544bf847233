#pragma once

#include "engine/core/Application.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/NetworkReachability.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/RoleComponent.h"
#include "store/Install.h"
#include "store/game/PurchaseManager.h"
#include "store/game/StoreServices.h"
#include "store/purchasing/DebugStorePanel.h"
#include "store/purchasing/PurchasingFramework.h"
#include "store/purchasing/PurchasingModule.h"
#include "tests/store/purchasing/StoreFixture.h"
#include "ui/widgets/WidgetLayoutKinds.h"
#include "ui/windows/PaySuccessData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace store_test {

/// The store's analytics calls, window opens and closes, and the flow's answers, in one ordered log.
struct StoreLog final : game::IGameAnalytics {
    std::vector<std::string> lines;
    bool throwOnPurchaseSuccess = false;

    void BuyClick(std::string_view id) override { lines.push_back("pd_buy_click " + std::string(id)); }
    void BuySuccess(std::string_view id) override { lines.push_back("pd_buy_done " + std::string(id)); }
    void BuyCancled(std::string_view id) override { lines.push_back("pd_buy_cancled " + std::string(id)); }
    void BuyFail(std::string_view id) override { lines.push_back("pd_buy_failed " + std::string(id)); }
    void PurchaseSuccess(std::string_view id, std::string_view, bool isStore, const Kelvra::IProduct*,
                         int count) override {
        if (throwOnPurchaseSuccess) {
            throw std::runtime_error("analytics down");
        }
        lines.push_back("on_purchase " + std::string(id) + (isStore ? " store " : " dialog ") + std::to_string(count));
    }
    void PurchaseSuccess1(std::string_view id, std::string_view, bool, const Kelvra::IProduct*) override {
        lines.push_back("iap_pay_success " + std::string(id));
    }
    void PurchaseFailed(std::string_view id, std::string_view, bool, std::string_view error) override {
        lines.push_back("on_purchase_failed " + std::string(id) + " " + std::string(error));
    }
    void PurchaseFailed1(std::string_view id, std::string_view, bool, const Kelvra::IProduct* product) override {
        if (product != nullptr) {
            lines.push_back("iap_pay_failed " + std::string(id));
        }
    }
    void SetUserPurchaseTimes(int times) override { lines.push_back("u_p_times " + std::to_string(times)); }
    void SetUserPurchaseVol(float) override { lines.push_back("u_p_vol"); }
    void SetUserPurchaseAvgVol(float) override { lines.push_back("u_p_avgv"); }
    void SendCoinGet(std::string_view scene, int count, int all) override {
        lines.push_back("coin_get " + std::string(scene) + " " + std::to_string(count) + " " + std::to_string(all));
    }
    void SendToolGet(std::string_view scene, int type, int count, int) override {
        lines.push_back("tool_get " + std::string(scene) + " " + std::to_string(type) + " " + std::to_string(count));
    }
    void OpenStore(int rank) override { lines.push_back("store_pv " + std::to_string(rank + 1)); }
    void ShowPurchaseWindow(std::string_view id) override { lines.push_back("pd_show_pv " + std::string(id)); }
};

/// A small goods asset: every tier holds the same ids, tier N's coin packs granting N + 1 times the coins.
inline game::GoodsSetting SmallGoods() {
    game::GoodsSetting setting;
    for (int tier = 0; tier < 4; ++tier) {
        auto add = [&](std::string id, float price, int coins, bool pack, bool once, bool shop,
                       bool shrink) -> game::Goods& {
            game::Goods goods;
            goods.id = std::move(id);
            goods.price = price;
            goods.coinCount = coins;
            goods.isPack = pack;
            goods.isOnce = once;
            goods.showShop = shop;
            goods.ShopShrinkShow = shrink;
            setting.goodsLists[tier].push_back(goods);
            return setting.goodsLists[tier].back();
        };
        add("starterpack", 1.99f, 1000, true, true, true, true).bombCount = 1;
        add("removepopupads", 2.99f, 0, false, true, true, true).freeAD = true;
        add("coins", 0.99f, 100 * (tier + 1), false, false, true, true);
        add("coins_big", 4.99f, 600, false, false, true, false);
        add("bundle", 4.99f, 500, true, false, true, false).rocketCount = 2;
        add("weekendsale", 3.99f, 700, true, true, false, false);
        add("piggybank", 2.99f, 900, false, false, false, false);
    }
    return setting;
}

/// The game store over the real purchasing module and simulated store, with the framework's neighbours as
/// fakes, a hub with the player's profile, and the windows recorded into the log instead of opened.
struct StoreGameTest : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    StoreLog* log = nullptr;
    std::shared_ptr<game::LogicData> lastPayFail;
    std::shared_ptr<game::ui::PaySuccessData> lastPaySuccess;

    StoreGameTest() {
        runtime::SyncContextUtil::Install();
        runtime::OrvanSyncContext::Install();
        engine::PlayerPrefs::DeleteAll();
        game::FoundationServices::Get().Clear();
        game::StoreServices::Get().Clear();
        auto sink = std::make_unique<StoreLog>();
        log = sink.get();
        game::Analytics::Install(std::move(sink));
        game::GameManager::CreateHub();
        game::store::Install();
        game::ui::RegisterWidgetLayoutKinds(); // the windows' templates name the interface's kinds (their scaler)
        auto& foundation = game::FoundationServices::Get();
        foundation.OpenWindow = [this](const std::string& name, std::shared_ptr<game::LogicData> data,
                                       std::function<void(game::LogicBase*)>) {
            log->lines.push_back("open " + name);
            if (name == "UI-PayFail") {
                lastPayFail = data;
            }
            if (auto success = std::dynamic_pointer_cast<game::ui::PaySuccessData>(data)) {
                lastPaySuccess = success;
            }
        };
        foundation.CloseWindow = [this](std::string_view name) { log->lines.push_back("close " + std::string(name)); };
        SetPurchasingSetting(true);
    }
    ~StoreGameTest() override {
        Settle();
        Kelvra::K::Reset(Kelvra::KTypeTable());
        Kelvra::PurchasingModule::AnalysisUtil->reset();
        engine::Resources::UnloadAll();
        engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        game::Analytics::Install(nullptr);
        game::FoundationServices::Get().Clear();
        game::StoreServices::Get().Clear();
        runtime::OrvanSyncContext::Reset();
        runtime::SyncContextUtil::Reset();
    }

    static void SetPurchasingSetting(bool debug, const std::vector<std::string>& extraIds = {}) {
        std::string products;
        std::vector<std::string> ids{"starterpack", "removepopupads", "coins",    "coins_big",
                                     "bundle",      "weekendsale",    "piggybank"};
        ids.insert(ids.end(), extraIds.begin(), extraIds.end());
        for (const std::string& id : ids) {
            products +=
                std::string(products.empty() ? "" : ",") + R"({"ProductDefinition": {"id": ")" + id +
                R"(", "ProductType": 0}, "ProductMetadata": {"LocalizedPriceString": "$0.99", "LocalizedTitle": ")" +
                id + R"(", "IsoCurrencyCode": "USD", "LocalizedPrice": 0.99}})";
        }
        engine::Resources::Override("Settings/PurchasingSetting",
                                    std::string(R"({"LogLevel": 0, "Debug": )") + (debug ? "true" : "false") +
                                        R"(, "DebugStorePanel": "prefab_DebugStorePanel", "ProductList": [)" +
                                        products + "]}");
    }

    /// The framework with the store's purchasing; drained unless asked not to (its start then still runs).
    void StartFramework(bool drain = true) {
        Kelvra::KTypeTable table;
        table.AddModule<RecordingAnalysis, Kelvra::IAnalysis>()
            .AddModule<RecordingAttribution, Kelvra::IAttribution>()
            .AddModule<ScriptedRemoteConfig, Kelvra::RemoteConfig::IRemoteConfig>();
        Kelvra::PurchasingFramework::AddTo(table);
        Kelvra::K::Reset(std::move(table));
        Kelvra::K::Resolve<Kelvra::IPurchasing>();
        // The exchange rates: none, so US dollars pass as they are.
        dynamic_cast<ScriptedRemoteConfig*>(Kelvra::K::Resolve<Kelvra::RemoteConfig::IRemoteConfig>())->CompleteFetch();
        if (drain) {
            Drain();
        }
    }
    /// The framework, then the catalogue and its price refresh, as the start-up's goods step does.
    game::PurchaseManager& StartStore(const game::GoodsSetting& goods = SmallGoods()) {
        StartFramework();
        auto& store = game::PurchaseManager::Instance();
        store.LoadGoodsConfigs(goods);
        Drain();
        return store;
    }
    void Drain() { engine.MainQueue().DrainUntilIdle(); }
    /// Runs frames so panels start, then drains.
    void Frames(int n = 2) {
        for (int i = 0; i < n; ++i) {
            engine.Step(1.0f / 60.0f);
        }
        Drain();
    }
    /// The simulated store's waiting sheet (after it started), or a test failure.
    Kelvra::DebugStorePanel& Sheet() {
        Frames();
        Kelvra::DebugStorePanel* panel = Kelvra::DebugStorePanel::Waiting();
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr) {
            throw std::runtime_error("no store sheet");
        }
        return *panel;
    }
    /// Closes any sheet still waiting, so no purchase outlives the test.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            if (auto* panel = Kelvra::DebugStorePanel::Waiting()) {
                panel->OnCloseClick();
            }
            Frames(1);
        }
    }
    game::RoleComponent& Role() { return *game::GameManager::Role(); }
};

} // namespace store_test
