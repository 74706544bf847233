#pragma once

#include "runtime/core/ServiceBase.h"
#include "store/purchasing/PurchasingLogger.h"
#include "store/purchasing/PurchasingModule.h"

#include <string>

namespace Kelvra {

namespace Purchasing::Log {
/// The simulated store's logger: tag "DEBUG", every level.
class DebugLogger final : public LoggerBase {
public:
    DebugLogger() : LoggerBase("DEBUG", Kelvra::LogLevel::All) {}
};
} // namespace Purchasing::Log

namespace Purchasing::Service {

/// The simulated store: answers every billing call on this device. Connectivity is the device's
/// reachability, product data comes from the purchasing settings (or a fixed sample), and a purchase
/// is decided on the on-screen DebugStorePanel by the stored test card. It grants without payment, so it
/// is compiled only into builds made with the simulated-store option. Every awaitable completes on the
/// main thread and, except restore and purchase, never within the call.
/// Its settings record is always enabled, so its start-up always runs (the framework's service gate
/// in short: the billing interface already carries Init).
class DebugService final : public IPurchasingService, public IStatus<ServiceStatus> {
public:
    static constexpr const char* Name = "debug";

    const Kelvra::ServiceSetting* ServiceSetting() const { return &m_setting; }
    Kelvra::Log::ILogger& Logger() { return m_logger; }
    /// Remembers the module, fills the products and then reports Initialized when reachable.
    void Init(IPurchasingModule* module) override;
    ServiceStatus CurrentStatus() const override { return m_status; }

    bool IsConnected() const;
    bool IsPurchaseUpdated() const noexcept { return m_isPurchaseUpdated; }

    engine::Task<Connection> Connect() override;
    std::string ServiceName() const override { return Name; }
    engine::Task<AcknowledgeResult> OnConfirmPurchase(std::shared_ptr<IProduct> product) override;
    engine::Task<Model::Transaction>
    OnInitiatePurchaseAsync(std::shared_ptr<IProductDefinition> productDefinition) override;
    engine::Task<QueryResult> QueryProductsAsync() override;
    engine::Task<QueryResult> QueryProductsAsync(ProductDefinitionSet productDefinitions) override;
    engine::Task<QueryResult> QueryPurchasesAsync(ProductType productType) override;
    bool IsSubscribed(const IProductDefinition& productDefinition) override;
    engine::Task<std::optional<std::vector<RestoreTransaction>>> OnRestorePurchaseAsync() override;

private:
    engine::Task<void> InitAsync();
    void FillProducts(const std::vector<std::string>& ids);

    Kelvra::ServiceSetting m_setting; ///< enabled at every level: the gate always runs Init
    Log::DebugLogger m_logger;
    IPurchasingModule* m_module = nullptr;
    ServiceStatus m_status = ServiceStatus::Uninitialized;
    bool m_isPurchaseUpdated = false;
};

} // namespace Purchasing::Service
} // namespace Kelvra
