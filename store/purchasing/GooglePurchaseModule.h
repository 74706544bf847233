#pragma once

#include "store/purchasing/PurchasingModule.h"

namespace Kelvra {

/// The game's purchasing module: the store billing bridge at run time (none without the billing plug-in), the simulated
/// store where the purchasing module's rule asks for it (only in builds made with the simulated-store option).
class GooglePurchaseModule final : public PurchasingModule {
protected:
    std::unique_ptr<IPurchasingService> GetRuntimeService() override;
    std::unique_ptr<IPurchasingService> GetDebugService() override;
};

} // namespace Kelvra
