#pragma once

#include "runtime/core/ModuleBase.h"
#include "runtime/core/SerializeSetting.h"
#include "runtime/log/FrameworkLogger.h"

namespace Kelvra {

/// Held apart from the store library's full types of the same names.
namespace StandIn {
/// The stand-in's view of the purchasing settings asset (same simple name, so it reads the same
/// "Settings/PurchasingSetting"); kept apart from the store's full settings type.
class PurchasingSetting final : public ModuleSetting {};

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
    const PurchasingSetting* m_setting;
    Log::Logger m_logger;
};

} // namespace StandIn
} // namespace Kelvra
