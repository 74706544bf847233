/*
 * Builds the events for coins and boosters gained or spent, for the store and booster windows, and
 * for purchases. Events that need the player's state take a fresh snapshot with ReadProfile and
 * give its level to SendLevel; the booster windows get their level from the caller, and the plain
 * store events go through Send without one. The detailed purchase events share helpers for the
 * product fields and the scene text, so changing a helper changes several events at once.
 */
#include "analytics/game/GameAnalytics.h"
#include "engine/formats/CultureInfo.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "runtime/services/IProduct.h"

#include <string>

// The events of coins and boosters gained and spent, the booster and store windows and purchases.

namespace game {

namespace {

/// What the economy events read from the profile when they start.
struct Profile {
    int level = 1;    ///< the current level index + 1
    int topest = 0;   ///< the highest unlocked level's index
    int boosters = 0; ///< the four booster counts added
};

// Without a role the defaults stay, and events still go out with level 1, highest index 0 and no
// boosters. The values are those at the moment of the call, so it matters whether the caller
// changes the stock before or after sending.
Profile ReadProfile() {
    Profile profile;
    if (const RoleComponent* role = GameManager::Role()) {
        // Only this value is raised by one. A player on the highest unlocked level, index 41, is
        // sent as level 42 with "max_level_id" 41.
        profile.level = role->CurrentLevel + 1;
        profile.topest = role->TopestLevel();
        profile.boosters = role->BoomCount() + role->PaintCount() + role->HLaserCount() + role->VLaserCount();
    }
    return profile;
}

// A missing text and an empty one look the same in the event.
std::string OrEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }

} // namespace

// The known types are single bits, not a running number. Anything else, such as 3, gives empty
// text, and SendToolGet still sends the event with it.
std::string_view GameAnalytics::ToolName(int type) {
    switch (type) {
    case 1: return "tool_lighting";
    case 2: return "tool_rocket";
    case 4: return "tool_bomb";
    case 8: return "tool_rainbow";
    default: return "";
    }
}

// The id "gift" gives "gift_store_pv" for the store and "gift_dialog_pv" otherwise.
std::string GameAnalytics::PurchaseScene(std::string_view id, bool isStore) {
    return std::string(id) + (isStore ? "_store_pv" : "_dialog_pv");
}

// The same three keys are present with or without a product, so the events keep their shape;
// without one they hold empty text, "0" and empty text. The price is sent as text, not as a
// number.
std::vector<Kelvra::EventParameter> GameAnalytics::ProductParameters(const Kelvra::IProduct* product) {
    std::vector<Kelvra::EventParameter> parameters;
    parameters.emplace_back("order_id", product != nullptr ? OrEmpty(product->OrderId()) : std::string());
    // The runtime's default text of the decimal price in the device's culture, as the backends have it.
    parameters.emplace_back(
        "price", product != nullptr ? engine::CultureInfo::CurrentCulture().FormatDecimal(product->LocalizedPrice())
                                    : std::string("0"));
    parameters.emplace_back("currency", product != nullptr ? OrEmpty(product->IsoCurrencyCode()) : std::string());
    return parameters;
}

// The new balance comes from the caller and is not read from the profile, so it has to include the
// coins just added if "current" is to show them.
void GameAnalytics::SendCoinGet(std::string_view from, int count, int allcount) {
    const Profile profile = ReadProfile();
    SendLevel("coin_get",
              {{"scene", std::string(from)},
               {"amount", static_cast<std::int64_t>(count)},
               {"current", static_cast<std::int64_t>(allcount)},
               {"max_level_id", static_cast<std::int64_t>(profile.topest)}},
              profile.level);
}

// "current" is the caller's count, while "current_all" adds up the four booster stocks from the
// profile.
void GameAnalytics::SendToolGet(std::string_view from, int type, int count, int allcount) {
    const Profile profile = ReadProfile();
    SendLevel("tool_get",
              {{"scene", std::string(from)},
               {"which", std::string(ToolName(type))},
               {"amount", static_cast<std::int64_t>(count)},
               {"current", static_cast<std::int64_t>(allcount)},
               {"current_all", static_cast<std::int64_t>(profile.boosters)},
               {"max_level_id", static_cast<std::int64_t>(profile.topest)}},
              profile.level);
}

// Has the same parameters as SendCoinGet, so gains and spending can be compared key by key.
void GameAnalytics::SendCoinUse(std::string_view from, int count, int allcount) {
    const Profile profile = ReadProfile();
    SendLevel("coin_use",
              {{"scene", std::string(from)},
               {"amount", static_cast<std::int64_t>(count)},
               {"current", static_cast<std::int64_t>(allcount)},
               {"max_level_id", static_cast<std::int64_t>(profile.topest)}},
              profile.level);
}

// Unlike in the other economy events, from goes into "which", and the scene follows from the
// level. Level 42 is "classic"; CurrentLevel 999999 makes level 1000000, the first to be
// "daily_challenge".
void GameAnalytics::SendToolUse(std::string_view from, int count, int allcount) {
    const Profile profile = ReadProfile();
    SendLevel("level_tool_use",
              {{"which", std::string(from)},
               {"amount", static_cast<std::int64_t>(count)},
               {"current", static_cast<std::int64_t>(allcount)},
               {"current_all", static_cast<std::int64_t>(profile.boosters)},
               {"scene", std::string(profile.level < 1000000 ? "classic" : "daily_challenge")},
               {"max_level_id", static_cast<std::int64_t>(profile.topest)}},
              profile.level);
}

// This and the next three window events send the caller's level unchanged, without reading the
// profile or adding one.
void GameAnalytics::BuyPropDialogShown(int level, std::string_view which) {
    SendLevel("tool_buy_dialog_pv", {{"which", std::string(which)}}, level);
}

// enough goes out as a plain number, not through Flag as outofCoin does in the close event.
void GameAnalytics::BuyProp(int level, std::string_view which, int enough) {
    SendLevel("tool_buy_dialog_buy", {{"which", std::string(which)}, {"enough", static_cast<std::int64_t>(enough)}},
              level);
}

void GameAnalytics::BuyPropDialogClosed(int level, std::string_view which, bool outofCoin) {
    SendLevel("tool_buy_dialog_close", {{"which", std::string(which)}, {"out_of_coin", Flag(outofCoin)}}, level);
}

void GameAnalytics::OutofCoinDialogShown(int level, std::string_view which) {
    SendLevel("outof_coin_dialog_pv", {{"which", std::string(which)}}, level);
}

// The rank is zero-based: 0 is sent as group 1.
void GameAnalytics::OpenStore(int rank) { Send("store_pv", {{"configGroup", static_cast<std::int64_t>(rank + 1)}}); }

// The five short store events put id into "p_id", whereas PurchaseSuccess and PurchaseFailed put
// googleId there.
void GameAnalytics::ShowPurchaseWindow(std::string_view id) { Send("pd_show_pv", {{"p_id", std::string(id)}}); }

void GameAnalytics::BuyClick(std::string_view id) { Send("pd_buy_click", {{"p_id", std::string(id)}}); }

void GameAnalytics::BuySuccess(std::string_view id) { Send("pd_buy_done", {{"p_id", std::string(id)}}); }

void GameAnalytics::BuyCancled(std::string_view id) { Send("pd_buy_cancled", {{"p_id", std::string(id)}}); }

void GameAnalytics::BuyFail(std::string_view id) { Send("pd_buy_failed", {{"p_id", std::string(id)}}); }

// id serves only to build the scene. purchaseCount is sent as "index" without any change, so the
// caller decides whether it includes this purchase.
void GameAnalytics::PurchaseSuccess(std::string_view id, std::string_view googleId, bool isStore,
                                    const Kelvra::IProduct* product, int purchaseCount) {
    const Profile profile = ReadProfile();
    std::vector<Kelvra::EventParameter> parameters{{"p_id", std::string(googleId)}};
    // The returned list is a temporary that the loop keeps alive, so its elements can be moved out
    // instead of copied.
    for (auto& parameter : ProductParameters(product)) {
        parameters.push_back(std::move(parameter));
    }
    parameters.emplace_back("index", static_cast<std::int64_t>(purchaseCount));
    parameters.emplace_back("scene", PurchaseScene(id, isStore));
    // The list is given away here and must not be used afterwards.
    SendLevel("on_purchase", std::move(parameters), profile.level);
}

// Takes no product, so the event has the error text but neither order, price nor currency.
void GameAnalytics::PurchaseFailed(std::string_view id, std::string_view googleId, bool isStore,
                                   std::string_view error_msg) {
    const Profile profile = ReadProfile();
    SendLevel(
        "on_purchase_failed",
        {{"p_id", std::string(googleId)}, {"error_msg", std::string(error_msg)}, {"scene", PurchaseScene(id, isStore)}},
        profile.level);
}

// Close to PurchaseSuccess, but the product goes under "product_id" and there is no "index". A
// null product is still reported, with the filler values.
void GameAnalytics::PurchaseSuccess1(std::string_view id, std::string_view productid, bool isStore,
                                     const Kelvra::IProduct* product) {
    const Profile profile = ReadProfile();
    std::vector<Kelvra::EventParameter> parameters{{"product_id", std::string(productid)}};
    for (auto& parameter : ProductParameters(product)) {
        parameters.push_back(std::move(parameter));
    }
    parameters.emplace_back("scene", PurchaseScene(id, isStore));
    SendLevel("iap_pay_success", std::move(parameters), profile.level);
}

// Differs from PurchaseSuccess1 in its treatment of null: without a product no event is sent at
// all. The test comes first, so the profile is not read in that case either.
void GameAnalytics::PurchaseFailed1(std::string_view id, std::string_view productid, bool isStore,
                                    const Kelvra::IProduct* product) {
    if (product == nullptr) {
        return; // a purchase that never started
    }
    const Profile profile = ReadProfile();
    std::vector<Kelvra::EventParameter> parameters{{"product_id", std::string(productid)}};
    for (auto& parameter : ProductParameters(product)) {
        parameters.push_back(std::move(parameter));
    }
    parameters.emplace_back("scene", PurchaseScene(id, isStore));
    SendLevel("iap_pay_failed", std::move(parameters), profile.level);
}

} // namespace game
