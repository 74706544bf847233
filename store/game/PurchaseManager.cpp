/*
 * Sells goods through the store and makes sure that a paid good is granted even after a crash.
 * LoadGoodsConfigs builds one catalogue per tier, settles a grant left on disk and starts
 * Initialize, which fetches store prices and then handles purchases the store hands back.
 * RunPurchase ends in Deliver when the store answers Paid and in EndUnpaid otherwise. New,
 * returned and pending purchases all go through Grant, which saves the grant's id together with
 * the goods. That saved id, compared with the one in a record or order, tells a finished grant
 * from one still owed.
 */
#include "store/game/PurchaseManager.h"

#include "engine/core/ResetRegistry.h"
#include "engine/formats/Guid.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/startup/GameStartup.h"
#include "runtime/core/K.h"
#include "store/game/PendingGrant.h"
#include "store/game/StoreServices.h"
#include "store/purchasing/PurchasingModule.h"
#include "ui/windows/PaySuccessData.h"
#include "ui/windows/WindowUIConfig.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

using Kelvra::InitiatePurchaseResult;
using Kelvra::PurchaseProcessingResult;

namespace {

std::unique_ptr<PurchaseManager>& Slot() {
    static std::unique_ptr<PurchaseManager> instance;
    return instance;
}

const char* ResultName(InitiatePurchaseResult result) {
    switch (result) {
    case InitiatePurchaseResult::NoInitialized: return "NoInitialized";
    case InitiatePurchaseResult::Paid: return "Paid";
    case InitiatePurchaseResult::Cancelled: return "Cancelled";
    case InitiatePurchaseResult::ProductNotFound: return "ProductNotFound";
    case InitiatePurchaseResult::ProductUnavailable: return "ProductUnavailable";
    case InitiatePurchaseResult::ExistingPurchaseInitiating: return "ExistingPurchaseInitiating";
    case InitiatePurchaseResult::SignatureInvalid: return "SignatureInvalid";
    case InitiatePurchaseResult::UnAuthorizedForPayments: return "UnAuthorizedForPayments";
    case InitiatePurchaseResult::Disconnect: return "Disconnect";
    case InitiatePurchaseResult::Unknown: return "Unknown";
    }
    return "Unknown";
}

// These three goods keep their bought mark as a guide flag, the others as an integer preference.
// Grant writes the mark and IsOwned reads it through this same test, so adding or removing an id
// here changes where marks already stored are looked for.
bool IsGuideMark(const std::string& id) {
    return id == PurchaseConfig::StarterPack || id == PurchaseConfig::RemovePopupAds ||
           id == PurchaseConfig::LevelClear;
}

/// The id a grant stores when it is saved: the store's order id when there is one, so a purchase the
/// store hands back after its grant was saved is known as granted.
std::string GrantIdOf(const std::string& orderId) {
    // Order "A7" gives "order:A7" each time it is seen, which is what makes a repeat recognisable.
    // Without an order id a new one is made per call, so it can match only through the record that
    // stored it.
    return orderId.empty() ? engine::Guid::NewD() : "order:" + orderId;
}

void CloseWindow(const char* name) { hooks::Call(FoundationServices::Get().CloseWindow, name); }

/// Runs one step after a paid purchase was settled: a throw is logged and the flow goes on, so the
/// player who paid always gets the rest.
template <typename F>
void Isolated(const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Quenmark::Log::E(fmt::format("PurchaseItem error : {0} : {1}", step, e.what()));
    }
}

void OpenPayFail(const PurchaseManager::Close& close) {
    auto data = std::make_shared<LogicData>();
    data->actionBool = close;
    OpenWindow(ui::WindowUIConfig::UI_PayFail, data);
}

/// The end of a purchase that was not paid: the failure told to analytics, the store, the caller
/// and the player, each once even when one of them throws.
void EndUnpaid(const Goods& goods, Kelvra::IPurchaseProcessor* processor, const std::string& error,
               const PurchaseManager::Action& action, const PurchaseManager::Close& close, bool fromeStore) {
    // Each flag is set just before its call, so a step that throws counts as done. The catch block
    // then runs only the steps that were not reached, and the caller is not told twice.
    bool actionCalled = false;
    bool failShown = false;
    try {
        CloseWindow(ui::WindowUIConfig::UI_WaitingPay);
        if (processor == nullptr) {
            // Without a processor there is no store result to report. The throw leads to the catch
            // block, which logs the reason and still tells the caller and the player.
            throw std::runtime_error(error.empty() ? "no answer" : error);
        }
        const InitiatePurchaseResult result = processor->InitiatePurchaseResult();
        if (!fromeStore) {
            if (result == InitiatePurchaseResult::Cancelled) {
                Analytics::Get().BuyCancled(goods.googleId);
            } else {
                Analytics::Get().BuyFail(goods.googleId);
            }
        }
        Analytics::Get().PurchaseFailed(goods.id, goods.googleId, fromeStore, ResultName(result));
        if (auto product = processor->Product()) {
            Analytics::Get().PurchaseFailed1(goods.id, goods.googleId, fromeStore, product.get());
            processor->ProcessPurchase(PurchaseProcessingResult::Failed);
        } else {
            Quenmark::Log::E(std::string("PurchaseItem error :") + ResultName(result));
        }
        actionCalled = true;
        if (action) {
            action(PurchaseProcessingResult::Failed);
        }
        failShown = true;
        OpenPayFail(close);
    } catch (const std::exception& e) {
        Quenmark::Log::E(std::string("PurchaseItem error :") + e.what());
        if (processor != nullptr) {
            // A purchase left unsettled would block every later one.
            Isolated("ProcessPurchase", [&] { processor->ProcessPurchase(PurchaseProcessingResult::Failed); });
        }
        Isolated("UI-WaitingPay", [] { CloseWindow(ui::WindowUIConfig::UI_WaitingPay); });
        if (!actionCalled) {
            Isolated("action", [&] {
                if (action) {
                    action(PurchaseProcessingResult::Failed);
                }
            });
        }
        if (!failShown) {
            Isolated("UI-PayFail", [&] { OpenPayFail(close); });
        }
    }
}

} // namespace

PurchaseManager& PurchaseManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new PurchaseManager());
        engine::ResetRegistry::Add("game::PurchaseManager", [] { PurchaseManager::ResetForTests(); });
    }
    return *slot;
}

void PurchaseManager::ResetForTests() { Slot().reset(); }

void PurchaseManager::LoadGoodsConfigs(const GoodsSetting& goodsSetting) {
    haveFreeAD = engine::PlayerPrefs::GetInt(KeyHaveFreeAD, 0) == 1;
    // A rank of -1 means that no tier was chosen yet. Installs of version 105 or lower get theirs
    // here; for the others the first catalogue lookup chooses it.
    valueRank = engine::PlayerPrefs::GetInt(KeyAdValueRank, -1);
    if (valueRank == -1 && VersionHandler::GetInstallVersion() <= 105) {
        InitValueRank();
    }
    for (std::size_t tier = 0; tier < purchaseGoodDatas.size(); ++tier) {
        auto data = std::make_unique<PurchaseGoodData>();
        for (Goods goods : goodsSetting.goodsLists[tier]) {
            // These are stand-by values, set on a copy of the configured good. Initialize replaces
            // them once the store names a currency for the product; a product the store does not
            // know, or one without a currency, keeps USD and the configured price.
            goods.IsoCurrencyCode = "USD";
            goods.LocalizedPrice = engine::Decimal::FromDouble(goods.price);
            if (goods.googleId.empty()) {
                goods.googleId = goods.id;
            }
            // An id that is listed twice in a tier appears twice in this list, while the map keeps
            // the later good.
            data->goodsIdList.push_back(goods.id);
            data->goodsData.insert_or_assign(goods.id, std::move(goods));
        }
        purchaseGoodDatas[tier] = std::move(data);
    }
    // This needs the catalogue built above, and it has to come before Initialize. A purchase
    // settled from the record has its id saved by the time the store hands the same order back, so
    // GrantReturned recognises it instead of granting it twice. In the other order, GrantReturned
    // could also overwrite a record that is still owed.
    GrantPending();
    engine::Forget(Initialize());
}

engine::Task<void> PurchaseManager::Initialize() {
    try {
        Kelvra::IPurchasing* resolved = Kelvra::K::Resolve<Kelvra::IPurchasing>();
        // A null result is stored too; RunPurchase then finds nothing to buy through and ends the
        // purchase as unpaid.
        Instance().purchasing = resolved;
        if (resolved == nullptr) {
            throw std::runtime_error("no purchasing");
        }
        co_await *resolved->InitTask();
        co_await resolved->FetchProductsAsync();
        // The manager is asked for again after the awaits rather than held across them, so a reset
        // in the meantime leaves no stale pointer here.
        for (auto& data : Instance().purchaseGoodDatas) {
            if (!data) {
                continue;
            }
            for (const auto& id : data->goodsIdList) {
                Goods& goods = data->goodsData.at(id);
                auto product = resolved->GetProduct(goods.googleId);
                if (product == nullptr) {
                    continue;
                }
                const std::string currency = product->IsoCurrencyCode().value_or("");
                if (!currency.empty()) {
                    goods.IsoCurrencyCode = currency;
                    goods.LocalizedPrice = product->LocalizedPrice();
                    goods.isInit = true;
                }
            }
        }
        co_await Instance().GrantUnconfirmed(*resolved);
    } catch (const std::exception& e) {
        Quenmark::Log::E(std::string("purchasinginit error :") + e.what());
    }
}

engine::Task<void> PurchaseManager::GrantUnconfirmed(Kelvra::IPurchasing& purchasing) {
    const auto restore = co_await purchasing.RestorePurchases();
    if (restore == nullptr) {
        co_return;
    }
    restore->ProcessEachPurchase([](std::shared_ptr<Kelvra::IProduct> product, Kelvra::RestorePurchasesResult result) {
        if (product == nullptr || result != Kelvra::RestorePurchasesResult::Success) {
            return Kelvra::RestoreProcessResult::Failed;
        }
        // A throw must not stop the restore half-way: the module would stay busy and refuse every purchase.
        try {
            return Instance().GrantReturned(*product);
        } catch (const std::exception& e) {
            Quenmark::Log::E(fmt::format("PurchaseItem error : a purchase handed back : {0}", e.what()));
            return Kelvra::RestoreProcessResult::Pending;
        }
    });
}

// Settles one purchase the store hands back and answers for it. Complete means it was granted now
// or earlier, Pending that its record could not be written and nothing was granted, and Failed
// that the good is unknown in the player's tier, that there is no role to receive it, or that a
// one-time good is already owned.
Kelvra::RestoreProcessResult PurchaseManager::GrantReturned(const Kelvra::IProduct& product) {
    const std::string storeId = product.Id().value_or("");
    const Goods* found = nullptr;
    // The catalogue is keyed by the game's own id while the store reports its product id, so the
    // goods are searched one by one.
    for (const std::string& id : GetAllGoods()) {
        const Goods* goods = GetGoodsById(id);
        if (goods != nullptr && goods->googleId == storeId) {
            found = goods;
            break;
        }
    }
    if (found == nullptr || GameManager::Role() == nullptr) {
        return Kelvra::RestoreProcessResult::Failed; // left with the store
    }
    const Goods goods = *found;
    const PendingGrant record{goods.id, product.OrderId().value_or(""), GrantIdOf(product.OrderId().value_or(""))};
    // This has to come before the ownership test. A one-time good that was granted but not
    // confirmed is also owned, and testing ownership first would answer Failed where Complete is
    // due. An empty order id is left out because its grant id was made a moment ago and cannot
    // match.
    if (!record.orderId.empty() && engine::PlayerPrefs::GetString(PendingGrant::KeyLastGrant) == record.grantId) {
        return Kelvra::RestoreProcessResult::Complete; // granted, but its confirmation did not reach the store
    }
    if (IsOwned(goods)) {
        return Kelvra::RestoreProcessResult::Failed; // a one-time good the player has: nothing is owed
    }
    // The record goes to disk first, so a crash inside Grant leaves something for GrantPending to
    // finish at the next load.
    if (!record.Write()) {
        return Kelvra::RestoreProcessResult::Pending;
    }
    Grant(goods, record.grantId);
    Announce(goods);
    Quenmark::Log::I(
        fmt::format("PurchaseItem {0} order {1} handed back by the store, granted", goods.id, record.orderId));
    return Kelvra::RestoreProcessResult::Complete;
}

// Chooses the tier from the average stored ad value, once: a rank of 0 or more is final and is
// kept in the preferences. With nothing counted the tier is 0. The division is between integers,
// so 32 over 3 averages 10 and gives tier 1, 33 over 3 averages 11 and gives tier 2, and 303 over
// 3 averages 101 and gives tier 3.
void PurchaseManager::InitValueRank() {
    if (valueRank >= 0) {
        return;
    }
    const int sum = engine::PlayerPrefs::GetInt(KeyAdAllValue, 0);
    const int n = engine::PlayerPrefs::GetInt(KeyAdValueCount, 0);
    int tier = 0;
    if (n != 0) {
        const int average = sum / n;
        tier = average < 11 ? 1 : average > 100 ? 3 : 2;
    }
    valueRank = tier;
    engine::PlayerPrefs::SetInt(KeyAdValueRank, tier);
}

// Looks only in the player's tier, and the first call may be what fixes that tier. The pointer
// leads into the catalogue, which LoadGoodsConfigs replaces, so callers copy the good before they
// start anything that could outlast it.
Goods* PurchaseManager::GetGoodsById(const std::string& id) {
    InitValueRank();
    if (valueRank < 0 || valueRank > 3 || !purchaseGoodDatas[static_cast<std::size_t>(valueRank)]) {
        return nullptr;
    }
    auto& data = purchaseGoodDatas[static_cast<std::size_t>(valueRank)]->goodsData;
    auto it = data.find(id);
    return it != data.end() ? &it->second : nullptr;
}

std::vector<std::string> PurchaseManager::GetAllGoods() {
    InitValueRank();
    if (valueRank < 0 || valueRank > 3 || !purchaseGoodDatas[static_cast<std::size_t>(valueRank)]) {
        return {};
    }
    return purchaseGoodDatas[static_cast<std::size_t>(valueRank)]->goodsIdList;
}

engine::Task<void> PurchaseManager::PurchaseItem(std::string PurchaseProductId, Action action, Close close,
                                                 bool fromeStore) {
    // The arguments are moved into the coroutine's own by-value parameters, so they stay alive
    // across its awaits even when the caller's are gone.
    return RunPurchase(std::move(PurchaseProductId), std::move(action), std::move(close), fromeStore);
}

engine::Task<void> PurchaseManager::RunPurchase(std::string id, Action action, Close close, bool fromeStore) {
    // A copy: the flow outlives awaits during which the catalogue may be rebuilt.
    const Goods* found = Instance().GetGoodsById(id);
    if (found == nullptr) {
        // No good of that id in the player's tier: nothing to sell, so no store call.
        Quenmark::Log::E("PurchaseItem error : no goods " + id);
        // The waiting window is not open yet at this point, so only the caller and the player have
        // to be told.
        Isolated("action", [&] {
            if (action) {
                action(PurchaseProcessingResult::Failed);
            }
        });
        Isolated("UI-PayFail", [&] { OpenPayFail(close); });
        co_return;
    }
    const Goods goods = *found;
    std::string error;
    std::shared_ptr<Kelvra::IPurchaseProcessor> processor;
    // A throw in this block leaves the processor null and its text in error. Failures that are
    // thrown and failures that the store answers therefore meet in EndUnpaid below.
    try {
        if (!fromeStore) {
            Analytics::Get().BuyClick(goods.googleId);
        }
        OpenWindow(ui::WindowUIConfig::UI_WaitingPay);
        Kelvra::IPurchasing* purchasing = Instance().purchasing;
        if (purchasing == nullptr) {
            throw std::runtime_error("purchasing is not ready");
        }
        processor = co_await purchasing->InitiatePurchaseAsync(goods.googleId, fromeStore ? "store" : "dialog");
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (processor != nullptr && processor->InitiatePurchaseResult() == InitiatePurchaseResult::Paid) {
        Deliver(goods, *processor, action, close, fromeStore);
        co_return;
    }
    EndUnpaid(goods, processor.get(), error, action, close, fromeStore);
}

// Runs only for a Paid answer. The order is what protects the purchase: record, confirmation to
// the store, grant, and then everything that merely reports it. The steps after the record are
// isolated one by one, so a throw in analytics does not keep the caller or the success window from
// being reached.
void PurchaseManager::Deliver(const Goods& goods, Kelvra::IPurchaseProcessor& processor, const Action& action,
                              const Close& close, bool fromeStore) {
    CloseWindow(ui::WindowUIConfig::UI_WaitingPay);
    PendingGrant record;
    record.goodsId = goods.id;
    auto product = processor.Product();
    record.orderId = product != nullptr ? product->OrderId().value_or("") : std::string();
    record.grantId = GrantIdOf(record.orderId);
    // Written before the store may consume the purchase: from here a crash still grants it. Without it
    // the purchase is left unconfirmed: the store keeps it and hands it back at a later start.
    if (!record.Write()) {
        Quenmark::Log::E("PurchaseItem error : the paid good was not recorded, the store keeps the purchase");
        // Nothing is granted on this path. The caller hears Pending rather than Failed, because
        // the player has paid and the good is still owed, although the window shown is the failure
        // one.
        Isolated("ProcessPurchase", [&] { processor.ProcessPurchase(PurchaseProcessingResult::Pending); });
        Isolated("action", [&] {
            if (action) {
                action(PurchaseProcessingResult::Pending);
            }
        });
        Isolated("UI-PayFail", [&] { OpenPayFail(close); });
        return;
    }
    // If this throws, the grant below still goes ahead. Should the store hand the same order back
    // later, GrantReturned finds its id saved, provided it is still the last grant, and answers
    // Complete without granting again.
    Isolated("ProcessPurchase", [&] { processor.ProcessPurchase(PurchaseProcessingResult::Complete); });
    Granted granted;
    Isolated("grant", [&] { granted = Instance().Grant(goods, record.grantId); });
    Isolated("analytics", [&] {
        Analytics::Get().PurchaseSuccess(goods.id, goods.googleId, fromeStore, product.get(), granted.count);
        Analytics::Get().PurchaseSuccess1(goods.id, goods.googleId, fromeStore, product.get());
        if (!fromeStore) {
            Analytics::Get().BuySuccess(goods.googleId);
        }
        Analytics::Get().SetUserPurchaseTimes(granted.count);
        Analytics::Get().SetUserPurchaseVol(granted.volume);
        // Three purchases worth 12.0 in total send an average of 4.0; the test keeps a count of
        // zero out of the division.
        if (granted.count > 0) {
            Analytics::Get().SetUserPurchaseAvgVol(granted.volume / static_cast<float>(granted.count));
        }
    });
    Isolated("AddProp", [&] { Announce(goods); });
    Isolated("action", [&] {
        if (action) {
            action(PurchaseProcessingResult::Complete);
        }
    });
    Isolated("UI_CommonGet", [&] {
        auto data = std::make_shared<ui::PaySuccessData>();
        // The caller's close callback is handed to the success window and is not called here.
        data->OnClose = close;
        data->productID = goods.id;
        data->isPay = true;
        OpenWindow(ui::WindowUIConfig::UI_PaySuccess, data);
    });
    Isolated("OnBuySuccess", [&] { Instance().OnBuySuccess.Invoke(goods.id); });
    // Comes last, so that whatever the action and the OnBuySuccess listeners changed is already in
    // place.
    Isolated("BackupCoreData", [] { BackupManager::BackupCoreData(); });
}

// A repeatable good never counts as owned, even though Grant leaves a bought mark for it as well.
// Without the first test a second purchase of it, handed back by the store, would be refused.
bool PurchaseManager::IsOwned(const Goods& goods) {
    if (!goods.isOnce) {
        return false;
    }
    const std::string mark = std::string(KeyPurchaseID) + goods.id;
    return IsGuideMark(goods.id) ? GuideComponent::HasFlag(mark) : engine::PlayerPrefs::GetInt(mark, 0) != 0;
}

// Books the purchase, marks the good as bought, applies its contents and saves it all with the
// grant id. With 2 purchases worth 5.0 stored, a good priced 2.0 makes that 3 and 7.0. There is no
// check for an earlier grant: a second call with the same id adds everything again, so the callers
// that replay old purchases compare the saved id first.
PurchaseManager::Granted PurchaseManager::Grant(const Goods& goods, const std::string& grantId) {
    Granted granted;
    granted.count = engine::PlayerPrefs::GetInt(KeyPurchaseCount, 0) + 1;
    engine::PlayerPrefs::SetInt(KeyPurchaseCount, granted.count);
    granted.volume = engine::PlayerPrefs::GetFloat(KeyPurchasePrice, 0.0f) + goods.price;
    engine::PlayerPrefs::SetFloat(KeyPurchasePrice, granted.volume);
    GuideComponent::ToggleFlag(FlagIsPurchased, true);
    if (IsGuideMark(goods.id)) {
        GuideComponent::ToggleFlag(std::string(KeyPurchaseID) + goods.id, true);
    } else {
        engine::PlayerPrefs::SetInt(std::string(KeyPurchaseID) + goods.id, 1);
    }
    ApplyProp(goods);
    // Saved with the grant: a record whose id is stored was granted.
    engine::PlayerPrefs::SetString(PendingGrant::KeyLastGrant, grantId);
    // The record may go only once the save has succeeded; clearing it earlier could lose a paid
    // good in a crash. A crash between the save and the clear does no harm, since GrantPending
    // finds the matching id and just clears the record.
    if (engine::PlayerPrefs::Save()) {
        PendingGrant::Clear();
    } else {
        Quenmark::Log::E("PurchaseItem error : the grant was not saved, its record stays");
    }
    return granted;
}

// Changes the stored amounts only, without events or analytics, so that Grant can save before
// anyone is told. Without a role the ad removal is still applied, while coins and boosters are
// skipped.
void PurchaseManager::ApplyProp(const Goods& goods) {
    RoleComponent* role = GameManager::Role();
    if (goods.coinCount > 0 && role != nullptr) {
        role->SetGoldAmount(role->GoldAmount() + goods.coinCount);
    }
    if (goods.freeAD) {
        haveFreeAD = true;
        engine::PlayerPrefs::SetInt(KeyHaveFreeAD, 1);
    }
    if (role != nullptr) {
        if (goods.bombCount > 0) {
            role->SetBoomCount(role->BoomCount() + goods.bombCount);
        }
        // The good and the role use different names: nectar goes to the paint count, laser to the
        // HLaser count and rocket to the VLaser count. Announce pairs them the same way, so the
        // two must change together.
        if (goods.nectarCount > 0) {
            role->SetPaintCount(role->PaintCount() + goods.nectarCount);
        }
        if (goods.laserCount > 0) {
            role->SetHLaserCount(role->HLaserCount() + goods.laserCount);
        }
        if (goods.rocketCount > 0) {
            role->SetVLaserCount(role->VLaserCount() + goods.rocketCount);
        }
    }
}

// Tells the event bus, the banner and analytics what a good brought. It has to follow ApplyProp,
// because the totals it sends are read from the role and must already include the new amounts.
void PurchaseManager::Announce(const Goods& goods) {
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return;
    }
    auto& bus = EventBus::Instance();
    if (goods.coinCount > 0) {
        bus.PostEvent<>(Events::ID_GOLD_CHANGED);
    }
    if (goods.freeAD) {
        AdRulesDoor::DisableBanner();
    }
    struct Booster {
        int count;
        LevelProps prop;
        int total;
    };
    const Booster boosters[] = {{goods.bombCount, LevelProps::Bomb, role->BoomCount()},
                                {goods.nectarCount, LevelProps::Nectar, role->PaintCount()},
                                {goods.laserCount, LevelProps::Laser, role->HLaserCount()},
                                {goods.rocketCount, LevelProps::Rocket, role->VLaserCount()}};
    // Decides how the coins are reported. Coins together with a booster or ad removal count as
    // "iap_bundle"; coins alone count as "piggy_bank" for that good and "iap_coin" for the rest. A
    // good with 500 coins and 2 bombs sends one tool event for the bombs and one coin event, both
    // as "iap_bundle".
    bool others = goods.freeAD;
    for (const Booster& booster : boosters) {
        if (booster.count > 0) {
            others = true;
            bus.PostEvent<LevelProps>(Events::ID_PROP_CHANGED, booster.prop);
            Analytics::Get().SendToolGet("iap_bundle", static_cast<int>(booster.prop), booster.count, booster.total);
        }
    }
    if (goods.coinCount > 0) {
        const char* scene = others ? "iap_bundle" : goods.id == PurchaseConfig::PiggyBank ? "piggy_bank" : "iap_coin";
        Analytics::Get().SendCoinGet(scene, goods.coinCount, role->GoldAmount());
    }
}

// Gives a good's contents outside a purchase: no record, purchase count or bought mark is written,
// and no save is made here. An unknown id changes nothing.
void PurchaseManager::AddProp(const std::string& id) {
    const Goods* goods = GetGoodsById(id);
    if (goods == nullptr) {
        return;
    }
    const Goods copy = *goods;
    ApplyProp(copy);
    Announce(copy);
}

void PurchaseManager::GrantPending() {
    auto record = PendingGrant::Read();
    if (!record) {
        return;
    }
    // A matching id means that the grant was saved and only the removal of its record is missing,
    // so granting here would give the good twice.
    if (engine::PlayerPrefs::GetString(PendingGrant::KeyLastGrant) == record->grantId) {
        Quenmark::Log::I(fmt::format("PendingGrant {0} was granted, cleared", record->goodsId));
        PendingGrant::Clear();
        return;
    }
    const Goods* goods = GetGoodsById(record->goodsId);
    // The record stays on disk in this case, so the next load tries again once the good is in the
    // player's tier and a role exists.
    if (goods == nullptr || GameManager::Role() == nullptr) {
        Quenmark::Log::E(fmt::format("PendingGrant {0} cannot be granted now, kept", record->goodsId));
        return;
    }
    // Copied because Announce posts events, and the good should not depend on what their listeners
    // do to the catalogue.
    const Goods copy = *goods;
    Grant(copy, record->grantId);
    Announce(copy);
    Quenmark::Log::I(fmt::format("PendingGrant {0} order {1} granted", copy.id, record->orderId));
}

} // namespace game
