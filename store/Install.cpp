/*
 * Connects the store to the rest of the game by filling function slots in the foundation, play and
 * window services, and registers the store's layout kinds. Fill does all the wiring; Install and
 * Uninstall apply and undo it through one process-wide Installation. The lambdas capture nothing
 * and fetch the manager's instance when they are called, so no slot holds a pointer to a manager.
 */
#include "store/Install.h"

#include "engine/core/ProcessState.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/play/PlayServices.h"
#include "runtime/core/Installation.h"
#include "store/game/IconButtonGrid.h"
#include "store/game/OfferWindows.h"
#include "store/game/Offers.h"
#include "store/game/OutCoinsDialog.h"
#include "store/game/PiggyBankManager.h"
#include "store/game/PurchaseManager.h"
#include "store/game/ShopNormalItem.h"
#include "store/game/ShopPackItem.h"
#include "store/game/StoreServices.h"
#include "store/game/UIPayFailLogic.h"
#include "store/game/UIPiggyBankLogic.h"
#include "store/game/UIShopLogic.h"
#include "ui/UiServices.h"

#include <memory>
#include <vector>

#if BUBBLE_SIMULATED_STORE
#include "store/purchasing/DebugStorePanel.h"
#endif

namespace game::store {

namespace {

engine::ProcessState<hooks::Installation> installed{"game::store::Install"};

void Fill() {
    StoreServices::Get(); // made now, so its seams are listed with the game's from the start
    auto& foundation = FoundationServices::Get();
    foundation.LoadGoodsConfigs = [] {
        auto setting = GoodsSetting::Load();
        // A missing asset is logged and replaced by an empty setting, so LoadGoodsConfigs still
        // runs, with four empty lists, and the start-up step is not skipped.
        if (!setting) {
            Quenmark::Log::E("asset_GoodsSetting is missing");
            setting.emplace();
        }
        PurchaseManager::Instance().LoadGoodsConfigs(*setting);
    };
    foundation.IsShopActive = [] { return PurchaseManager::Instance().IsActive; };
    foundation.AddShopConfigLoaded = [](EventCallback<> listener) {
        PurchaseManager::Instance().OnLoadConfigEnd.Add(std::move(listener));
    };
    // Removal finds the listener by comparison, so the callback passed here has to equal the one
    // given to AddShopConfigLoaded.
    foundation.RemoveShopConfigLoaded = [](const EventCallback<>& listener) {
        PurchaseManager::Instance().OnLoadConfigEnd.Remove(listener);
    };
    // The backup itself rewrites "haveFreeAD"; the store's copy follows it.
    foundation.RestoreAdRemoval = [](bool removed) { PurchaseManager::Instance().haveFreeAD = removed; };
    foundation.PiggyGoldCount = [] { return PiggyBankManager::Instance().GoldCount(); };
    foundation.RestorePiggyGoldCount = [](int gold) { PiggyBankManager::Instance().SetGoldCount(gold); };
    foundation.OnCloseInterAD = [](std::function<void()> continuation) {
        return PurchaseManager::Instance().OnCloseInterAD(std::move(continuation));
    };
    // The offers at a level's entry, special offer first.
    auto& play = play::PlayServices::Get();
    play.ShowSpecialOffer = [](bool isDialog, int level) {
        PurchaseManager::Instance().ShowSpecialOffer(isDialog, level);
    };
    play.ShowStarterPack = [] { PurchaseManager::Instance().ShowStarterPack(); };
    // The victory's advertising step asks whether the victory feeds the bank.
    ui::UiServices::Get().IsShowVictory = [] { return PiggyBankManager::Instance().IsShowVictory(); };
    // The reward window lists what a bought product held.
    ui::UiServices::Get().GetGoodsById = [](const std::string& id) -> std::optional<ui::PurchasedGoods> {
        // The pointer stays inside this call: the window gets a copy of the counts, and an unknown
        // id becomes an empty optional, not a null pointer.
        const Goods* goods = PurchaseManager::Instance().GetGoodsById(id);
        if (goods == nullptr) {
            return std::nullopt;
        }
        // The values are matched by position, so their order has to follow PurchasedGoods. Rockets
        // come before lasers here, while Goods declares lasers first.
        return ui::PurchasedGoods{goods->freeAD,      goods->coinCount,   goods->bombCount,
                                  goods->nectarCount, goods->rocketCount, goods->laserCount};
    };
    UIPayFailLogic::RegisterLayoutKinds();
    UIShopLogic::RegisterLayoutKind();
    ShopNormalItem::RegisterLayoutKind();
    ShopPackItem::RegisterLayoutKind();
    RegisterOfferLayoutKinds();
    OutCoinsDialog::RegisterLayoutKind();
    UIPiggyBankLogic::RegisterLayoutKind();
    IconButtonGrid::RegisterLayoutKind();
#if BUBBLE_SIMULATED_STORE
    Kelvra::DebugStorePanel::RegisterLayoutKind();
#endif
}

} // namespace

// Fill goes through the shared Installation and is not called directly, because Uninstall clears
// that same object.
void Install() { installed->Fill(&Fill); }

void Uninstall() { installed->Clear(); }

} // namespace game::store
