/*
 * Connects the store to the layers that may not call it directly, by filling their callback seams
 * and registering its layout kinds. The callbacks look up PurchaseManager on each call instead of
 * keeping a reference, so they follow a store replaced by ResetForTests.
 */
#include "store/game/StoreInstall.h"

#include "store/game/PurchaseManager.h"
#include "store/game/ShopNormalItem.h"
#include "store/game/ShopPackItem.h"
#include "store/game/StoreServices.h"
#include "store/game/UIPayFailLogic.h"
#include "store/game/UIShopLogic.h"

#include "game/foundation/FoundationServices.h"
#include "game/foundation/QuenmarkLog.h"
#include "ui/UiServices.h"

#if BUBBLE_SIMULATED_STORE
#include "store/purchasing/DebugStorePanel.h"
#endif

namespace game {

void InstallStore() {
    StoreServices::Get(); // made now, so its seams are listed with the game's from the start
    auto& foundation = FoundationServices::Get();
    foundation.LoadGoodsConfigs = [] {
        auto setting = GoodsSetting::Load();
        if (!setting) {
            Quenmark::Log::E("asset_GoodsSetting is missing");
            // Without the asset an empty default setting is used, so the load step still runs.
            setting.emplace();
        }
        PurchaseManager::Instance().LoadGoodsConfigs(*setting);
    };
    foundation.IsShopActive = [] { return PurchaseManager::Instance().IsActive; };
    // The backup itself rewrites "haveFreeAD"; the store's copy follows it.
    foundation.RestoreAdRemoval = [](bool removed) { PurchaseManager::Instance().haveFreeAD = removed; };
    // The reward window lists what a bought product held.
    ui::UiServices::Get().GetGoodsById = [](const std::string& id) -> std::optional<ui::PurchasedGoods> {
        const Goods* goods = PurchaseManager::Instance().GetGoodsById(id);
        // An id outside the player's tier gives no contents instead of an empty set.
        if (goods == nullptr) {
            return std::nullopt;
        }
        // The values are positional: rocket comes before laser here, and swapping them would
        // compile unnoticed.
        return ui::PurchasedGoods{goods->freeAD, goods->coinCount, goods->bombCount, goods->nectarCount,
                                  goods->rocketCount, goods->laserCount};
    };
    UIPayFailLogic::RegisterLayoutKinds();
    UIShopLogic::RegisterLayoutKind();
    ShopNormalItem::RegisterLayoutKind();
    ShopPackItem::RegisterLayoutKind();
#if BUBBLE_SIMULATED_STORE
    Kelvra::DebugStorePanel::RegisterLayoutKind();
#endif
}

} // namespace game
