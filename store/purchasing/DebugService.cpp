/*
 * Stands in for a billing backend, using device reachability, the purchasing settings and an
 * on-screen panel. Init stores the module, fills the product metadata and then sets the status.
 * The connect, confirm and query calls first wait on YieldToMain and then check reachability. A
 * purchase instead shares an operation with the panel's callbacks, and its task ends when one of
 * them fires. Confirmed subscriptions are recorded in PurchasingData and reported only after
 * QueryPurchasesAsync has succeeded once.
 */
#include "store/purchasing/DebugService.h"

#include "engine/core/Application.h"
#include "engine/core/Dispatch.h"
#include "engine/formats/Guid.h"
#include "engine/io/Addressables.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "runtime/async/CallbackOperation.h"
#include "runtime/async/OrvanSyncContext.h"
#include "store/purchasing/DebugStorePanel.h"

#include <fmt/format.h>

namespace Kelvra::Purchasing::Service {

namespace {

/// Resumes through the main thread's queue, so the operation never completes within the call.
struct YieldToMain {
    engine::DispatchContext* context = runtime::SyncContextUtil::OrvanSyncContext();
    // With no main-thread context there is nothing to post to, so the coroutine goes on in place
    // without suspending.
    bool await_ready() const noexcept { return context == nullptr; }
    void await_suspend(std::coroutine_handle<> handle) const {
        context->Post([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

bool Reachable() { return engine::Network::internetReachability() != engine::NetworkReachability::NotReachable; }

// The coroutine holds its own shared_ptr, so the operation stays alive until the await ends, even
// if the other holders let go of it.
engine::Task<Model::Transaction> Await(std::shared_ptr<runtime::CallbackOperation<Model::Transaction>> result) {
    co_return co_await *result;
}

Model::Transaction Answer(InitiatePurchaseResult result, std::string id = {}) {
    Model::Transaction transaction;
    transaction.InitiateResult = result;
    transaction.Id = std::move(id);
    return transaction;
}

} // namespace

// Does nothing once initialized, but can be called again after InitializeFailed. The module is
// stored before InitAsync starts, because filling the products reads it. The status may not be
// settled on return, so callers have to watch CurrentStatus.
void DebugService::Init(IPurchasingModule* module) {
    if (m_status == ServiceStatus::Initialized) {
        return;
    }
    m_module = module;
    m_logger.Log("Init", LogLevel::Debug);
    engine::Forget(InitAsync());
}

// The query's own result is dropped: the status comes from a reachability check made after it.
engine::Task<void> DebugService::InitAsync() {
    co_await QueryProductsAsync();
    m_status = Reachable() ? ServiceStatus::Initialized : ServiceStatus::InitializeFailed;
    m_logger.Log(fmt::format("SetStatus : {0}", Kelvra::ToString(m_status)), LogLevel::Debug);
}

bool DebugService::IsConnected() const { return Reachable(); }

engine::Task<Connection> DebugService::Connect() {
    co_await YieldToMain{};
    co_return Reachable() ? Connection() : Connection(ErrorCode::ServiceUnavailable);
}

engine::Task<AcknowledgeResult> DebugService::OnConfirmPurchase(std::shared_ptr<IProduct> product) {
    co_await YieldToMain{};
    if (!Reachable()) {
        co_return AcknowledgeResult(ErrorCode::ServiceUnavailable);
    }
    // Subscriptions leave a record that IsSubscribed reads later; other products, and a null one,
    // are acknowledged with nothing stored.
    if (product != nullptr && product->ProductType() == ProductType::Subscription) {
        PurchasingData::SetSubscribed(product->Id().value_or(""), true);
    }
    co_return AcknowledgeResult();
}

// Gives each known id a fresh metadata object and skips ids that are not in the module's
// dictionary. The first settings entry with the same id wins. An id without an entry, or a module
// without settings, gets the sample: "Latest Product" at 9.15 USD, shown as "9.15$".
void DebugService::FillProducts(const std::vector<std::string>& ids) {
    if (m_module == nullptr) {
        return;
    }
    const auto& dict = m_module->ProductDict();
    const Kelvra::PurchasingSetting* setting = m_module->PurchasingSetting();
    for (const auto& id : ids) {
        auto it = dict.find(id);
        if (it == dict.end()) {
            continue;
        }
        auto metadata = std::make_shared<ProductMetadata>();
        const Setting::Product* entry = nullptr;
        if (setting != nullptr) {
            for (const auto& item : setting->ProductList) {
                if (item.ProductDefinition.Id() && *item.ProductDefinition.Id() == id) {
                    entry = &item;
                    break;
                }
            }
        }
        if (entry != nullptr) {
            metadata->PriceString = entry->ProductMetadata.LocalizedPriceString;
            metadata->Title = entry->ProductMetadata.LocalizedTitle;
            metadata->Description = entry->ProductMetadata.LocalizedDescription;
            metadata->CurrencyCode = entry->ProductMetadata.IsoCurrencyCode;
            metadata->Price = entry->ProductMetadata.LocalizedPriceM;
        } else {
            metadata->PriceString = "9.15$";
            metadata->Title = "Latest Product";
            metadata->Description = "This is the latest data obtained from the store.";
            metadata->CurrencyCode = "USD";
            metadata->Price = *engine::Decimal::Parse("9.15");
        }
        it->second->SetProductMetadata(std::move(metadata));
    }
}

engine::Task<QueryResult> DebugService::QueryProductsAsync() {
    co_await YieldToMain{};
    if (!Reachable()) {
        co_return QueryResult::Failure;
    }
    std::vector<std::string> ids;
    if (m_module != nullptr) {
        for (const auto& [id, product] : m_module->ProductDict()) {
            ids.push_back(id);
        }
    }
    FillProducts(ids);
    co_return QueryResult::Success;
}

// Refreshes just the requested products. Ids the module does not know are skipped by FillProducts,
// and the result is still Success.
engine::Task<QueryResult> DebugService::QueryProductsAsync(ProductDefinitionSet productDefinitions) {
    co_await YieldToMain{};
    if (!Reachable()) {
        co_return QueryResult::Failure;
    }
    std::vector<std::string> ids;
    for (const auto& definition : productDefinitions) {
        ids.push_back(definition->Id().value_or(""));
    }
    FillProducts(ids);
    co_return QueryResult::Success;
}

// Fetches no purchases and ignores the type; its effect is the flag. Until one call succeeds,
// IsSubscribed answers false even for a recorded subscription, and nothing in this class clears
// the flag again.
engine::Task<QueryResult> DebugService::QueryPurchasesAsync(ProductType) {
    co_await YieldToMain{};
    if (!Reachable()) {
        co_return QueryResult::Failure;
    }
    m_isPurchaseUpdated = true;
    co_return QueryResult::Success;
}

bool DebugService::IsSubscribed(const IProductDefinition& productDefinition) {
    return m_isPurchaseUpdated && PurchasingData::IsSubscribed(productDefinition.Id().value_or(""));
}

// Nothing is restored: the answer is a list holding one EmptyResult entry, not an empty list or
// nullopt.
engine::Task<std::optional<std::vector<RestoreTransaction>>> DebugService::OnRestorePurchaseAsync() {
    RestoreTransaction empty;
    empty.RestoreResult = RestorePurchasesResult::EmptyResult;
    co_return std::vector<RestoreTransaction>{empty};
}

// Early outcomes complete the operation before the task is returned; after Enter, the panel's
// callbacks do it. The checks run in order: not playing gives Paid at once with a new GUID, no
// network gives Disconnect, no usable panel gives Unknown, and an id missing from the dictionary
// gives ProductNotFound.
engine::Task<Model::Transaction>
DebugService::OnInitiatePurchaseAsync(std::shared_ptr<IProductDefinition> productDefinition) {
    auto result = std::make_shared<runtime::CallbackOperation<Model::Transaction>>();
    if (!engine::Application::isPlaying()) {
        result->NotifyCompleted(Answer(InitiatePurchaseResult::Paid, engine::Guid::NewD()));
        return Await(result);
    }
    if (!Reachable()) {
        result->NotifyCompleted(Answer(InitiatePurchaseResult::Disconnect));
        return Await(result);
    }
    engine::SceneObject* object = nullptr;
    const Kelvra::PurchasingSetting* setting = m_module != nullptr ? m_module->PurchasingSetting() : nullptr;
    try {
        if (setting != nullptr && !setting->DebugStorePanel.empty()) {
            object = engine::Addressables::Instantiate(setting->DebugStorePanel, nullptr).object;
        }
    } catch (const std::exception& e) {
        m_logger.Log(fmt::format("DebugStorePanel : {0}", e.what()), LogLevel::Warn);
    }
    DebugStorePanel* panel = object != nullptr ? object->GetComponent<DebugStorePanel>() : nullptr;
    if (panel == nullptr) {
        // The template was created but carries no DebugStorePanel, so the object has to be removed
        // here.
        if (object != nullptr) {
            engine::Object::Destroy(object);
        }
        result->NotifyCompleted(Answer(InitiatePurchaseResult::Unknown));
        return Await(result);
    }
    const std::string id = productDefinition != nullptr ? productDefinition->Id().value_or("") : std::string();
    // No null test is needed: a panel exists only if settings were found, and those come from
    // m_module.
    const auto& dict = m_module->ProductDict();
    auto it = dict.find(id);
    if (it == dict.end()) {
        engine::Object::Destroy(object); // never entered: nothing would ever remove it
        result->NotifyCompleted(Answer(InitiatePurchaseResult::ProductNotFound));
        return Await(result);
    }
    object->SetActive(true);
    // The callbacks hold the shared operation, not this service, so they do not depend on its
    // lifetime. They are set before Enter, so a click on the entered panel finds them in place.
    panel->SetProduct(*it->second)
        .OnPaid([result] { result->NotifyCompleted(Answer(InitiatePurchaseResult::Paid, engine::Guid::NewD())); })
        .OnFailed([result] { result->NotifyCompleted(Answer(InitiatePurchaseResult::Unknown)); })
        .OnCancel([result] { result->NotifyCompleted(Answer(InitiatePurchaseResult::Cancelled)); });
    panel->Enter();
    return Await(result);
}

} // namespace Kelvra::Purchasing::Service
