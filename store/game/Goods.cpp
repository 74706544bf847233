/*
 * Turns the goods asset into typed catalogue entries and makes the price text of a buy button.
 * Load fetches the JSON and hands it to FromJson, which walks the four tier lists and fills one
 * Goods per accepted entry through Read. Inside a readable asset, bad data costs only the field,
 * entry or list it sits in, and the rest still loads.
 */
#include "store/game/Goods.h"

#include "engine/io/Resources.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Locale.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// Copies one key into a field and leaves the field's default when the key is absent, null or of
// the wrong type. The conversion finishes before the assignment, so a throw leaves the field
// untouched.
template <typename T>
void Read(const nlohmann::json& record, const char* key, T& field, const std::string& where) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) {
        return;
    }
    try {
        field = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Quenmark::Log::E(fmt::format("asset_GoodsSetting : {0}.{1} has the wrong type", where, key));
    }
}

} // namespace

std::string Goods::GetPrice() const {
    if (!isInit) {
        return Locale::GetProperty("CommonLoading");
    }
    // The limit is tested on the unrounded price: 999.995 still gets two places, while 1000.5 gets
    // none and becomes 1000 by rounding half to even.
    const int places = LocalizedPrice >= engine::Decimal(1000) ? 0 : 2;
    return IsoCurrencyCode + " " + LocalizedPrice.Round(places).ToString();
}

GoodsSetting GoodsSetting::FromJson(const nlohmann::json& asset) {
    GoodsSetting setting;
    if (!asset.is_object()) {
        Quenmark::Log::E("asset_GoodsSetting : not an object");
        return setting;
    }
    for (std::size_t tier = 0; tier < setting.goodsLists.size(); ++tier) {
        // Tiers count from 0 and the keys from 1, so tier 0 reads goods1List and tier 3 reads
        // goods4List. A missing key leaves its tier empty without a log entry.
        const std::string key = fmt::format("goods{0}List", tier + 1);
        auto list = asset.find(key);
        if (list == asset.end()) {
            continue;
        }
        if (!list->is_array()) {
            Quenmark::Log::E(fmt::format("asset_GoodsSetting : {0} is not a list", key));
            continue;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            const std::string where = fmt::format("{0}[{1}]", key, i);
            // The order of the tests matters: indexing a const JSON object with a missing key is
            // undefined behaviour, so contains has to come before the lookup.
            if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) {
                Quenmark::Log::E(fmt::format("asset_GoodsSetting : {0} has no id, left out", where));
                continue;
            }
            Goods goods;
            Read(entry, "id", goods.id, where);
            Read(entry, "googleId", goods.googleId, where);
            Read(entry, "price", goods.price, where);
            Read(entry, "name", goods.name, where);
            Read(entry, "description", goods.description, where);
            Read(entry, "showShop", goods.showShop, where);
            Read(entry, "isOnce", goods.isOnce, where);
            Read(entry, "ShopShrinkShow", goods.ShopShrinkShow, where);
            Read(entry, "coinCount", goods.coinCount, where);
            Read(entry, "originCoinCount", goods.originCoinCount, where);
            Read(entry, "freeAD", goods.freeAD, where);
            Read(entry, "icon", goods.icon, where);
            Read(entry, "isPack", goods.isPack, where);
            Read(entry, "publicityMap", goods.publicityMap, where);
            Read(entry, "promotion", goods.promotion, where);
            Read(entry, "bombCount", goods.bombCount, where);
            Read(entry, "nectarCount", goods.nectarCount, where);
            Read(entry, "laserCount", goods.laserCount, where);
            Read(entry, "rocketCount", goods.rocketCount, where);
            setting.goodsLists[tier].push_back(std::move(goods));
        }
    }
    return setting;
}

std::optional<GoodsSetting> GoodsSetting::Load() {
    auto asset = engine::Resources::LoadJson("asset_GoodsSetting");
    if (!asset) {
        return std::nullopt;
    }
    return FromJson(*asset);
}

} // namespace game
