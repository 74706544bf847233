/*
 * Declares the contracts between callers, the purchasing module and a billing service, and the
 * module's own class skeleton. Callers use IPurchasing; the module is also the IPurchasingModule
 * from which a service reads products and settings. A purchase or restore yields a processor
 * rather than a final outcome: the caller inspects it, decides how the goods were handled, and the
 * processor reports that to the module through a receiver interface. Purchases and restores share
 * the IsInitiating flag. A concrete module must derive from PurchasingModule and supply the
 * service.
 */
#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"
#include "runtime/core/ModuleBase.h"
#include "runtime/core/ServiceBase.h"
#include "store/purchasing/AnalysisUtil.h"
#include "store/purchasing/Product.h"
#include "store/purchasing/PurchasingSetting.h"
#include "store/purchasing/PurchasingTypes.h"
#include "store/purchasing/RevenueExchange.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvra {

// Zero is NoInitialized, so a value-initialised result reads as a refusal rather than as Paid.
enum class InitiatePurchaseResult : std::int32_t {
    NoInitialized = 0,
    Paid = 1,
    Cancelled = 2,
    ProductNotFound = 3,
    ProductUnavailable = 4,
    ExistingPurchaseInitiating = 5,
    SignatureInvalid = 6,
    UnAuthorizedForPayments = 7,
    Disconnect = 8,
    Unknown = 9,
};
// Zero is Complete, so a value-initialised variable already reads as a settled purchase; set it
// explicitly on every path.
enum class PurchaseProcessingResult : std::int32_t { Complete = 0, Pending = 1, Failed = 2 };
// The numbers do not line up with InitiatePurchaseResult: UnAuthorizedForPayments is 1 here and 7
// there. Map between the two by name, not by a cast.
enum class RestorePurchasesResult : std::int32_t {
    NoInitialized = 0,
    UnAuthorizedForPayments = 1,
    Failed = 2,
    Success = 3,
    EmptyResult = 4,
    ExistingPurchaseRestoring = 5,
    DisConnect = 6,
};
// Has the same numbers as PurchaseProcessingResult, but as a separate scoped enum it does not
// convert to it, so a restore outcome cannot slip into a purchase callback.
enum class RestoreProcessResult : std::int32_t { Complete = 0, Pending = 1, Failed = 2 };

namespace Purchasing {
// The module's answer to its callers, kept apart from QueryResult, which a service gives to the
// module.
enum class FetchResult : std::int32_t { Success = 0, Failure = 1 };
enum class QueryResult : std::int32_t { Success = 0, Failure = 1 };

// The constructor chosen decides the outcome: Connection() is connected with ErrorCode None,
// Connection(code) is not connected. Test IsConnected rather than the code, because passing None
// to the second form still means failure. ErrorMessage starts empty in both.
struct Connection {
    Connection() : IsConnected(true) {}
    explicit Connection(Service::ErrorCode code) : IsConnected(false), ErrorCode(code) {}
    bool IsConnected;
    Service::ErrorCode ErrorCode = Service::ErrorCode::None;
    std::string ErrorMessage;
};

// Follows the same rule as Connection: no argument means acknowledged, a code means not
// acknowledged.
struct AcknowledgeResult {
    AcknowledgeResult() : IsAcknowledged(true) {}
    explicit AcknowledgeResult(Service::ErrorCode code) : IsAcknowledged(false), ErrorCode(code) {}
    bool IsAcknowledged;
    Service::ErrorCode ErrorCode = Service::ErrorCode::None;
    std::string ErrorMessage;
};

namespace Model {
// InitiateResult starts as Unknown, so a service that returns without setting it does not report a
// payment.
struct Transaction {
    InitiatePurchaseResult InitiateResult = InitiatePurchaseResult::Unknown;
    std::string Id;
    std::string OrderId;
};
} // namespace Model

// Starts as Failed for the same reason. It carries a ProductId, unlike Transaction, because one
// restore can return purchases of several products and each has to be matched to its own.
struct RestoreTransaction {
    RestorePurchasesResult RestoreResult = RestorePurchasesResult::Failed;
    std::string ProductId;
    std::string Id;
    std::string OrderId;
};
} // namespace Purchasing

/// A confirmed purchase's revenue. Throws std::invalid_argument naming "isoCurrencyCode" without one.
struct RevenuePaidEventArgs {
    RevenuePaidEventArgs(std::optional<std::string> isoCurrencyCode, engine::Decimal revenue);
    std::string IsoCurrencyCode;
    engine::Decimal Revenue;
};

/// What a billing service sees of the module.
class IPurchasingModule {
public:
    virtual ~IPurchasingModule() = default;
    // Hands out a reference to the live map, not a copy. Code that may run on another thread must
    // not walk it while the module could be changing it.
    virtual const std::map<std::string, std::shared_ptr<Product>>& ProductDict() const = 0;
    virtual const Kelvra::PurchasingSetting* PurchasingSetting() const = 0;
};

/// The billing service. Its tasks may complete on any thread.
class IPurchasingService : public IService<IPurchasingModule> {
public:
    virtual engine::Task<Purchasing::Connection> Connect() = 0;
    virtual std::string ServiceName() const = 0;
    virtual engine::Task<Purchasing::AcknowledgeResult> OnConfirmPurchase(std::shared_ptr<IProduct> product) = 0;
    // The definition comes as a shared pointer by value, so it stays alive while the task is
    // suspended, even if the caller drops its own.
    virtual engine::Task<Purchasing::Model::Transaction>
    OnInitiatePurchaseAsync(std::shared_ptr<IProductDefinition> product) = 0;
    virtual engine::Task<Purchasing::QueryResult> QueryProductsAsync() = 0;
    virtual engine::Task<Purchasing::QueryResult> QueryProductsAsync(ProductDefinitionSet productDefinitions) = 0;
    virtual engine::Task<Purchasing::QueryResult> QueryPurchasesAsync(ProductType productType) = 0;
    // Synchronous, unlike the queries above, so an implementation has to answer without awaiting
    // the store.
    virtual bool IsSubscribed(const IProductDefinition& product) = 0;
    // The optional lets a service tell "no list" from "a list with no purchases in it"; callers
    // must test it before reading the vector.
    virtual engine::Task<std::optional<std::vector<Purchasing::RestoreTransaction>>> OnRestorePurchaseAsync() = 0;
};

// The return path of a purchase: scene is the text the processor was built with, so the receiver
// need not remember which request it belongs to.
class IPurchaseReceiver {
public:
    virtual ~IPurchaseReceiver() = default;
    virtual void ReceiveProcessingResult(PurchaseProcessingResult result, std::shared_ptr<IProduct> product,
                                         const std::string& scene) = 0;
};

// One restore may cover several products, so the end of the whole run has its own call,
// FinishProcess, apart from the result of a single product.
class IRestoreReceiver {
public:
    virtual ~IRestoreReceiver() = default;
    virtual void ReceiveProcessingResult(RestoreProcessResult result, std::shared_ptr<IProduct> product) = 0;
    virtual void FinishProcess() = 0;
};

class IPurchaseProcessor {
public:
    virtual ~IPurchaseProcessor() = default;
    // The return type needs its Kelvra:: prefix because the method of the same name hides the enum
    // inside the class.
    virtual Kelvra::InitiatePurchaseResult InitiatePurchaseResult() const = 0;
    virtual std::shared_ptr<IProduct> Product() const = 0;
    /// Settles the purchase; only the first call counts.
    virtual void ProcessPurchase(PurchaseProcessingResult result) = 0;
};

class IRestoreProcessor {
public:
    using Func = std::function<RestoreProcessResult(std::shared_ptr<IProduct>, RestorePurchasesResult)>;
    virtual ~IRestoreProcessor() = default;
    // The callback receives a product with its restore result and returns how it was handled. It
    // should test the product for null, since a processor built from a bare result holds no
    // product.
    virtual void ProcessEachPurchase(const Func& func) = 0;
};

// Holds one purchase attempt and its context. The receiver is a plain pointer that this class does
// not own, and callers share the processor, so the receiver must outlive the last holder that may
// still settle it.
class PurchaseProcessor final : public IPurchaseProcessor {
public:
    // For outcomes without a product, such as ProductNotFound: Product() then returns null, so
    // callers must check it before use.
    PurchaseProcessor(Kelvra::InitiatePurchaseResult result, IPurchaseReceiver* receiver, std::string scene)
        : PurchaseProcessor(result, nullptr, receiver, std::move(scene)) {}
    PurchaseProcessor(Kelvra::InitiatePurchaseResult result, std::shared_ptr<IProduct> product,
                      IPurchaseReceiver* receiver, std::string scene)
        : m_result(result), m_product(std::move(product)), m_receiver(receiver), m_scene(std::move(scene)) {}

    Kelvra::InitiatePurchaseResult InitiatePurchaseResult() const override { return m_result; }
    std::shared_ptr<IProduct> Product() const override { return m_product; }
    void ProcessPurchase(PurchaseProcessingResult result) override;

private:
    Kelvra::InitiatePurchaseResult m_result;
    std::shared_ptr<IProduct> m_product;
    IPurchaseReceiver* m_receiver;
    std::string m_scene;
    // Belongs to this processor, not to the product: a second processor for the same product
    // starts unsettled.
    bool _isProcessed = false;
};

class RestoreProcessor final : public IRestoreProcessor {
public:
    using Pair = std::pair<std::shared_ptr<IProduct>, RestorePurchasesResult>;
    // Wraps a bare result as a single entry: RestoreProcessor(Failed) holds one pair, (null,
    // Failed). The receiver stays null here, so code that reports back must test it first.
    explicit RestoreProcessor(RestorePurchasesResult result) : _results{{nullptr, result}} {}
    RestoreProcessor(IRestoreReceiver* receiver, std::vector<Pair> results)
        : _results(std::move(results)), m_receiver(receiver) {}
    void ProcessEachPurchase(const Func& func) override;

private:
    // Kept in the order given, and may list the same product more than once, as nothing here
    // removes duplicates.
    std::vector<Pair> _results;
    IRestoreReceiver* m_receiver = nullptr;
    bool _isProcessed = false;
};

/// The purchase and subscription counts in stored preferences.
namespace PurchasingData {
int GetPurchasedCount(const std::string& productId);
void AddPurchasedCount(const std::string& productId);
bool IsSubscribed(const std::string& productId);
void SetSubscribed(const std::string& productId, bool value);
// Takes no product id, unlike the counts and subscriptions, so one value applies to all products.
void SetPayMethod(bool method);
bool GetPayMethod();
} // namespace PurchasingData

/// The framework's purchasing, resolved as K::Resolve<IPurchasing>().
class IPurchasing : public IAPI, public IStatus<ModuleStatus>, public IAwaitInit {
public:
    using RevenueHandler = std::function<void(const void* sender, const RevenuePaidEventArgs&)>;

    // Returns a new vector, so later changes to the module's map do not alter it, but the products
    // inside are shared objects.
    virtual std::vector<std::shared_ptr<IProduct>> Products() const = 0;
    virtual std::vector<std::shared_ptr<IProduct>> AvailableProducts() const = 0;
    virtual IProductDefinitionBuilder& ProductDefinitionBuilder() = 0;
    // Both strings are taken by value so that the coroutine keeps its own copies; references could
    // dangle once the caller returns and the task is still suspended.
    virtual engine::Task<std::shared_ptr<IPurchaseProcessor>> InitiatePurchaseAsync(std::string productId,
                                                                                    std::string scene) = 0;
    // Returns nothing although the service's confirmation is a task, so the caller cannot await
    // the outcome or learn it from this call.
    virtual void ConfirmPendingPurchase(std::shared_ptr<IProduct> product) = 0;
    virtual engine::Task<Purchasing::FetchResult>
    FetchAdditionalProductsAsync(std::optional<ProductDefinitionSet> productDefinitions) = 0;
    virtual engine::Task<Purchasing::FetchResult> FetchProductsAsync() = 0;
    virtual engine::Task<Purchasing::FetchResult> FetchSubscriptionAsync() = 0;
    virtual int GetPurchasedCount(const std::string& productId) const = 0;
    virtual bool IsPurchased(const std::string& productId) const = 0;
    virtual bool IsSubscribed(const std::string& productId) = 0;
    virtual std::shared_ptr<IProduct> GetProduct(const std::string& productId) const = 0;
    virtual std::vector<std::shared_ptr<IProduct>> GetProducts(const std::vector<std::string>& productIds) const = 0;
    /// Safe from any thread.
    virtual int AddRevenuePaid(RevenueHandler handler) = 0;
    // Takes the id that AddRevenuePaid returned, because std::function objects cannot be compared
    // to find a handler again.
    virtual void RemoveRevenuePaid(int id) = 0;
    virtual engine::Task<std::shared_ptr<IRestoreProcessor>> RestorePurchases() = 0;
};

/// The purchasing module over an abstract billing service: one purchase or restore at a time, counts at
/// Complete, confirmation at the store, revenue in US dollars.
class PurchasingModule : public ModuleBase,
                         public IPurchasing,
                         public IPurchasingModule,
                         public IPurchaseReceiver,
                         public IRestoreReceiver {
public:
    PurchasingModule();

    const Kelvra::ModuleSetting* ModuleSetting() const override { return m_setting; }
    Log::ILogger& Logger() override;
    // The qualified call reaches the ModuleBase implementation; without the prefix this override
    // would call itself without end. InitTask below follows the same pattern.
    ModuleStatus CurrentStatus() const override { return ModuleBase::CurrentStatus(); }
    std::shared_ptr<InitOperation> InitTask() const override { return ModuleBase::InitTask(); }

    const std::map<std::string, std::shared_ptr<Product>>& ProductDict() const override { return _productDict; }
    const Kelvra::PurchasingSetting* PurchasingSetting() const override { return m_setting; }

    std::vector<std::shared_ptr<IProduct>> Products() const override;
    std::vector<std::shared_ptr<IProduct>> AvailableProducts() const override;
    IProductDefinitionBuilder& ProductDefinitionBuilder() override;
    engine::Task<std::shared_ptr<IPurchaseProcessor>> InitiatePurchaseAsync(std::string productId,
                                                                            std::string scene) override;
    void ConfirmPendingPurchase(std::shared_ptr<IProduct> product) override;
    engine::Task<Purchasing::FetchResult>
    FetchAdditionalProductsAsync(std::optional<ProductDefinitionSet> productDefinitions) override;
    engine::Task<Purchasing::FetchResult> FetchProductsAsync() override;
    engine::Task<Purchasing::FetchResult> FetchSubscriptionAsync() override;
    int GetPurchasedCount(const std::string& productId) const override;
    bool IsPurchased(const std::string& productId) const override;
    bool IsSubscribed(const std::string& productId) override;
    std::shared_ptr<IProduct> GetProduct(const std::string& productId) const override;
    std::vector<std::shared_ptr<IProduct>> GetProducts(const std::vector<std::string>& productIds) const override;
    int AddRevenuePaid(RevenueHandler handler) override;
    void RemoveRevenuePaid(int id) override;
    engine::Task<std::shared_ptr<IRestoreProcessor>> RestorePurchases() override;

    void ReceiveProcessingResult(PurchaseProcessingResult result, std::shared_ptr<IProduct> product,
                                 const std::string& scene) override;
    void ReceiveProcessingResult(RestoreProcessResult result, std::shared_ptr<IProduct> product) override;
    // Releases the busy flag when a whole restore ends, whereas the callback above it concerns one
    // product and may come several times.
    void FinishProcess() override { IsInitiating = false; }

    /// The purchase analytics of the latest initialisation; read by the billing services.
    static inline engine::ProcessState<std::shared_ptr<Purchasing::AnalysisUtil>> AnalysisUtil{
        "Kelvra::PurchasingModule::AnalysisUtil"};

    // Shared by purchases and restores. It is a plain bool without a lock, so keep reads and
    // writes on one thread even though service tasks may complete on others.
    bool IsInitiating = false;

protected:
    void OnInit() override;
    /// The runtime billing service; supplied by the concrete module.
    virtual std::unique_ptr<IPurchasingService> GetRuntimeService() = 0;
    /// The simulated store, where the settings ask for it; none until it is built.
    virtual std::unique_ptr<IPurchasingService> GetDebugService() { return nullptr; }

private:
    // The two sources are virtual, one of them pure, so this must not run from the constructor,
    // when the derived part does not exist yet. GetDebugService gives null unless overridden.
    std::unique_ptr<IPurchasingService> ResolveService();
    engine::Task<void> InitAsync();
    engine::Task<void> ConfirmPurchase(std::shared_ptr<IProduct> product, std::string scene);
    engine::Task<void> CheckPaidRevenue();
    // The same object has to be reused: RevenueExchange fetches its rates once per instance, so a
    // new one would start without rates and fetch again.
    Purchasing::RevenueExchange& Exchange();
    void RaiseRevenuePaid(const RevenuePaidEventArgs& args);
    std::shared_ptr<Product> Find(const std::string& id) const;

    // Has no default value here, so any constructor must set it before the two setting accessors
    // are used. The pointer is not owned.
    const Kelvra::PurchasingSetting* m_setting;
    std::map<std::string, std::shared_ptr<Product>> _productDict;
    std::unique_ptr<Kelvra::ProductDefinitionBuilder> _lazyProductDefinitionBuilder;
    // Declared after _productDict and therefore destroyed before it, so the map still exists while
    // the service shuts down.
    std::unique_ptr<IPurchasingService> PurchasingService;
    std::unique_ptr<Purchasing::RevenueExchange> _lazyRevenueExchange;
    // Guards the handler list, which may be changed from any thread. std::mutex is not recursive,
    // so do not call a handler while holding it: one that adds or removes a handler would lock it
    // again.
    std::mutex m_handlersLock;
    std::vector<std::pair<int, RevenueHandler>> m_handlers;
    // Ids come from a counter rather than from vector positions, so removing one handler leaves
    // the ids of the others valid.
    int m_nextHandler = 1;
};

} // namespace Kelvra
