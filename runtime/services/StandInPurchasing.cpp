/*
 * Starts a purchasing module that only reports itself as initialized.
 */
#include "runtime/services/StandInPurchasing.h"

#include "runtime/core/K.h"

namespace Kelvra::StandIn {

// Settings may be missing; the log level is then None.
StandInPurchaseModule::StandInPurchaseModule()
    : m_setting(K::ResolveSetting<PurchasingSetting>()),
      m_logger(m_setting != nullptr ? m_setting->LogLevel : LogLevel::None) {}

void StandInPurchaseModule::OnInit() { SetStatus(ModuleStatus::Initialized); }

} // namespace Kelvra::StandIn
