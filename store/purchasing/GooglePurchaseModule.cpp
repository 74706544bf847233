#include "store/purchasing/GooglePurchaseModule.h"

#if BUBBLE_SIMULATED_STORE
#include "store/purchasing/DebugService.h"
#endif

namespace Kelvra {

std::unique_ptr<IPurchasingService> GooglePurchaseModule::GetRuntimeService() {
    // The billing bridge to the phone's store is not part of this build: the module fails its start.
    Logger().Log("GetRuntimeService : no store billing on this device", LogLevel::Warn);
    return nullptr;
}

std::unique_ptr<IPurchasingService> GooglePurchaseModule::GetDebugService() {
#if BUBBLE_SIMULATED_STORE
    return std::make_unique<Purchasing::Service::DebugService>();
#else
    return nullptr;
#endif
}

} // namespace Kelvra
