/*
 * Adds PurchasingSetting and GooglePurchaseModule, the latter under IPurchasing, to the table
 * passed in.
 */
#include "store/purchasing/PurchasingFramework.h"

#include "store/purchasing/GooglePurchaseModule.h"

namespace Kelvra {

KTypeTable& PurchasingFramework::AddTo(KTypeTable& table) {
    return table.AddSetting<PurchasingSetting>().AddModule<GooglePurchaseModule, IPurchasing>();
}

} // namespace Kelvra
