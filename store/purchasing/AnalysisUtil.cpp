/*
 * Turns purchase outcomes into analytics and attribution calls and keeps a stored list of
 * revenues. The Send methods capture what they need and hand the work to ThreadMarshaling, while
 * Log goes straight to a condition limited to Firebase. The revenue methods change one in-memory
 * list, and CommitRevenue has to follow for a change to reach storage. The object must outlive any
 * send it has queued, because the queued lambdas use its members.
 */
#include "store/purchasing/AnalysisUtil.h"

#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Kelvra::Purchasing {

void to_json(nlohmann::ordered_json& json, const Revenue& revenue) {
    json = nlohmann::ordered_json{{"isoCurrencyCode", revenue.isoCurrencyCode}, {"value", revenue.value}};
}
// Both keys are required: at() throws when one is missing, and get throws on a value of the wrong
// type, instead of falling back to a default.
void from_json(const nlohmann::ordered_json& json, Revenue& revenue) {
    revenue.isoCurrencyCode = json.at("isoCurrencyCode").get<std::string>();
    revenue.value = json.at("value").get<double>();
}
void to_json(nlohmann::ordered_json& json, const Revenues& revenues) {
    json = nlohmann::ordered_json{{"revenueList", revenues.revenueList}};
}
void from_json(const nlohmann::ordered_json& json, Revenues& revenues) {
    revenues.revenueList = json.at("revenueList").get<std::vector<Revenue>>();
}

AnalysisUtil::AnalysisUtil(std::string storeName, std::string eventToken)
    : m_analysis(K::Resolve<IAnalysis>()), m_attribution(K::Resolve<IAttribution>()), m_storeName(std::move(storeName)),
      m_eventToken(std::move(eventToken)) {
    // Analytics is needed at once for the condition below, so its absence ends construction.
    // Attribution may be null here; SendPurchaseSuccess checks it on use.
    if (m_analysis == nullptr) {
        throw std::runtime_error("IAnalysis is not registered");
    }
    m_logCondition = m_analysis->CreateCondition(
        [](Kelvra::Service::Platform platform) { return platform == Kelvra::Service::Platform::Firebase; });
}

std::vector<Revenue>& AnalysisUtil::QueryRevenue() { return m_revenues.Data().revenueList; }
void AnalysisUtil::DeleteRevenue() { m_revenues.Data().revenueList.clear(); }
// Revenue's constructor turns the amount into a double. Equal currencies are not merged: two USD
// purchases give two entries.
void AnalysisUtil::AddRevenue(std::string currency, const engine::Decimal& value) {
    m_revenues.Data().revenueList.emplace_back(std::move(currency), value);
}
void AnalysisUtil::CommitRevenue() { m_revenues.Save(); }

void AnalysisUtil::SendInitialized() {
    runtime::SyncContextUtil::ThreadMarshaling([this] {
        m_analysis->SendEvent("iap_initialized", false, {{"store", m_storeName}});
    });
}

void AnalysisUtil::SendInitializeFailed(Service::ErrorCode errorCode) {
    runtime::SyncContextUtil::ThreadMarshaling([this, errorCode] {
        m_analysis->SendEvent("iap_initialize_failed", false,
                              {{"store", m_storeName}, {"error_code", static_cast<int>(errorCode)}});
    });
}

// The strings are moved into the lambda, since it may run after this call has returned.
void AnalysisUtil::SendPurchaseFailed(std::string scene, std::string productId, Service::ErrorCode errorCode) {
    runtime::SyncContextUtil::ThreadMarshaling(
        [this, scene = std::move(scene), productId = std::move(productId), errorCode] {
            m_analysis->SendEvent("iap_purchase_failed", false,
                                  {{"store", m_storeName},
                                   {"scene", scene},
                                   {"product_id", productId},
                                   {"error_code", static_cast<int>(errorCode)}});
        });
}

void AnalysisUtil::SendPurchaseSuccess(std::string scene, const IProduct& product) {
    // Missing values get two different fallbacks: a product without a currency code is reported as
    // "null" in the event but as an empty string to attribution. Everything is read before
    // marshaling, so the product reference need not outlive the call.
    const auto text = [](const std::optional<std::string>& value) { return value.value_or("null"); };
    const double price = product.LocalizedPrice().ToDouble();
    const std::string productId = text(product.Id());
    const std::string orderId = text(product.OrderId());
    const std::string currency = text(product.IsoCurrencyCode());
    const std::string transactionId = product.TransactionID().value_or("");
    const std::string currencyCode = product.IsoCurrencyCode().value_or("");
    runtime::SyncContextUtil::ThreadMarshaling([=, this] {
        m_analysis->SendEvent("iap_purchase_success", false,
                              {{"store", m_storeName},
                               {"scene", scene},
                               {"product_id", productId},
                               {"order_id", orderId},
                               {"price", price},
                               {"currency", currency}});
        // Checked after the event is sent, so a missing attribution module does not cost the
        // analytics record.
        if (m_attribution == nullptr) {
            throw std::runtime_error("IAttribution is not registered");
        }
        m_attribution->TrackTransaction(transactionId, m_eventToken, price, currencyCode);
    });
}

void AnalysisUtil::Log(std::string message) { m_logCondition->SendEvent(std::move(message), false, {}); }

} // namespace Kelvra::Purchasing
