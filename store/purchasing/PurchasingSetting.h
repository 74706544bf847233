#pragma once

#include "engine/formats/Decimal.h"
#include "runtime/core/SerializeSetting.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kelvra {

namespace Setting {

/// The asset's own copy of the product types, same members and values.
enum class ProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

class ProductDefinition {
public:
    /// The id without surrounding white space; none stays none.
    const std::optional<std::string>& Id() const noexcept { return m_id; }
    void SetId(std::optional<std::string> id);

    Setting::ProductType ProductType = Setting::ProductType::Consumable;

private:
    std::optional<std::string> m_id;
};

/// Store data authored in the asset, served by the simulated store.
class ProductMetadata {
public:
    std::string LocalizedPriceString;
    std::string LocalizedTitle;
    std::string LocalizedDescription;
    std::string IsoCurrencyCode = "USD";
    engine::Decimal LocalizedPriceM; ///< not authored: set from LocalizedPrice after loading
    double LocalizedPrice = 0.0;

    void OnAfterDeserialize();
};

class Product {
public:
    Setting::ProductDefinition ProductDefinition;
    Setting::ProductMetadata ProductMetadata;

    /// The definition's trimmed id.
    std::string ToString() const { return ProductDefinition.Id().value_or(""); }
};

} // namespace Setting

class GoogleSetting final : public ServiceSetting {
public:
    static constexpr double DefaultRequestTimeoutSeconds = 30.0;

    std::string PublicKey;
    /// How long the bridge waits for the plug-in to connect or to answer a product or owned-purchase
    /// query (real seconds; 0 or less: the default). The purchase sheet has no limit.
    double RequestTimeoutSeconds = DefaultRequestTimeoutSeconds;
    void Read(const nlohmann::json& record) override;
};

class AppStoreSetting final : public ServiceSetting {
public:
    std::string AppSharedSecret;
    void Read(const nlohmann::json& record) override;
};

/// The purchasing module's settings asset ("Settings/PurchasingSetting"): the catalogue and the stores.
class PurchasingSetting final : public ModuleSetting {
public:
    std::string DebugStorePanel;
    std::string AdjustEventToken;
    std::vector<Setting::Product> ProductList;
    std::optional<Kelvra::GoogleSetting> GoogleSetting;
    std::optional<Kelvra::AppStoreSetting> AppStoreSetting;

    /// An attribution token, a store public key and no blank product id.
    bool IsValid() const override;
    void Read(const nlohmann::json& asset) override;
};

} // namespace Kelvra
