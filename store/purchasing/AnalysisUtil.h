#pragma once

#include "runtime/archives/JsonStorage.h"
#include "runtime/services/IAnalysis.h"
#include "store/purchasing/Product.h"
#include "store/purchasing/PurchasingTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvra::Purchasing {

/// One revenue waiting for its conversion to US dollars.
struct Revenue {
    std::string isoCurrencyCode;
    double value = 0.0;

    Revenue() = default;
    Revenue(std::string currency, const engine::Decimal& amount)
        : isoCurrencyCode(std::move(currency)), value(amount.ToDouble()) {}
    engine::Decimal Value() const { return engine::Decimal::FromDouble(value); }
};

struct Revenues {
    std::vector<Revenue> revenueList;
};

void to_json(nlohmann::ordered_json& json, const Revenue& revenue);
void from_json(const nlohmann::ordered_json& json, Revenue& revenue);
void to_json(nlohmann::ordered_json& json, const Revenues& revenues);
void from_json(const nlohmann::ordered_json& json, Revenues& revenues);

/// The purchase analytics: the "iap_*" events, the attribution transaction, the billing traces and the
/// revenues still waiting for a rate ("Storage_K_Purchasing_Revenues"). Throws std::runtime_error when
/// the analytics module is not registered.
class AnalysisUtil {
public:
    static constexpr const char* RevenuesKey = "Storage_K_Purchasing_Revenues";

    AnalysisUtil(std::string storeName, std::string eventToken);

    /// The stored list itself, read from the file on first use; callers copy it before changing it.
    std::vector<Revenue>& QueryRevenue();
    void DeleteRevenue();
    void AddRevenue(std::string currency, const engine::Decimal& value);
    /// The only write of the file.
    void CommitRevenue();

    // Sent on the main thread, whichever thread asks.
    void SendInitialized();
    void SendInitializeFailed(Service::ErrorCode errorCode);
    void SendPurchaseFailed(std::string scene, std::string productId, Service::ErrorCode errorCode);
    void SendPurchaseSuccess(std::string scene, const IProduct& product);

    /// A trace event named by the message, only to the analytics backend, from the calling thread.
    void Log(std::string message);

    const std::string& StoreName() const noexcept { return m_storeName; }

private:
    IAnalysis* m_analysis;
    IAttribution* m_attribution;
    Kelvra::JsonStorage<Revenues> m_revenues{RevenuesKey};
    std::string m_storeName;
    std::string m_eventToken;
    std::shared_ptr<ICondition> m_logCondition;
};

} // namespace Kelvra::Purchasing
