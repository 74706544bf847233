#include "store/purchasing/GooglePurchaseModule.h"

#include "store/purchasing/GoogleService.h"

#if BUBBLE_SIMULATED_STORE
#include "store/purchasing/DebugService.h"
#endif

namespace Kelvra {

std::unique_ptr<IPurchasingService> GooglePurchaseModule::GetRuntimeService() {
    try {
        return std::make_unique<Purchasing::Service::GoogleService>();
    } catch (const engine::JavaException& error) {
        // Without the billing plug-in the module would wait for ever; it fails its start instead.
        Logger().Log(std::string("GetRuntimeService : ") + error.what(), LogLevel::Warn);
        return nullptr;
    }
}

std::unique_ptr<IPurchasingService> GooglePurchaseModule::GetDebugService() {
#if BUBBLE_SIMULATED_STORE
    return std::make_unique<Purchasing::Service::DebugService>();
#else
    return nullptr;
#endif
}

} // namespace Kelvra
