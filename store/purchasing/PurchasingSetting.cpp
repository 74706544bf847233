/*
 * Loads the purchasing settings from a JSON asset and judges whether they are complete enough to
 * use. PurchasingSetting::Read runs the base reader, then takes the plain fields, the product list
 * and the two optional store records. A list or store record that is absent or null leaves the
 * current value alone, while one of the wrong shape throws a JSON type error. Loading accepts
 * blank ids and keys; IsValid is the step that rejects them.
 */
#include "store/purchasing/PurchasingSetting.h"

#include <nlohmann/json.hpp>

namespace Kelvra {

namespace {

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

// Inner spaces survive: " a b " gives first 1 and last 3, so three characters, "a b". All-blank
// text returns early, because substr would throw on npos.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return text.substr(first, last - first + 1);
}

// Returns null for an absent or null key and throws for any other non-object. The pointer leads
// into asset, so it is valid only while asset lives unchanged.
const nlohmann::json* Record(const nlohmann::json& asset, const char* key) {
    auto it = asset.find(key);
    if (it == asset.end() || it->is_null()) {
        return nullptr;
    }
    if (!it->is_object()) {
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not a record", &*it);
    }
    return &*it;
}

void ReadProduct(const nlohmann::json& entry, Setting::Product& product) {
    if (!entry.is_object()) {
        throw nlohmann::json::type_error::create(302, "a ProductList entry is not a record", &entry);
    }
    if (const auto* definition = Record(entry, "ProductDefinition")) {
        if (auto id = definition->find("id"); id != definition->end() && !id->is_null()) {
            if (!id->is_string()) {
                throw nlohmann::json::type_error::create(302, "id is not a text", &*id);
            }
            product.ProductDefinition.SetId(id->get<std::string>());
        }
        // Read through an int seeded with the current type, so the cast back restores the same
        // type if the read stores nothing.
        int type = static_cast<int>(product.ProductDefinition.ProductType);
        detail::ReadField(*definition, "ProductType", type);
        product.ProductDefinition.ProductType = static_cast<Setting::ProductType>(type);
    }
    if (const auto* metadata = Record(entry, "ProductMetadata")) {
        auto& m = product.ProductMetadata;
        detail::ReadField(*metadata, "LocalizedPriceString", m.LocalizedPriceString);
        detail::ReadField(*metadata, "LocalizedTitle", m.LocalizedTitle);
        detail::ReadField(*metadata, "LocalizedDescription", m.LocalizedDescription);
        detail::ReadField(*metadata, "IsoCurrencyCode", m.IsoCurrencyCode);
        detail::ReadField(*metadata, "LocalizedPrice", m.LocalizedPrice);
    }
    // Runs even without a metadata record, so the decimal price matches LocalizedPrice, including
    // its default of 0.
    product.ProductMetadata.OnAfterDeserialize();
}

} // namespace

namespace Setting {

void ProductDefinition::SetId(std::optional<std::string> id) {
    // No id stays none, while a blank one becomes an empty string; IsValid rejects both.
    m_id = id ? std::optional<std::string>(Trim(*id)) : std::nullopt;
}

void ProductMetadata::OnAfterDeserialize() { LocalizedPriceM = engine::Decimal::FromDouble(LocalizedPrice); }

} // namespace Setting

void GoogleSetting::Read(const nlohmann::json& record) {
    ServiceSetting::Read(record);
    detail::ReadField(record, "PublicKey", PublicKey);
    detail::ReadField(record, "RequestTimeoutSeconds", RequestTimeoutSeconds);
    // Written as a negated comparison so that NaN also falls back to the default: -5, 0 and NaN
    // all become 30.
    if (!(RequestTimeoutSeconds > 0)) {
        RequestTimeoutSeconds = DefaultRequestTimeoutSeconds;
    }
}

void AppStoreSetting::Read(const nlohmann::json& record) {
    ServiceSetting::Read(record);
    detail::ReadField(record, "AppSharedSecret", AppSharedSecret);
}

bool PurchasingSetting::IsValid() const {
    // The presence test must come before the dereference. AppStoreSetting is not examined, and an
    // empty ProductList passes.
    if (IsBlank(AdjustEventToken) || !GoogleSetting || IsBlank(GoogleSetting->PublicKey)) {
        return false;
    }
    for (const auto& product : ProductList) {
        if (IsBlank(product.ProductDefinition.Id().value_or(""))) {
            return false;
        }
    }
    return true;
}

void PurchasingSetting::Read(const nlohmann::json& asset) {
    ModuleSetting::Read(asset);
    detail::ReadField(asset, "DebugStorePanel", DebugStorePanel);
    detail::ReadField(asset, "AdjustEventToken", AdjustEventToken);
    if (auto list = asset.find("ProductList"); list != asset.end() && !list->is_null()) {
        if (!list->is_array()) {
            throw nlohmann::json::type_error::create(302, "ProductList is not a list", &*list);
        }
        // Cleared only once the new value is known to be a list, so reading again replaces the
        // catalogue instead of appending to it.
        ProductList.clear();
        for (const auto& entry : *list) {
            Setting::Product product;
            ReadProduct(entry, product);
            ProductList.push_back(std::move(product));
        }
    }
    if (const auto* record = Record(asset, "GoogleSetting")) {
        // emplace starts from a fresh record, so no field from an earlier read carries over.
        GoogleSetting.emplace().Read(*record);
    }
    if (const auto* record = Record(asset, "AppStoreSetting")) {
        AppStoreSetting.emplace().Read(*record);
    }
}

} // namespace Kelvra
