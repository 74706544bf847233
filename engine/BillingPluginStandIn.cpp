/*
 * Answers the Java billing plug-in's calls from a script. Install registers a controller object
 * whose request methods read their arguments and hand an answer to Deliver, which runs it inline,
 * runs it on another thread or holds it for ReleaseHeld. Answers reach the game through the Java
 * proxy passed with the request. One State behind a mutex holds the script, the connection, the
 * token counter and the held answers; a purchase adds to the script's owned list, which later
 * queries and restores read.
 */
#include "engine/BillingPluginStandIn.h"

#include "engine/AndroidBridge.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Used by the requesting thread and by answering threads, so the fields below the mutex are read
// and written only while it is locked.
struct State {
    std::mutex mutex;
    BillingPluginStandIn::Script script;
    std::string initKey;
    bool connected = false;
    int nextToken = 1;
    std::string lastToken;
    std::vector<std::function<void()>> held;
};

State& Shared() {
    static State state;
    return state;
}

/// Runs one answer as the script's delivery says.
void Deliver(BillingPluginStandIn::Delivery delivery, std::function<void()> answer) {
    switch (delivery) {
    case BillingPluginStandIn::Delivery::Inline: answer(); break;
    // Joined at once: the answer runs off the requesting thread but has finished when Deliver
    // returns. A callback that waits for the requesting thread would therefore never end.
    case BillingPluginStandIn::Delivery::FromThread: std::thread(std::move(answer)).join(); break;
    case BillingPluginStandIn::Delivery::Held: {
        std::lock_guard lock(Shared().mutex);
        Shared().held.push_back(std::move(answer));
        break;
    }
    }
}

// Returns a copy, so an answer can walk its lists without the lock while another thread replaces
// the script.
BillingPluginStandIn::Script Current() {
    std::lock_guard lock(Shared().mutex);
    return Shared().script;
}

JavaValue Call(const JavaValue& proxy, const char* method, JavaArgs args = {}) {
    return JavaRuntime::InvokeProxy(proxy.AsProxy(), method, std::move(args));
}

std::shared_ptr<JavaObjectStandIn> SkuObject(const BillingPluginStandIn::Sku& sku) {
    auto object = JavaObjectStandIn::Make("com.android.billingclient.api.SkuDetails");
    // Each getter owns a copy of its text, so the object does not depend on the script copy it was
    // built from.
    auto text = [](std::string value) { return [value](const JavaArgs&) { return JavaValue(value); }; };
    object->Method("getProductId", text(sku.productId))
        .Method("getTitle", text(sku.title))
        .Method("getDescription", text(sku.description))
        .Method("getFormattedPrice", text(sku.formattedPrice))
        .Method("getPriceCurrencyCode", text(sku.currency))
        .Method("getPriceAmountMicros", [micros = sku.priceMicros](const JavaArgs&) { return JavaValue(micros); });
    return object;
}

std::shared_ptr<JavaObjectStandIn> PurchaseObject(const BillingPluginStandIn::OwnedPurchase& purchase) {
    auto object = JavaObjectStandIn::Make("com.android.billingclient.api.Purchase");
    object->Method("getPurchaseToken", [token = purchase.token](const JavaArgs&) { return JavaValue(token); })
        .Method("getOrderId", [order = purchase.orderId](const JavaArgs&) { return JavaValue(order); });
    return object;
}

JavaValue Init(const JavaArgs& args) {
    // A null key is stored as an empty string.
    const std::string key = args.at(0).IsNone() ? std::string() : args.at(0).AsString();
    const JavaValue proxy = args.at(1);
    const auto script = Current();
    Deliver(script.delivery, [proxy, key, script] {
        // Only a successful connection changes the key and the connected flag. An answer other
        // than Succeed or Fail calls nothing back, so the caller keeps waiting.
        if (script.connect == BillingPluginStandIn::Answer::Succeed) {
            {
                std::lock_guard lock(Shared().mutex);
                Shared().initKey = key;
                Shared().connected = true;
            }
            // Called after the lock is released: the mutex is not recursive, and a callback that
            // sends its next request at once locks it again.
            Call(proxy, "onSucceed");
        } else if (script.connect == BillingPluginStandIn::Answer::Fail) {
            Call(proxy, "onFailed", {script.connectError, "connection failed"});
        }
    });
    return {};
}

JavaValue QueryProductDetails(const JavaArgs& args) {
    std::vector<std::string> ids = args.at(0).AsStringArray();
    const auto& subs = args.at(1).AsStringArray();
    // One-time products and subscriptions are looked up together, as one list of ids.
    ids.insert(ids.end(), subs.begin(), subs.end());
    const JavaValue proxy = args.at(2);
    Deliver(Current().delivery, [proxy, ids] {
        const auto script = Current(); // the catalogue as it is when the store answers
        if (script.details == BillingPluginStandIn::Answer::Silent) {
            return;
        }
        if (script.details != BillingPluginStandIn::Answer::Succeed) {
            Call(proxy, "onFailed", {5, "details failed"});
            return;
        }
        // Results come in catalogue order, and ids the catalogue lacks are skipped without an
        // error: asking for a and b when only a is listed gives one onLoadData, then onSucceed.
        for (const auto& sku : script.skus) {
            if (std::find(ids.begin(), ids.end(), sku.productId) != ids.end()) {
                Call(proxy, "onLoadData", {SkuObject(sku)});
            }
        }
        Call(proxy, "onSucceed");
    });
    return {};
}

JavaValue PurchaseProduct(const JavaArgs& args) {
    const std::string productId = args.at(0).AsString();
    const JavaValue proxy = args.at(1);
    // The outcome is fixed when the request is made, so a later SetScript does not change a held
    // purchase; the key check and the owned list still use the shared state at answer time.
    const auto script = Current();
    Deliver(script.delivery, [proxy, productId, script] {
        using A = BillingPluginStandIn::Answer;
        if (script.purchase == A::Silent) {
            return;
        }
        if (script.purchase == A::Cancel) {
            Call(proxy, "onCanceled");
            return;
        }
        // The token stays empty unless something is bought, and the callback below is chosen by
        // that.
        BillingPluginStandIn::OwnedPurchase paid;
        {
            std::lock_guard lock(Shared().mutex);
            // The purchase data is signed with the store's key: a bridge that holds another key cannot
            // verify it, which the plug-in reports as a configuration error.
            if (Shared().initKey != script.signingKey) {
                paid.token.clear();
            } else if (script.purchase == A::Succeed) {
                const int n = Shared().nextToken++;
                // For the product coins with n = 1 this gives the token purchase-token-coins-1 and
                // the order GPA.1001.
                paid = {{productId}, "purchase-token-" + productId + "-" + std::to_string(n),
                        "GPA." + std::to_string(1000 + n)};
                Shared().lastToken = paid.token;
                // Goes into the shared script, not the captured copy, so that later queries,
                // restores and consumes find the purchase.
                Shared().script.owned.push_back(paid);
            }
        }
        if (script.purchase == A::Succeed && !paid.token.empty()) {
            Call(proxy, "onSucceed", {paid.token, paid.orderId});
        } else {
            // 3001 is reported only when a scripted success fails the key check; a scripted
            // failure reports purchaseError whichever key is held.
            Call(proxy, "onFailed", {paid.token.empty() && script.purchase == A::Succeed ? 3001 : script.purchaseError,
                                      "purchase failed"});
        }
    });
    return {};
}

// Serves both consumePurchase and acknowledgePurchase; only consuming takes the purchase off the
// owned list. The token is argument 1 and the proxy argument 2.
JavaValue Confirm(const JavaArgs& args, bool consume) {
    const std::string token = args.at(1).AsString();
    const JavaValue proxy = args.at(2);
    const auto script = Current();
    Deliver(script.delivery, [proxy, token, script, consume] {
        if (script.acknowledge == BillingPluginStandIn::Answer::Silent) {
            return;
        }
        if (script.acknowledge != BillingPluginStandIn::Answer::Succeed) {
            Call(proxy, "onFailed", {script.acknowledgeError, "acknowledge failed"});
            return;
        }
        if (consume) {
            std::lock_guard lock(Shared().mutex);
            auto& owned = Shared().script.owned;
            // A token that matches nothing removes nothing, and the request still succeeds.
            owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const auto& p) { return p.token == token; }),
                        owned.end());
        }
        Call(proxy, "onSucceed");
    });
    return {};
}

JavaValue QueryPurchases(const JavaArgs& args) {
    const std::string type = args.at(0).AsString();
    const JavaValue proxy = args.at(1);
    // The owned list is copied here, so a purchase completed while this answer is held is not
    // reported. RestorePurchases reads the list at answer time instead.
    const auto script = Current();
    Deliver(script.delivery, [proxy, type, script] {
        if (script.queryPurchases == BillingPluginStandIn::Answer::Silent) {
            return;
        }
        if (script.queryPurchases != BillingPluginStandIn::Answer::Succeed) {
            Call(proxy, "onFailed", {5, "query failed"});
            return;
        }
        // Another type loads no purchases but still succeeds, and the type is passed back so the
        // caller can tell its queries apart.
        if (type == "inapp") {
            for (const auto& purchase : script.owned) {
                Call(proxy, "onDataLoad", {PurchaseObject(purchase)});
            }
        }
        Call(proxy, "onSucceed", {type});
    });
    return {};
}

JavaValue RestorePurchases(const JavaArgs& args) {
    const JavaValue proxy = args.at(0);
    Deliver(Current().delivery, [proxy] {
        const auto script = Current(); // the owned list as it is when the store answers
        if (script.restore == BillingPluginStandIn::Answer::Silent) {
            return;
        }
        if (script.restore != BillingPluginStandIn::Answer::Succeed) {
            // The restore callbacks start with a capital O and end in OnSuccess, not onSucceed;
            // the strings must match the names the proxy handles.
            Call(proxy, "OnFailed", {6, "restore failed"});
            return;
        }
        for (const auto& purchase : script.owned) {
            Call(proxy, "OnLoadData", {purchase.productIds, PurchaseObject(purchase)});
        }
        Call(proxy, "OnSuccess");
    });
    return {};
}

} // namespace

void BillingPluginStandIn::Install(Script script) {
    {
        // Tokens count from 1 again, and answers still held from an earlier install are dropped
        // without being run.
        std::lock_guard lock(Shared().mutex);
        Shared().script = std::move(script);
        Shared().initKey.clear();
        Shared().connected = false;
        Shared().nextToken = 1;
        Shared().lastToken.clear();
        Shared().held.clear();
    }
    auto instance = JavaObjectStandIn::Make(ControllerClass);
    instance->Method("init", Init)
        .Method("queryProductDetails", QueryProductDetails)
        .Method("purchaseProduct", PurchaseProduct)
        .Method("consumePurchase", [](const JavaArgs& args) { return Confirm(args, true); })
        .Method("acknowledgePurchase", [](const JavaArgs& args) { return Confirm(args, false); })
        .Method("queryPurchases", QueryPurchases)
        .Method("isSubscriptionValid", [](const JavaArgs&) { return JavaValue(Current().subscriptionValid); })
        .Method("isConnected", [](const JavaArgs&) {
            std::lock_guard lock(Shared().mutex);
            return JavaValue(Shared().connected);
        })
        .Method("restorePurchases", RestorePurchases);
    JavaRuntime::RegisterClass(ControllerClass)->StaticField("Instance", instance);
}

void BillingPluginStandIn::Install() { Install(Script()); }

void BillingPluginStandIn::Uninstall() {
    JavaRuntime::UnregisterClass(ControllerClass);
    std::lock_guard lock(Shared().mutex);
    // Held answers are dropped, not delivered; the script and the connection state stay until the
    // next Install.
    Shared().held.clear();
}

void BillingPluginStandIn::SetScript(Script script) {
    std::lock_guard lock(Shared().mutex);
    // Replaces the owned list too, so purchases made so far are gone unless the new script lists
    // them. The key, connection and token counter are kept.
    Shared().script = std::move(script);
}

void BillingPluginStandIn::SetConnected(bool connected) {
    std::lock_guard lock(Shared().mutex);
    Shared().connected = connected;
}

std::size_t BillingPluginStandIn::ReleaseHeld() {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(Shared().mutex);
        // Takes the list out so that answers run without the lock. A request made by one of them
        // under Held delivery lands in the now empty shared list and waits for the next release.
        held.swap(Shared().held);
    }
    // One thread runs the answers in the order they were held, and the join means they are done
    // before the count is returned.
    std::thread([&held] {
        for (auto& answer : held) {
            answer();
        }
    }).join();
    return held.size();
}

std::string BillingPluginStandIn::LastToken() {
    std::lock_guard lock(Shared().mutex);
    return Shared().lastToken;
}

} // namespace engine
