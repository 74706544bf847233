/*
 * Turns purchasing requests into calls on the billing plug-in and its answers into awaitable
 * results. A request that is answered later gets its own callback proxy; the plug-in calls Invoke
 * with a method name, Invoke reads the arguments at once, and Complete carries the outcome to the
 * main thread, where the awaiting task picks it up. Connection and query waits end at the
 * configured timeout, while purchase, confirmation and restore wait as long as the plug-in takes.
 * Loaded product details travel through OnLoadData into the module's product dictionary, which the
 * purchase path checks first. Init must therefore have stored the module before products can be
 * queried by default or bought.
 */
#include "store/purchasing/GoogleService.h"

#include "runtime/async/CallbackOperation.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/async/TaskExtension.h"
#include "runtime/core/K.h"

#include <fmt/format.h>

#include <chrono>
#include <mutex>
#include <utility>

namespace Kelvra::Purchasing::Service {

namespace {

// Shared because two sides hold it: the proxy that completes it and the coroutine that waits on
// it. Either may let go first.
template <typename T>
using Result = std::shared_ptr<runtime::CallbackOperation<T>>;

// Takes the result by value so that the coroutine frame owns a reference while suspended; a
// reference parameter could dangle once the caller's proxy is released.
template <typename T>
engine::Task<T> Await(Result<T> op) {
    co_return co_await *op;
}

// Lets functions that are not coroutines themselves return an early outcome as a task, for example
// Connect when the key is blank.
template <typename T>
engine::Task<T> Ready(T value) {
    co_return value;
}

/// The plug-in's answer, or `timedOut` once `seconds` of real time passed without one; the one-shot
/// result then keeps `timedOut` and a late answer changes nothing.
template <typename T>
engine::Task<T> AwaitWithin(Result<T> op, double seconds, T timedOut, std::function<void()> onTimedOut) {
    // An answer that is already in skips the race, so no timer is started for it.
    if (!op->IsCompleted()) {
        engine::Task<T> answer = Await(op);
        engine::Task<void> race =
            runtime::TaskExtension::Timeout(std::move(answer), std::chrono::duration<double>(seconds));
        co_await race;
        // The race yields no value, so op itself tells which side won: still incomplete means that
        // the time ran out first.
        if (!op->IsCompleted()) {
            onTimedOut();
            // Without this completion the co_await below would go on waiting for the plug-in. If
            // the answer came in time, this branch is skipped and the same co_await returns the
            // real value.
            op->NotifyCompleted(std::move(timedOut));
        }
    }
    co_return co_await *op;
}

// An empty string counts as blank too, since the search then finds nothing: "" and " \t" are
// blank, " a" is not.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// A missing argument or one of another type reads as 0, so a failure reported without a usable
// code is still completed instead of leaving the caller waiting.
int IntArg(const engine::JavaArgs& args, std::size_t i) {
    return i < args.size() && args[i].GetType() == engine::JavaValue::Type::Int ? args[i].AsInt() : 0;
}

/// Base of the callback proxies: a one-shot result made on the main thread, completed there.
template <typename T>
class Callback : public engine::AndroidJavaProxy, public std::enable_shared_from_this<Callback<T>> {
public:
    explicit Callback(const char* interfaceName)
        : AndroidJavaProxy(interfaceName), m_result(std::make_shared<runtime::CallbackOperation<T>>()) {}
    const Result<T>& Task() const { return m_result; }

protected:
    /// Runs `work` on the main thread, then tries to complete; only the first completion counts.
    void Complete(std::function<T()> work, std::function<void()> after = {}) {
        // Keeps the proxy alive until the main thread has run the work. This needs the proxy to be
        // owned by a shared_ptr already, so create proxies with make_shared.
        auto self = this->shared_from_this();
        runtime::SyncContextUtil::ThreadMarshaling([self, work = std::move(work), after = std::move(after)] {
            // The work runs before the completion is tried, so its side effects happen even when
            // the result was settled earlier. Product details that arrive after a timeout are thus
            // still published, although the waiter has already been told Failure.
            self->m_result->NotifyCompleted(work());
            if (after) {
                after();
            }
        });
    }

private:
    Result<T> m_result;
};

// Events are dropped while there is no analysis object; the service's own pointer stays empty
// until Connect copies it from PurchasingModule.
void Trace(const std::shared_ptr<AnalysisUtil>& analysis, const char* name) {
    if (analysis != nullptr) {
        analysis->Log(name);
    }
}

// Completes with an empty Connection on success or one carrying the mapped error code on failure.
// The second event of a pair, ending in "_try_set", is logged after the completion attempt whether
// or not that attempt counted.
class ConnectionCallback final : public Callback<Connection> {
public:
    explicit ConnectionCallback(std::shared_ptr<AnalysisUtil> analysis)
        : Callback("com.kelvra.purchasing.IConnectionCallback"), m_analysis(std::move(analysis)) {}
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override {
        auto analysis = m_analysis;
        if (method == "onSucceed") {
            Complete(
                [analysis] {
                    Trace(analysis, "iap_connected");
                    return Connection();
                },
                [analysis] { Trace(analysis, "iap_connected_try_set"); });
        } else if (method == "onFailed") {
            // Read here rather than in the lambda, because args is a reference that need not
            // outlive this call, while the lambda runs later.
            const int code = IntArg(args, 0);
            Complete(
                [analysis, code] {
                    Trace(analysis, "iap_con_failed");
                    return Connection(ToErrorCode(code));
                },
                [analysis] { Trace(analysis, "iap_con_failed_try_set"); });
        } else if (method != "onDisconnected") {
            // A disconnect notice is accepted without completing anything; a name that matches
            // none of the three goes to the base class.
            return AndroidJavaProxy::Invoke(method, args);
        }
        return {};
    }

private:
    std::shared_ptr<AnalysisUtil> m_analysis;
};

// Collects products one by one as the plug-in loads them, then hands them over together when the
// closing success or failure call arrives. The list is filled on the plug-in's thread and emptied
// on the main thread, hence the mutex.
class QuerySkuDetailCallback final : public Callback<QueryResult> {
public:
    QuerySkuDetailCallback(GoogleService* service, std::shared_ptr<AnalysisUtil> analysis)
        : Callback("com.kelvra.purchasing.IQuerySkuDetailCallback"), m_service(service),
          m_analysis(std::move(analysis)) {}
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override {
        auto analysis = m_analysis;
        if (method == "onLoadData") {
            // Read on the plug-in's thread; the products see it on the main thread at the completion.
            SkuDetails details(args.empty() || args[0].IsNone() ? engine::AndroidJavaObject()
                                                                : engine::AndroidJavaObject(args[0].AsObject()));
            // Taken after the Java object has been read, so the main thread is not held up by
            // those calls.
            std::lock_guard lock(m_mutex);
            m_details.push_back(std::move(details));
            return {};
        }
        const bool succeeded = method == "onSucceed";
        if (!succeeded && method != "onFailed") {
            return AndroidJavaProxy::Invoke(method, args);
        }
        // shared_from_this yields the base type; the cast is needed to reach Publish from the
        // lambda.
        auto self = std::static_pointer_cast<QuerySkuDetailCallback>(shared_from_this());
        Complete(
            [self, analysis, succeeded] {
                Trace(analysis, succeeded ? "QuerySkSucceed" : "QuerySkFailed");
                // Must come before the return: whoever awaits the result expects the metadata to
                // be in place, as OnInitiatePurchaseAsync does when it checks again after the
                // query. It runs on failure as well, so products loaded before the failure keep
                // their details.
                self->Publish();
                return succeeded ? QueryResult::Success : QueryResult::Failure;
            },
            [analysis, succeeded] { Trace(analysis, succeeded ? "QuerySkSucceed_try_set" : "QuerySkFailed_try_set"); });
        return {};
    }

private:
    // Swaps the list out under the lock and works on the local copy, so OnLoadData runs unlocked
    // and a repeated closing call finds nothing left to publish.
    void Publish() {
        std::vector<SkuDetails> details;
        {
            std::lock_guard lock(m_mutex);
            details.swap(m_details);
        }
        for (const auto& item : details) {
            m_service->OnLoadData(item);
        }
    }

    GoogleService* m_service;
    std::shared_ptr<AnalysisUtil> m_analysis;
    std::mutex m_mutex;
    std::vector<SkuDetails> m_details;
};

// Loading a purchase does not complete the result; the wait lasts over any number of them until
// onSucceed or onFailed closes the query.
class QueryPurchaseCallback final : public Callback<QueryResult> {
public:
    explicit QueryPurchaseCallback(std::shared_ptr<AnalysisUtil> analysis)
        : Callback("com.kelvra.purchasing.IQueryPurchaseCallback"), m_analysis(std::move(analysis)) {}
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override {
        auto analysis = m_analysis;
        if (method == "onDataLoad") {
            // The service keeps nothing of an owned purchase; reading it checks the object is one.
            if (!args.empty() && !args[0].IsNone()) {
                GooglePurchase purchase{engine::AndroidJavaObject(args[0].AsObject())};
            }
        } else if (method == "onSucceed") {
            Complete(
                [analysis] {
                    Trace(analysis, "QueryPSuccess");
                    return QueryResult::Success;
                },
                [analysis] { Trace(analysis, "QueryPSuccess_try_set"); });
        } else if (method == "onFailed") {
            Complete(
                [analysis] {
                    Trace(analysis, "QueryPFailed");
                    return QueryResult::Failure;
                },
                [analysis] { Trace(analysis, "QueryP_try_set"); });
        } else {
            return AndroidJavaProxy::Invoke(method, args);
        }
        return {};
    }

private:
    std::shared_ptr<AnalysisUtil> m_analysis;
};

// Turns the three possible endings of a purchase into a Transaction. The transaction's two texts
// are filled in only for a paid one.
class PurchaseCallback final : public Callback<Model::Transaction> {
public:
    PurchaseCallback() : Callback("com.kelvra.purchasing.IPurchaseCallback") {}
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override {
        if (method == "onSucceed") {
            // A missing or non-string argument becomes an empty text, so a success call is still
            // reported as Paid. Capturing by reference is fine here because the lambda is used up
            // within this call.
            auto text = [&](std::size_t i) {
                return i < args.size() && args[i].GetType() == engine::JavaValue::Type::String ? args[i].AsString()
                                                                                               : std::string();
            };
            Model::Transaction paid{InitiatePurchaseResult::Paid, text(0), text(1)};
            Complete([paid] { return paid; });
        } else if (method == "onFailed") {
            const int code = IntArg(args, 0);
            // Of the failure codes, ConfigurationError alone becomes SignatureInvalid; others,
            // such as ItemUnavailable, are reported as Unknown, so the exact code is lost to the
            // caller.
            Complete([code] {
                return Model::Transaction{code == static_cast<int>(ErrorCode::ConfigurationError)
                                              ? InitiatePurchaseResult::SignatureInvalid
                                              : InitiatePurchaseResult::Unknown,
                                          {},
                                          {}};
            });
        } else if (method == "onCanceled") {
            Complete([] { return Model::Transaction{InitiatePurchaseResult::Cancelled, {}, {}}; });
        } else {
            return AndroidJavaProxy::Invoke(method, args);
        }
        return {};
    }
};

// Serves both ways of confirming, consuming and acknowledging, since OnConfirmPurchase passes it
// to whichever call it picks.
class AcknowledgeCallback final : public Callback<AcknowledgeResult> {
public:
    AcknowledgeCallback() : Callback("com.kelvra.purchasing.IAcknowledgeCallback") {}
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override {
        if (method == "onSucceed") {
            Complete([] { return AcknowledgeResult(); });
        } else if (method == "onFailed") {
            const int code = IntArg(args, 0);
            Complete([code] { return AcknowledgeResult(ToErrorCode(code)); });
        } else {
            return AndroidJavaProxy::Invoke(method, args);
        }
        return {};
    }
};

using RestoreList = std::optional<std::vector<RestoreTransaction>>;

// Gathers restored purchases until the plug-in closes the list. Method names are compared exactly,
// and this interface spells them with a capital "On", unlike the other callbacks here.
class RestorePurchaseCallback final : public Callback<RestoreList> {
public:
    RestorePurchaseCallback() : Callback("com.kelvra.purchasing.IRestoreCallback") {}
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override {
        if (method == "OnLoadData") {
            if (args.size() < 2 || args[1].IsNone()) {
                return {};
            }
            GooglePurchase purchase{engine::AndroidJavaObject(args[1].AsObject())};
            // Asking for the order id is a Java call, so it is made once, ahead of the lock and
            // the loop.
            const std::string orderId = purchase.GetOrderId();
            std::lock_guard lock(m_mutex);
            // A purchase covering several products gives one record per product with the same
            // token and order id: ids "a" and "b" add two records. A None id list adds nothing.
            for (const auto& productId : args[0].IsNone() ? std::vector<std::string>() : args[0].AsStringArray()) {
                m_items.push_back({RestorePurchasesResult::Success, productId, purchase.Token(), orderId});
            }
        } else if (method == "OnSuccess") {
            auto self = std::static_pointer_cast<RestorePurchaseCallback>(shared_from_this());
            Complete([self] {
                std::lock_guard lock(self->m_mutex);
                // Copies what was gathered. With no purchases this is a present but empty list,
                // which OnRestorePurchaseAsync turns into EmptyResult.
                return RestoreList(self->m_items);
            });
        } else if (method == "OnFailed") {
            // A failure answers with a single Failed record and leaves out purchases gathered
            // before it.
            Complete([] { return RestoreList({{RestorePurchasesResult::Failed, "", {}, {}}}); });
        } else {
            return AndroidJavaProxy::Invoke(method, args);
        }
        return {};
    }

private:
    std::mutex m_mutex;
    std::vector<RestoreTransaction> m_items;
};

// Returns null both when the purchasing setting is missing and when it has no Google part. The
// pointer refers into the resolved setting and is not owned by the caller.
const Kelvra::GoogleSetting* FindGoogleSetting() {
    const auto* setting = K::ResolveSetting<Kelvra::PurchasingSetting>();
    return setting != nullptr && setting->GoogleSetting ? &*setting->GoogleSetting : nullptr;
}

} // namespace

// The cast alone would accept any number, so known values are listed and the rest fall through to
// Unknown. A new ErrorCode value has to be added to this list or it will be reported as Unknown.
// Leaving out a default label lets compilers warn about a missing one.
ErrorCode ToErrorCode(std::int32_t code) {
    switch (static_cast<ErrorCode>(code)) {
    case ErrorCode::None:
    case ErrorCode::Unknown:
    case ErrorCode::ServiceTimeout:
    case ErrorCode::FeatureNotSupported:
    case ErrorCode::ServiceDisconnected:
    case ErrorCode::ServiceUnavailable:
    case ErrorCode::UserCancelled:
    case ErrorCode::ConfigurationError:
    case ErrorCode::NotVerified:
    case ErrorCode::BillingUnavailable:
    case ErrorCode::ItemUnavailable:
    case ErrorCode::ItemAlreadyOwned:
    case ErrorCode::ItemNotOwned:
    case ErrorCode::UnAuthorizedForPayments: return static_cast<ErrorCode>(code);
    }
    return ErrorCode::Unknown;
}

// --- PurchaseController --------------------------------------------------------------------------------

PurchaseController::PurchaseController()
    : AndroidPlugin(engine::AndroidJavaClass(AndroidClass).GetStatic<engine::AndroidJavaObject>("Instance")) {}

// The plug-in's methods are found by name at run time, so a misspelt name or a wrong argument
// order in these wrappers is not caught when compiling.
void PurchaseController::Init(const std::string& publicKey, std::shared_ptr<engine::AndroidJavaProxy> callback) {
    AndroidPlugin.Call("init", publicKey, std::move(callback));
}
void PurchaseController::QueryProductDetails(std::vector<std::string> inAppProductIds,
                                             std::vector<std::string> subsProductIds,
                                             std::shared_ptr<engine::AndroidJavaProxy> callback) {
    AndroidPlugin.Call("queryProductDetails", std::move(inAppProductIds), std::move(subsProductIds),
                       std::move(callback));
}
void PurchaseController::PurchaseProduct(const std::string& productId,
                                         std::shared_ptr<engine::AndroidJavaProxy> callback) {
    AndroidPlugin.Call("purchaseProduct", productId, std::move(callback));
}
void PurchaseController::ConsumePurchase(const std::string& productId, const std::string& purchaseToken,
                                         std::shared_ptr<engine::AndroidJavaProxy> callback) {
    AndroidPlugin.Call("consumePurchase", productId, purchaseToken, std::move(callback));
}
void PurchaseController::AcknowledgePurchase(const std::string& productId, const std::string& purchaseToken,
                                             std::shared_ptr<engine::AndroidJavaProxy> callback) {
    AndroidPlugin.Call("acknowledgePurchase", productId, purchaseToken, std::move(callback));
}
void PurchaseController::QueryPurchases(const std::string& skuType,
                                        std::shared_ptr<engine::AndroidJavaProxy> callback) {
    AndroidPlugin.Call("queryPurchases", skuType, std::move(callback));
}
// Unlike the requests with a callback, this and IsConnected return their answer directly, so the
// calling thread waits for the Java call.
bool PurchaseController::IsSubscriptionValid(const std::string& productId) {
    return AndroidPlugin.Call<bool>("isSubscriptionValid", productId);
}
bool PurchaseController::IsConnected() { return AndroidPlugin.Call<bool>("isConnected"); }
void PurchaseController::RestorePurchases(std::shared_ptr<engine::AndroidJavaProxy> callback) {
    AndroidPlugin.Call("restorePurchases", std::move(callback));
}

// --- Records -------------------------------------------------------------------------------------------

SkuDetails::SkuDetails(const engine::AndroidJavaObject& details) {
    Sku = details.Call<std::string>("getProductId");
    Title = details.Call<std::string>("getTitle");
    Description = details.Call<std::string>("getDescription");
    Price = details.Call<std::string>("getFormattedPrice");
    PriceCurrencyCode = details.Call<std::string>("getPriceCurrencyCode");
    // The amount comes in millionths of the currency unit: 4990000 becomes 4.99. Zero or a
    // negative amount leaves a default Decimal, while the formatted Price text is kept as the
    // store gave it.
    const std::int64_t micros = details.Call<std::int64_t>("getPriceAmountMicros");
    PriceAmount =
        micros >= 1 ? engine::Decimal::FromDouble(static_cast<double>(micros) / 1000000.0) : engine::Decimal();
}

std::string SkuDetails::ToString() const {
    return "{Sku: " + Sku + ", Title: " + Title + ", Price: " + Price + ", Description: " + Description + "}";
}

// The token is read from the member because the parameter has been moved from by then. This relies
// on m_purchase being declared before m_token, as members are initialised in declaration order.
GooglePurchase::GooglePurchase(engine::AndroidJavaObject purchase)
    : m_purchase(std::move(purchase)), m_token(m_purchase.Call<std::string>("getPurchaseToken")) {}

std::string GooglePurchase::GetOrderId() const { return m_purchase.Call<std::string>("getOrderId"); }

// --- GoogleService -------------------------------------------------------------------------------------

GoogleService::GoogleService(std::unique_ptr<IPurchaseController> controller) : m_controller(std::move(controller)) {}

const Kelvra::ServiceSetting* GoogleService::ServiceSetting() const { return FindGoogleSetting(); }

ServiceStatus GoogleService::CurrentStatus() const {
    std::lock_guard lock(m_statusLock);
    return m_status;
}

// Setting the same status again logs nothing. The inner scope releases the lock before logging, so
// the logger never runs under it.
void GoogleService::SetStatus(ServiceStatus status) {
    {
        std::lock_guard lock(m_statusLock);
        if (m_status == status) {
            return;
        }
        m_status = status;
    }
    m_logger.Log(fmt::format("SetStatus : {0}", Kelvra::ToString(status)), LogLevel::Debug);
}

// A missing or disabled setting leaves the module unset and the status unchanged. A service that
// is already Initialized ignores the call, but one whose start failed can be started again.
void GoogleService::Init(IPurchasingModule* module) {
    const Kelvra::ServiceSetting* setting = ServiceSetting();
    if (setting == nullptr || !setting->Enable) {
        m_logger.Log(fmt::format("{0} Disabled", "Kelvra.Purchasing.Service.GoogleService"), LogLevel::Debug);
        return;
    }
    if (CurrentStatus() == ServiceStatus::Initialized) {
        return;
    }
    // Has to precede InitAsync, whose product query takes its ids from this module; without it the
    // query would fail for lack of ids.
    Module = module;
    m_logger.Log("Init", LogLevel::Debug);
    // Not awaited, so Init can return before the start is settled; watch CurrentStatus for the
    // outcome.
    engine::Forget(InitAsync());
}

engine::Task<void> GoogleService::InitAsync() {
    // These three functions call the plug-in before returning their tasks, so all requests are
    // under way before the first wait begins.
    auto details = QueryProductDetailsAsync(std::nullopt);
    auto inApp = QueryPurchasesAsync(std::string(SkuType::InApp));
    auto subs = QueryPurchasesAsync(std::string(SkuType::Subs));
    co_await details;
    co_await inApp;
    co_await subs;
    // The query results are not looked at: if the product query timed out but the plug-in is
    // connected, the status still becomes Initialized.
    SetStatus(m_controller->IsConnected() ? ServiceStatus::Initialized : ServiceStatus::InitializeFailed);
}

engine::Task<Connection> GoogleService::Connect() {
    m_analysisUtil = PurchasingModule::AnalysisUtil;
    const Kelvra::GoogleSetting* setting = FindGoogleSetting();
    // Without a key the plug-in is not called at all, and the caller gets Unknown straight away.
    if (setting == nullptr || IsBlank(setting->PublicKey)) {
        return Ready(Connection(ErrorCode::Unknown));
    }
    auto callback = std::make_shared<ConnectionCallback>(m_analysisUtil);
    // Held beyond the wait, so the proxy still exists if the plug-in later reports a disconnect;
    // the next Connect replaces it.
    _connectionCallback = callback;
    m_controller->Init(setting->PublicKey, callback);
    return AwaitWithin(callback->Task(), RequestTimeoutSeconds(), Connection(ErrorCode::ServiceTimeout),
                       TimedOut("Connect"));
}

double GoogleService::RequestTimeoutSeconds() const {
    const Kelvra::GoogleSetting* setting = FindGoogleSetting();
    return setting != nullptr ? setting->RequestTimeoutSeconds : Kelvra::GoogleSetting::DefaultRequestTimeoutSeconds;
}

// The limit is captured when the request is made, so the warning names the value from that time
// even if the setting changes during the wait.
std::function<void()> GoogleService::TimedOut(std::string request) {
    // A copy of the logger: the wait may end after the service is gone.
    return [logger = m_logger, request = std::move(request), seconds = RequestTimeoutSeconds()]() mutable {
        logger.Log(fmt::format("{} timed out after {}s", request, seconds), LogLevel::Warn);
    };
}

engine::Task<AcknowledgeResult> GoogleService::OnConfirmPurchase(std::shared_ptr<IProduct> product) {
    // The transaction id serves as the purchase token below, so a product without one cannot be
    // confirmed and gets Unknown without a plug-in call. The null check must stay first, as the
    // other two dereference the product.
    if (product == nullptr || !product->TransactionID() || IsBlank(*product->TransactionID())) {
        return Ready(AcknowledgeResult(ErrorCode::Unknown));
    }
    auto callback = std::make_shared<AcknowledgeCallback>();
    const std::string id = product->Id().value_or("");
    // Consuming gives up ownership, so the item can be bought again; acknowledging leaves it
    // owned, as non-consumables and subscriptions need.
    if (product->ProductType() == ProductType::Consumable) {
        m_controller->ConsumePurchase(id, *product->TransactionID(), callback);
    } else {
        m_controller->AcknowledgePurchase(id, *product->TransactionID(), callback);
    }
    return Await(callback->Task());
}

engine::Task<Model::Transaction>
GoogleService::OnInitiatePurchaseAsync(std::shared_ptr<IProductDefinition> productDefinition) {
    if (!m_controller->IsConnected()) {
        co_return Model::Transaction{InitiatePurchaseResult::Disconnect, {}, {}};
    }
    const std::string id = productDefinition->Id().value_or("");
    // False without a module, for an id outside the catalogue, or for a product whose metadata has
    // not been loaded. The captured id lives in the coroutine frame, so the lambda stays usable
    // after the wait below.
    auto hasDetails = [&] {
        if (Module == nullptr) {
            return false;
        }
        auto it = Module->ProductDict().find(id);
        return it != Module->ProductDict().end() && it->second->ProductMetadata() != nullptr;
    };
    if (!hasDetails()) {
        // The second check is needed because a successful query need not include this product: if
        // two of three products come back, buying the third ends as ProductUnavailable. The query
        // covers the whole catalogue, so later purchases can find their details loaded.
        if (co_await QueryProductDetailsAsync(std::nullopt) == QueryResult::Failure || !hasDetails()) {
            co_return Model::Transaction{InitiatePurchaseResult::ProductUnavailable, {}, {}};
        }
    }
    auto callback = std::make_shared<PurchaseCallback>();
    m_controller->PurchaseProduct(id, callback);
    // No time limit applies, since the buyer may keep the store's sheet open; giving up early
    // could report an ending while the purchase goes on.
    co_return co_await Await(callback->Task());
}

engine::Task<QueryResult> GoogleService::QueryProductsAsync() { return QueryProductDetailsAsync(std::nullopt); }

engine::Task<QueryResult> GoogleService::QueryProductsAsync(ProductDefinitionSet productDefinitions) {
    return QueryProductDetailsAsync(std::move(productDefinitions));
}

// No set means the module's whole catalogue; a given set is used as it is, and an empty one does
// not fall back to the catalogue.
engine::Task<QueryResult>
GoogleService::QueryProductDetailsAsync(std::optional<ProductDefinitionSet> productDefinitions) {
    std::vector<std::string> inApp;
    std::vector<std::string> subs;
    // The plug-in takes subscriptions apart from other products: a consumable "coins" and a
    // subscription "vip" give inApp {"coins"} and subs {"vip"}.
    auto add = [&](const std::string& id, ProductType type) {
        (type == ProductType::Subscription ? subs : inApp).push_back(id);
    };
    if (!productDefinitions) {
        if (Module != nullptr) {
            for (const auto& [id, product] : Module->ProductDict()) {
                add(id, product->ProductType());
            }
        }
    } else {
        for (const auto& definition : *productDefinitions) {
            add(definition->Id().value_or(""), definition->ProductType());
        }
    }
    // With nothing to ask for, the answer is Failure at once, without a plug-in call. This also
    // covers a missing module.
    if (inApp.empty() && subs.empty()) {
        return Ready(QueryResult::Failure);
    }
    auto callback = std::make_shared<QuerySkuDetailCallback>(this, m_analysisUtil);
    m_controller->QueryProductDetails(std::move(inApp), std::move(subs), callback);
    return AwaitWithin(callback->Task(), RequestTimeoutSeconds(), QueryResult::Failure,
                       TimedOut("QueryProductDetails"));
}

void GoogleService::OnLoadData(const SkuDetails& details) {
    if (Module == nullptr) {
        return;
    }
    auto it = Module->ProductDict().find(details.Sku);
    // Details for an id that is not in the catalogue are ignored; loading never adds products.
    if (it == Module->ProductDict().end()) {
        return;
    }
    auto metadata = std::make_shared<ProductMetadata>();
    metadata->PriceString = details.Price;
    metadata->Title = details.Title;
    metadata->Description = details.Description;
    metadata->CurrencyCode = details.PriceCurrencyCode;
    metadata->Price = details.PriceAmount;
    // The record is filled completely before it is handed over, so the product does not show
    // partly updated details. Its presence is what lets a purchase start without another query.
    it->second->SetProductMetadata(std::move(metadata));
}

// Anything but a subscription is asked for under the one in-app type, so consumables cannot be
// queried separately from other one-time products.
engine::Task<QueryResult> GoogleService::QueryPurchasesAsync(ProductType productType) {
    return QueryPurchasesAsync(std::string(productType == ProductType::Subscription ? SkuType::Subs : SkuType::InApp));
}

engine::Task<QueryResult> GoogleService::QueryPurchasesAsync(std::string skuType) {
    auto callback = std::make_shared<QueryPurchaseCallback>(m_analysisUtil);
    m_controller->QueryPurchases(skuType, callback);
    return AwaitWithin(callback->Task(), RequestTimeoutSeconds(), QueryResult::Failure,
                       TimedOut("QueryPurchases " + skuType));
}

// Asks the plug-in afresh on each call; a definition without an id is sent as an empty one.
bool GoogleService::IsSubscribed(const IProductDefinition& productDefinition) {
    return m_controller->IsSubscriptionValid(productDefinition.Id().value_or(""));
}

// Whatever the ending, the list holds at least one record: a lost connection, a failure or an
// empty answer each give a single record with an empty product id. Callers must therefore check a
// record's result before using it, not just whether the list is empty.
engine::Task<std::optional<std::vector<RestoreTransaction>>> GoogleService::OnRestorePurchaseAsync() {
    if (!m_controller->IsConnected()) {
        co_return std::vector<RestoreTransaction>{{RestorePurchasesResult::DisConnect, "", {}, {}}};
    }
    auto callback = std::make_shared<RestorePurchaseCallback>();
    m_controller->RestorePurchases(callback);
    auto items = co_await Await(callback->Task());
    if (!items || items->empty()) {
        co_return std::vector<RestoreTransaction>{{RestorePurchasesResult::EmptyResult, "", {}, {}}};
    }
    co_return items;
}

} // namespace Kelvra::Purchasing::Service
