#pragma once

#include "engine/platform/AndroidBridge.h"
#include "store/purchasing/PurchasingLogger.h"
#include "store/purchasing/PurchasingModule.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelvra::Purchasing::Service {

namespace SkuType {
inline constexpr const char* InApp = "inapp";
inline constexpr const char* Subs = "subs";
} // namespace SkuType

/// The store billing plug-in's "Instance": one instance call per operation. Callbacks are proxies.
class IPurchaseController {
public:
    virtual ~IPurchaseController() = default;
    virtual void Init(const std::string& publicKey, std::shared_ptr<engine::AndroidJavaProxy> callback) = 0;
    virtual void QueryProductDetails(std::vector<std::string> inAppProductIds, std::vector<std::string> subsProductIds,
                                     std::shared_ptr<engine::AndroidJavaProxy> callback) = 0;
    virtual void PurchaseProduct(const std::string& productId, std::shared_ptr<engine::AndroidJavaProxy> callback) = 0;
    virtual void ConsumePurchase(const std::string& productId, const std::string& purchaseToken,
                                 std::shared_ptr<engine::AndroidJavaProxy> callback) = 0;
    virtual void AcknowledgePurchase(const std::string& productId, const std::string& purchaseToken,
                                     std::shared_ptr<engine::AndroidJavaProxy> callback) = 0;
    virtual void QueryPurchases(const std::string& skuType, std::shared_ptr<engine::AndroidJavaProxy> callback) = 0;
    virtual bool IsSubscriptionValid(const std::string& productId) = 0;
    virtual bool IsConnected() = 0;
    virtual void RestorePurchases(std::shared_ptr<engine::AndroidJavaProxy> callback) = 0;
};

class PurchaseController final : public IPurchaseController {
public:
    static constexpr const char* AndroidClass = "com.kelvra.purchasing.PurchaseController";
    /// Fetches the plug-in's "Instance" at once.
    PurchaseController();

    void Init(const std::string& publicKey, std::shared_ptr<engine::AndroidJavaProxy> callback) override;
    void QueryProductDetails(std::vector<std::string> inAppProductIds, std::vector<std::string> subsProductIds,
                             std::shared_ptr<engine::AndroidJavaProxy> callback) override;
    void PurchaseProduct(const std::string& productId, std::shared_ptr<engine::AndroidJavaProxy> callback) override;
    void ConsumePurchase(const std::string& productId, const std::string& purchaseToken,
                         std::shared_ptr<engine::AndroidJavaProxy> callback) override;
    void AcknowledgePurchase(const std::string& productId, const std::string& purchaseToken,
                             std::shared_ptr<engine::AndroidJavaProxy> callback) override;
    void QueryPurchases(const std::string& skuType, std::shared_ptr<engine::AndroidJavaProxy> callback) override;
    bool IsSubscriptionValid(const std::string& productId) override;
    bool IsConnected() override;
    void RestorePurchases(std::shared_ptr<engine::AndroidJavaProxy> callback) override;

private:
    engine::AndroidJavaObject AndroidPlugin;
};

/// One product's store details, read from the plug-in's object.
struct SkuDetails {
    explicit SkuDetails(const engine::AndroidJavaObject& details);
    std::string Sku;
    std::string Price;
    std::string Title;
    std::string Description;
    std::string PriceCurrencyCode;
    engine::Decimal PriceAmount;
    std::string ToString() const;
};

/// One owned purchase; the token is read once, the order id on every ask.
class GooglePurchase {
public:
    explicit GooglePurchase(engine::AndroidJavaObject purchase);
    const std::string& Token() const noexcept { return m_token; }
    std::string GetOrderId() const;

private:
    engine::AndroidJavaObject m_purchase;
    std::string m_token;
};

/// Error codes the plug-in reports, kept when they are ours and Unknown otherwise.
ErrorCode ToErrorCode(std::int32_t code);

/// The billing service on phones: every request goes to the store billing plug-in through a fresh callback
/// proxy; the plug-in answers on its own threads and the proxy completes on the main thread.
/// Purchase tokens are never written to the log.
class GoogleService final : public IPurchasingService, public IStatus<ServiceStatus> {
public:
    static constexpr const char* Name = "google_play";

    explicit GoogleService(std::unique_ptr<IPurchaseController> controller = std::make_unique<PurchaseController>());

    const Kelvra::ServiceSetting* ServiceSetting() const;
    Kelvra::Log::ILogger& Logger() { return m_logger; }
    /// The settings gate, then the start-up queries; the status follows "isConnected" once they are done.
    void Init(IPurchasingModule* module) override;
    ServiceStatus CurrentStatus() const override;

    engine::Task<Connection> Connect() override;
    std::string ServiceName() const override { return Name; }
    engine::Task<AcknowledgeResult> OnConfirmPurchase(std::shared_ptr<IProduct> product) override;
    engine::Task<Model::Transaction>
    OnInitiatePurchaseAsync(std::shared_ptr<IProductDefinition> productDefinition) override;
    engine::Task<QueryResult> QueryProductsAsync() override;
    engine::Task<QueryResult> QueryProductsAsync(ProductDefinitionSet productDefinitions) override;
    engine::Task<QueryResult> QueryPurchasesAsync(ProductType productType) override;
    engine::Task<QueryResult> QueryPurchasesAsync(std::string skuType);
    bool IsSubscribed(const IProductDefinition& productDefinition) override;
    engine::Task<std::optional<std::vector<RestoreTransaction>>> OnRestorePurchaseAsync() override;

    engine::Task<QueryResult> QueryProductDetailsAsync(std::optional<ProductDefinitionSet> productDefinitions);
    /// Gives the catalogue product of these details a new metadata record; main thread.
    void OnLoadData(const SkuDetails& details);

private:
    engine::Task<void> InitAsync();
    void SetStatus(ServiceStatus status);
    /// GoogleSetting's limit for the connection and the queries.
    double RequestTimeoutSeconds() const;
    /// The warning a request that timed out logs.
    std::function<void()> TimedOut(std::string request);

    std::shared_ptr<AnalysisUtil> m_analysisUtil;
    GoogleLogger m_logger;
    std::unique_ptr<IPurchaseController> m_controller;
    std::shared_ptr<engine::AndroidJavaProxy> _connectionCallback;
    IPurchasingModule* Module = nullptr;
    mutable std::mutex m_statusLock;
    ServiceStatus m_status = ServiceStatus::Uninitialized;
};

} // namespace Kelvra::Purchasing::Service
