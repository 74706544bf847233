#pragma once

#include "runtime/FrameworkLogger.h"
#include "runtime/ModuleBase.h"
#include "runtime/SerializeSetting.h"

namespace Kelvra {

namespace StandIn {
/// The stand-in's view of the purchasing settings asset (same simple name, so it reads the same
/// "Settings/PurchasingSetting"); kept apart from the store's full settings type.
class PurchasingSetting final : public ModuleSetting {};
} // namespace StandIn

/// The framework's purchasing; its operations come with the store.
class IPurchasing : public IAPI {};

/// Base of the purchasing modules: each publishes IPurchasing.
class PurchasingModule : public ModuleBase, public IPurchasing {};

/// Stands in for the store's purchasing module until the real one is built: it starts and sells nothing.
class StandInPurchaseModule final : public PurchasingModule {
public:
    StandInPurchaseModule();

    const Kelvra::ModuleSetting* ModuleSetting() const override { return m_setting; }
    Log::ILogger& Logger() override { return m_logger; }

protected:
    void OnInit() override;

private:
    const StandIn::PurchasingSetting* m_setting;
    Log::Logger m_logger;
};

} // namespace Kelvra
