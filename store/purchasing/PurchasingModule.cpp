/*
 * Runs the shop on top of one billing service: InitAsync builds the catalogue from the settings,
 * connects the service and marks the module initialized. A purchase or restore goes to the
 * service, returns to the main thread and yields a processor; the caller gives that processor its
 * verdict, which comes back through ReceiveProcessingResult to be confirmed with the store and
 * counted in PlayerPrefs. IsInitiating is raised before the store call and turns away a second
 * purchase or restore meanwhile. Confirmed payments are converted to USD for the revenue handlers,
 * or stored for a later try.
 */
#include "store/purchasing/PurchasingModule.h"

#include "engine/core/Application.h"
#include "engine/core/Dispatch.h"
#include "engine/io/PlayerPrefs.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"
#include "store/purchasing/PurchasingLogger.h"

#include <algorithm>
#include <stdexcept>

namespace Kelvra {

namespace {

// Turns a missing id into the empty string; other text comes back unchanged, blanks included.
std::string Trimmed(const std::optional<std::string>& id) { return id.value_or(""); }

// Missing, empty and whitespace-only text are all blank: "\t " finds no other character, while "
// a" finds one at position 1.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || text->find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

/// Continues on the main thread when a billing service completed elsewhere.
struct ToMainThread {
    // Looked up for each awaiter. Without a context await_ready is true and the coroutine carries
    // on where it is, so await_suspend never posts to null.
    engine::DispatchContext* context = runtime::SyncContextUtil::OrvanSyncContext();
    bool await_ready() const noexcept { return context == nullptr || engine::DispatchContext::Current() == context; }
    void await_suspend(std::coroutine_handle<> handle) const {
        context->Post([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

RevenuePaidEventArgs::RevenuePaidEventArgs(std::optional<std::string> isoCurrencyCode, engine::Decimal revenue)
    : Revenue(revenue) {
    // Only a missing code is refused, and before the dereference below; an empty string passes.
    if (!isoCurrencyCode) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'isoCurrencyCode')");
    }
    IsoCurrencyCode = std::move(*isoCurrencyCode);
}

// Takes effect once; later calls are ignored, so one purchase cannot be confirmed and counted
// twice through the same processor.
void PurchaseProcessor::ProcessPurchase(PurchaseProcessingResult result) {
    if (_isProcessed) {
        return;
    }
    _isProcessed = true;
    if (m_result == InitiatePurchaseResult::ExistingPurchaseInitiating) {
        return; // the purchase in flight keeps the module busy
    }
    if (m_receiver != nullptr) {
        m_receiver->ReceiveProcessingResult(result, m_product, m_scene);
    }
}

// Asks func for a verdict on each restored pair and reports it to the receiver. Like
// ProcessPurchase, it takes effect once.
void RestoreProcessor::ProcessEachPurchase(const Func& func) {
    if (_isProcessed) {
        return;
    }
    _isProcessed = true;
    // A restore turned away because another operation was running carries just this one entry and
    // must not end that other operation.
    if (_results.size() == 1 && _results[0].second == RestorePurchasesResult::ExistingPurchaseRestoring) {
        return;
    }
    if (m_receiver == nullptr) {
        return; // made from a single result: nothing was started, nothing to finish
    }
    for (const auto& [product, result] : _results) {
        m_receiver->ReceiveProcessingResult(func(product, result), product);
    }
    // Reached with an empty list too, so a restore that matched no product still gets finished.
    m_receiver->FinishProcess();
}

namespace PurchasingData {
int GetPurchasedCount(const std::string& productId) {
    return engine::PlayerPrefs::GetInt("K_Purchased_" + productId, 0);
}
// Reads the stored count and writes it back plus one: a product never counted reads as 0 and is
// stored as 1.
void AddPurchasedCount(const std::string& productId) {
    engine::PlayerPrefs::SetInt("K_Purchased_" + productId, GetPurchasedCount(productId) + 1);
}
bool IsSubscribed(const std::string& productId) {
    return engine::PlayerPrefs::GetInt("K_Subscribed_" + productId, 0) == 1;
}
void SetSubscribed(const std::string& productId, bool value) {
    engine::PlayerPrefs::SetInt("K_Subscribed_" + productId, value ? 1 : 0);
}
void SetPayMethod(bool method) { engine::PlayerPrefs::SetInt("K_Subscribed_PayMethod", method ? 1 : 0); }
// Defaults to 1, so this reads true until SetPayMethod(false) has been stored.
bool GetPayMethod() { return engine::PlayerPrefs::GetInt("K_Subscribed_PayMethod", 1) == 1; }
} // namespace PurchasingData

PurchasingModule::PurchasingModule() : m_setting(K::ResolveSetting<Kelvra::PurchasingSetting>()) {}

Log::ILogger& PurchasingModule::Logger() { return PurchasingLogger::Instance(); }

// Without BUBBLE_SIMULATED_STORE the debug branch is not compiled at all, and the settings' Debug
// has no effect on the choice.
std::unique_ptr<IPurchasingService> PurchasingModule::ResolveService() {
#if BUBBLE_SIMULATED_STORE
    // The simulated store grants without payment: only a build made with its option reaches it. The
    // desktop builds of this project are its inner builds, so there the settings' Debug alone picks it.
    const bool debug = m_setting != nullptr && m_setting->Debug;
    if (engine::Application::isEditor() || debug) {
        return GetDebugService();
    }
#endif
    return GetRuntimeService();
}

// Returns without waiting for the connection; the outcome shows in the module's status.
void PurchasingModule::OnInit() { engine::Forget(InitAsync()); }

// Does nothing once initialized, but may run again after InitializeFailed. Products already in the
// catalogue then stay, because emplace leaves an existing key alone.
engine::Task<void> PurchasingModule::InitAsync() {
    if (CurrentStatus() == ModuleStatus::Initialized) {
        co_return;
    }
    if (m_setting == nullptr || m_setting->ProductList.empty()) {
        SetStatus(ModuleStatus::InitializeFailed);
        co_return;
    }
    for (const auto& item : m_setting->ProductList) {
        // A missing id becomes the empty string both as the key and in the definition, so Find and
        // the product's Id agree.
        const std::string id = Trimmed(item.ProductDefinition.Id());
        // The first of two equal ids wins; the catalogue has one product per id.
        _productDict.emplace(id, std::make_shared<Product>(std::make_shared<ProductDefinition>(
                                     id, static_cast<ProductType>(item.ProductDefinition.ProductType))));
    }
    PurchasingService = ResolveService();
    if (PurchasingService == nullptr) {
        SetStatus(ModuleStatus::InitializeFailed);
        co_return;
    }
    AnalysisUtil =
        std::make_shared<Purchasing::AnalysisUtil>(PurchasingService->ServiceName(), m_setting->AdjustEventToken);
    const Purchasing::Connection connection = co_await PurchasingService->Connect();
    co_await ToMainThread{};
    // The service gets the module before the status changes, because the public methods start
    // calling the service as soon as they see Initialized.
    PurchasingService->Init(this);
    SetStatus(ModuleStatus::Initialized);
    // A failed connection changes only which event is sent; the module counts as initialized
    // either way.
    if (connection.IsConnected) {
        AnalysisUtil.Get()->SendInitialized();
    } else {
        AnalysisUtil.Get()->SendInitializeFailed(connection.ErrorCode);
    }
    // Detached, so loading exchange rates does not hold up initialization.
    engine::Forget(CheckPaidRevenue());
}

// Created on first use and then kept, so ConfirmPurchase and CheckPaidRevenue share one exchange.
Purchasing::RevenueExchange& PurchasingModule::Exchange() {
    if (!_lazyRevenueExchange) {
        _lazyRevenueExchange = std::make_unique<Purchasing::RevenueExchange>();
    }
    return *_lazyRevenueExchange;
}

// Retries the stored payments that had no exchange rate when they were confirmed: those that
// convert now are raised in USD, the others go back to the list.
engine::Task<void> PurchasingModule::CheckPaidRevenue() {
    auto util = *AnalysisUtil;
    // A copy, because the list itself may change during the await below.
    const std::vector<Purchasing::Revenue> pending = util->QueryRevenue();
    if (pending.empty()) {
        co_return;
    }
    // The taken revenues stay at the front of the list while the rates load, so a commit made meanwhile
    // keeps them; afterwards only the converted ones leave, and revenues added meanwhile stay.
    co_await Exchange().FetchExchangeRateAsync();
    std::vector<Purchasing::Revenue> unconverted;
    for (const auto& revenue : pending) {
        auto [convertible, usd] = Exchange().Exchange(revenue.isoCurrencyCode, revenue.Value());
        if (convertible) {
            RaiseRevenuePaid(RevenuePaidEventArgs("USD", usd));
        } else {
            unconverted.push_back(revenue);
        }
    }
    auto& after = util->QueryRevenue();
    // With 3 pending, 1 of them converted and 1 added meanwhile, the list holds 4: the first 3 are
    // erased, the 2 unconverted go back in front, and 3 remain. The minimum keeps the erase within
    // a list that has become shorter.
    after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(std::min(pending.size(), after.size())));
    after.insert(after.begin(), unconverted.begin(), unconverted.end());
    util->CommitRevenue();
}

std::shared_ptr<Product> PurchasingModule::Find(const std::string& id) const {
    auto it = _productDict.find(id);
    return it != _productDict.end() ? it->second : nullptr;
}

std::vector<std::shared_ptr<IProduct>> PurchasingModule::Products() const {
    std::vector<std::shared_ptr<IProduct>> out;
    for (const auto& [id, product] : _productDict) {
        out.push_back(product);
    }
    return out;
}

// A product counts as available once it has metadata, so one the store has not described yet is
// left out.
std::vector<std::shared_ptr<IProduct>> PurchasingModule::AvailableProducts() const {
    std::vector<std::shared_ptr<IProduct>> out;
    for (const auto& [id, product] : _productDict) {
        if (product->ProductMetadata() != nullptr) {
            out.push_back(product);
        }
    }
    return out;
}

IProductDefinitionBuilder& PurchasingModule::ProductDefinitionBuilder() {
    if (!_lazyProductDefinitionBuilder) {
        _lazyProductDefinitionBuilder = std::make_unique<Kelvra::ProductDefinitionBuilder>();
    }
    return *_lazyProductDefinitionBuilder;
}

// Refusals come back as a processor carrying the reason, while a failing store call throws. On
// success IsInitiating stays set until the processor's ProcessPurchase reports to
// ReceiveProcessingResult, so the caller must process the result or later purchases and restores
// are turned away.
engine::Task<std::shared_ptr<IPurchaseProcessor>> PurchasingModule::InitiatePurchaseAsync(std::string productId,
                                                                                          std::string scene) {
    if (CurrentStatus() != ModuleStatus::Initialized) {
        co_return std::make_shared<PurchaseProcessor>(InitiatePurchaseResult::NoInitialized, this, scene);
    }
    if (IsInitiating) {
        co_return std::make_shared<PurchaseProcessor>(InitiatePurchaseResult::ExistingPurchaseInitiating, this, scene);
    }
    auto product = Find(productId);
    if (product == nullptr) {
        co_return std::make_shared<PurchaseProcessor>(InitiatePurchaseResult::ProductNotFound, this, scene);
    }
    // Set before the await, so a second call made while the store is still answering sees it.
    IsInitiating = true;
    Purchasing::Model::Transaction transaction;
    std::exception_ptr failure;
    try {
        transaction = co_await PurchasingService->OnInitiatePurchaseAsync(product);
    } catch (...) {
        // A catch block cannot contain co_await, so the exception is kept, the coroutine returns
        // to the main thread, and only then is the flag cleared and the exception rethrown.
        failure = std::current_exception();
    }
    co_await ToMainThread{};
    if (failure) {
        IsInitiating = false; // a failed store call must not block every later purchase
        std::rethrow_exception(failure);
    }
    // An empty id from the store leaves the product's earlier value in place.
    if (!transaction.Id.empty()) {
        product->SetTransactionID(transaction.Id);
    }
    if (!transaction.OrderId.empty()) {
        product->SetOrderId(transaction.OrderId);
    }
    co_return std::make_shared<PurchaseProcessor>(transaction.InitiateResult, product, this, scene);
}

// The end of a purchase. Pending and Failed release the module but confirm and count nothing;
// Complete does both.
void PurchasingModule::ReceiveProcessingResult(PurchaseProcessingResult result, std::shared_ptr<IProduct> product,
                                               const std::string& scene) {
    // Comes first, so the early return and the exception below also leave the module free for the
    // next purchase.
    IsInitiating = false;
    if (product == nullptr || result == PurchaseProcessingResult::Pending ||
        result == PurchaseProcessingResult::Failed) {
        return;
    }
    if (result != PurchaseProcessingResult::Complete) {
        throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'result')");
    }
    // Not awaited: the count and the subscription flag are written without waiting for the store's
    // answer, which ConfirmPurchase reports by itself.
    engine::Forget(ConfirmPurchase(product, scene));
    const std::string id = Trimmed(product->Id());
    PurchasingData::AddPurchasedCount(id);
    if (product->ProductType() == ProductType::Subscription) {
        PurchasingData::SetSubscribed(id, true);
    }
}

// Takes the product and scene by value, since the detached coroutine outlives the caller's
// arguments.
engine::Task<void> PurchasingModule::ConfirmPurchase(std::shared_ptr<IProduct> product, std::string scene) {
    auto util = *AnalysisUtil;
    const Purchasing::AcknowledgeResult result = co_await PurchasingService->OnConfirmPurchase(product);
    co_await ToMainThread{};
    // Without an acknowledgement the failure is reported and no revenue is raised or stored.
    if (!result.IsAcknowledged) {
        util->SendPurchaseFailed(scene, Trimmed(product->Id()), result.ErrorCode);
        co_return;
    }
    util->SendPurchaseSuccess(scene, *product);
    co_await Exchange().FetchExchangeRateAsync();
    const std::string currency = product->IsoCurrencyCode().value_or("");
    auto [convertible, usd] = Exchange().Exchange(currency, product->LocalizedPrice());
    if (convertible) {
        RaiseRevenuePaid(RevenuePaidEventArgs("USD", usd));
    } else {
        // No rate for this currency: the amount is stored in its own currency and left for
        // CheckPaidRevenue.
        util->AddRevenue(currency, product->LocalizedPrice());
        util->CommitRevenue();
    }
}

// Confirms with the store only; unlike ConfirmPurchase it sends no analytics and raises no
// revenue. A product without a transaction id has nothing to confirm and is skipped.
void PurchasingModule::ConfirmPendingPurchase(std::shared_ptr<IProduct> product) {
    if (product == nullptr) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'product')");
    }
    if (CurrentStatus() != ModuleStatus::Initialized || IsBlank(product->TransactionID())) {
        return;
    }
    engine::Forget(PurchasingService->OnConfirmPurchase(product));
}

// Shares IsInitiating with purchases, so neither can start while the other is running. When the
// store returns a list, the flag is still set on return and the processor carries the module to
// finish the restore.
engine::Task<std::shared_ptr<IRestoreProcessor>> PurchasingModule::RestorePurchases() {
    if (CurrentStatus() != ModuleStatus::Initialized) {
        co_return std::make_shared<RestoreProcessor>(RestorePurchasesResult::NoInitialized);
    }
    if (IsInitiating) {
        co_return std::make_shared<RestoreProcessor>(RestorePurchasesResult::ExistingPurchaseRestoring);
    }
    IsInitiating = true;
    std::optional<std::vector<Purchasing::RestoreTransaction>> transactions;
    std::exception_ptr failure;
    try {
        transactions = co_await PurchasingService->OnRestorePurchaseAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    co_await ToMainThread{};
    if (failure) {
        IsInitiating = false;
        std::rethrow_exception(failure);
    }
    // No list at all differs from an empty one: this case ends here with EmptyResult, while an
    // empty list gives a processor without pairs.
    if (!transactions) {
        IsInitiating = false; // nothing will be processed through the module
        co_return std::make_shared<RestoreProcessor>(RestorePurchasesResult::EmptyResult);
    }
    std::vector<RestoreProcessor::Pair> pairs;
    for (const auto& transaction : *transactions) {
        auto product = transaction.ProductId.empty() ? nullptr : Find(transaction.ProductId);
        // Transactions without a product id, or for a product not in the catalogue, are left out
        // of the pairs.
        if (product == nullptr) {
            continue;
        }
        if (!transaction.Id.empty()) {
            product->SetTransactionID(transaction.Id);
        }
        if (!transaction.OrderId.empty()) {
            product->SetOrderId(transaction.OrderId);
        }
        pairs.emplace_back(product, transaction.RestoreResult);
    }
    co_return std::make_shared<RestoreProcessor>(this, std::move(pairs));
}

// Leaves IsInitiating alone, because it runs once per restored product and the restore ends only
// with FinishProcess.
void PurchasingModule::ReceiveProcessingResult(RestoreProcessResult result, std::shared_ptr<IProduct> product) {
    if (result == RestoreProcessResult::Pending || result == RestoreProcessResult::Failed) {
        return;
    }
    if (result != RestoreProcessResult::Complete) {
        throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'result')");
    }
    // Throws on a null product, so the dereference below is not reached with one.
    ConfirmPendingPurchase(product);
    const std::string id = Trimmed(product->Id());
    PurchasingData::AddPurchasedCount(id);
    if (product->ProductType() == ProductType::Subscription) {
        PurchasingData::SetSubscribed(id, true);
    }
}

// Any query result but Success becomes Failure, as does a call before initialization. The other
// two fetch methods follow the same pattern.
engine::Task<Purchasing::FetchResult> PurchasingModule::FetchProductsAsync() {
    if (CurrentStatus() != ModuleStatus::Initialized) {
        co_return Purchasing::FetchResult::Failure;
    }
    const auto result = co_await PurchasingService->QueryProductsAsync();
    co_await ToMainThread{};
    co_return result == Purchasing::QueryResult::Success ? Purchasing::FetchResult::Success
                                                         : Purchasing::FetchResult::Failure;
}

engine::Task<Purchasing::FetchResult> PurchasingModule::FetchSubscriptionAsync() {
    if (CurrentStatus() != ModuleStatus::Initialized) {
        co_return Purchasing::FetchResult::Failure;
    }
    const auto result = co_await PurchasingService->QueryPurchasesAsync(ProductType::Subscription);
    co_await ToMainThread{};
    co_return result == Purchasing::QueryResult::Success ? Purchasing::FetchResult::Success
                                                         : Purchasing::FetchResult::Failure;
}

engine::Task<Purchasing::FetchResult>
PurchasingModule::FetchAdditionalProductsAsync(std::optional<ProductDefinitionSet> productDefinitions) {
    // None is an error, whereas an empty set is accepted and still queried.
    if (!productDefinitions) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'productDefinitions')");
    }
    if (CurrentStatus() != ModuleStatus::Initialized) {
        co_return Purchasing::FetchResult::Failure;
    }
    for (const auto& definition : *productDefinitions) {
        // Replaces a product with the same id, unlike InitAsync, where the first one wins. The new
        // Product starts without metadata and transaction ids, and holders of the old pointer keep
        // the old object. The entries stay even if the query fails.
        _productDict.insert_or_assign(Trimmed(definition->Id()), std::make_shared<Product>(definition));
    }
    const auto result = co_await PurchasingService->QueryProductsAsync(*productDefinitions);
    co_await ToMainThread{};
    co_return result == Purchasing::QueryResult::Success ? Purchasing::FetchResult::Success
                                                         : Purchasing::FetchResult::Failure;
}

int PurchasingModule::GetPurchasedCount(const std::string& productId) const {
    return PurchasingData::GetPurchasedCount(productId);
}
bool PurchasingModule::IsPurchased(const std::string& productId) const { return GetPurchasedCount(productId) > 0; }

// Asks the billing service about the current state; the flag saved by
// PurchasingData::SetSubscribed is not consulted. Unknown products and other types are simply not
// subscribed.
bool PurchasingModule::IsSubscribed(const std::string& productId) {
    auto product = Find(productId);
    return product != nullptr && product->ProductType() == ProductType::Subscription && PurchasingService != nullptr &&
           PurchasingService->IsSubscribed(*product);
}

std::shared_ptr<IProduct> PurchasingModule::GetProduct(const std::string& productId) const { return Find(productId); }

// Keeps the order of the request and skips unknown ids, so the result may be shorter; an id asked
// for twice appears twice.
std::vector<std::shared_ptr<IProduct>> PurchasingModule::GetProducts(const std::vector<std::string>& productIds) const {
    std::vector<std::shared_ptr<IProduct>> out;
    for (const auto& id : productIds) {
        if (auto product = Find(id)) {
            out.push_back(product);
        }
    }
    return out;
}

int PurchasingModule::AddRevenuePaid(RevenueHandler handler) {
    std::lock_guard lock(m_handlersLock);
    m_handlers.emplace_back(m_nextHandler, std::move(handler));
    // Returns the id the handler was stored under and then advances: stored as 5, it returns 5 and
    // the next handler gets 6. RemoveRevenuePaid takes this number.
    return m_nextHandler++;
}

void PurchasingModule::RemoveRevenuePaid(int id) {
    std::lock_guard lock(m_handlersLock);
    std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
}

void PurchasingModule::RaiseRevenuePaid(const RevenuePaidEventArgs& args) {
    std::vector<std::pair<int, RevenueHandler>> handlers;
    {
        std::lock_guard lock(m_handlersLock);
        // Handlers are called from a copy with the lock released, so a handler may add or remove
        // handlers itself. One removed during a raise can therefore still be called that one time.
        handlers = m_handlers;
    }
    for (const auto& [id, handler] : handlers) {
        handler(static_cast<const IPurchasing*>(this), args);
    }
}

} // namespace Kelvra
