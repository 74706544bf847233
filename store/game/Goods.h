#pragma once

#include "engine/formats/Decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// The product ids the store, the offers and the piggy bank name in code.
struct PurchaseConfig {
    static constexpr const char* StarterPack = "starterpack";
    static constexpr const char* RemovePopupAds = "removepopupads";
    static constexpr const char* SpecialOffer = "specialoffer";
    static constexpr const char* LevelClear = "levelclear";
    static constexpr const char* DontGiveUp = "dontgiveup";
    static constexpr const char* WeekendSale = "weekendsale";
    static constexpr const char* PiggyBank = "piggybank";
};

/// One sellable good: authored in the goods asset, its store price copied in at run time.
struct Goods {
    std::string id;
    std::string googleId; ///< the store's id; the game's id when empty in the asset
    float price = 0.0f;   ///< list price in US dollars
    std::string name;     ///< text key of the display name
    std::string description;
    bool showShop = false;
    bool isOnce = false;
    bool ShopShrinkShow = false;
    int coinCount = 0;
    float originCoinCount = 0.0f;
    bool freeAD = false;
    std::string icon; ///< picture key, empty for none
    bool isPack = false;
    std::string publicityMap; ///< template key of a pack row's decoration, empty for none
    std::string promotion;    ///< template key of a pack row's badge, empty for none
    int bombCount = 0;
    int nectarCount = 0;
    int laserCount = 0;
    int rocketCount = 0;
    engine::Decimal LocalizedPrice;
    std::string IsoCurrencyCode = "USD";
    bool isInit = false;

    /// The buy button's text: "Loading..." (localised) until the store price arrived, then the currency,
    /// a space and the price rounded half to even to 2 places (0 from 1000 on), never padded.
    std::string GetPrice() const;
};

/// One price tier's catalogue: the ids in asset order and the goods by id.
struct PurchaseGoodData {
    std::vector<std::string> goodsIdList;
    std::map<std::string, Goods> goodsData;
};

/// The goods asset "asset_GoodsSetting": four ordered lists, list N being price tier N - 1.
struct GoodsSetting {
    std::array<std::vector<Goods>, 4> goodsLists;

    /// Reads the asset strictly: a list that is not an array is empty, a good that is not an object
    /// or lacks a text id is left out; each rejection is logged. Unknown keys are ignored.
    static GoodsSetting FromJson(const nlohmann::json& asset);
    /// The shipped asset from the built-in resources; nothing when it is missing or not JSON.
    static std::optional<GoodsSetting> Load();
};

} // namespace game
