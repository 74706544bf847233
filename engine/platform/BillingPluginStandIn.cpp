/*
 * Answers the Java billing calls from a script kept in shared state. A call that takes a proxy
 * returns an empty value, and its result reaches the proxy through Deliver: inline, from a thread,
 * or held until ReleaseHeld. A purchase is signed with the script's private key, checked against
 * the public key given to init, and then listed as owned and unconfirmed until it is consumed or
 * acknowledged. Unconfirmed purchases are also written to a file that Install reads back. One
 * mutex guards the state and is released before a proxy is called.
 */
#include "engine/platform/BillingPluginStandIn.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/formats/Base64.h"
#include "engine/io/Files.h"
#include "engine/platform/AndroidBridge.h"

#include <nlohmann/json.hpp>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Everything here is read and written under the mutex. The script's owned list doubles as the
// store's live list: a paid purchase is appended to it and consuming one removes it.
struct State {
    std::mutex mutex;
    BillingPluginStandIn::Script script;
    std::string initKey;
    bool connected = false;
    int nextToken = 1;
    std::string lastToken;
    std::vector<std::string> unconfirmed; ///< tokens of paid purchases neither consumed nor acknowledged
    // Answers waiting for ReleaseHeld, oldest first.
    std::vector<std::function<void()>> held;
};

State& Shared() {
    static ProcessState<State> state{"engine::BillingPluginStandIn::State"};
    return *state;
}

std::filesystem::path RecordPath() { return Application::persistentDataPath() / BillingPluginStandIn::RecordFileName; }

/// Writes the unconfirmed purchases; the caller holds the state's lock, so writes keep their order.
void WriteRecordLocked(State& state) {
    nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
    for (const auto& purchase : state.script.owned) {
        // Only an owned purchase whose token is still unconfirmed is written: with A and B owned
        // and B alone unconfirmed, the file lists just B.
        if (std::find(state.unconfirmed.begin(), state.unconfirmed.end(), purchase.token) != state.unconfirmed.end()) {
            purchases.push_back(
                {{"productIds", purchase.productIds}, {"token", purchase.token}, {"orderId", purchase.orderId}});
        }
    }
    const nlohmann::ordered_json record{{"version", 1}, {"nextToken", state.nextToken}, {"purchases", purchases}};
    // The store's own storage, not the game's: a write it cannot make only loses the purchase over a restart.
    (void)WriteFileAtomic(RecordPath(), record.dump());
}

/// Adds the record's unconfirmed purchases to the owned ones; a missing or unreadable record adds none.
void ReadRecordLocked(State& state) {
    const auto bytes = FileSystem::Default().ReadAll(RecordPath());
    if (!bytes) {
        return;
    }
    // Exceptions are off, so text that is not JSON becomes a discarded value, which the
    // is_object() test turns away.
    const auto record = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!record.is_object() || !record.contains("purchases") || !record["purchases"].is_array()) {
        return;
    }
    if (record.contains("nextToken") && record["nextToken"].is_number_integer()) {
        // The counter only moves up, so tokens from before a restart are not handed out again:
        // after three purchases the record holds 4, Install resets the counter to 1, and the
        // larger value, 4, numbers the next purchase.
        state.nextToken = std::max(state.nextToken, record["nextToken"].get<int>());
    }
    for (const auto& item : record["purchases"]) {
        // A malformed entry is skipped by itself and the others still load. The order id is
        // optional and stays empty when absent.
        if (!item.is_object() || !item.contains("token") || !item["token"].is_string() ||
            !item.contains("productIds") || !item["productIds"].is_array()) {
            continue;
        }
        BillingPluginStandIn::OwnedPurchase purchase;
        purchase.token = item["token"].get<std::string>();
        for (const auto& id : item["productIds"]) {
            if (id.is_string()) {
                purchase.productIds.push_back(id.get<std::string>());
            }
        }
        if (item.contains("orderId") && item["orderId"].is_string()) {
            purchase.orderId = item["orderId"].get<std::string>();
        }
        // The token is copied before the next line moves the purchase away. Being on both lists
        // keeps the purchase in the file at the next write.
        state.unconfirmed.push_back(purchase.token);
        state.script.owned.push_back(std::move(purchase));
    }
}

/// Runs one answer as the script's delivery says.
void Deliver(BillingPluginStandIn::Delivery delivery, std::function<void()> answer) {
    // Callers must not hold the state's mutex: the Held case locks it here, and several answers
    // lock it themselves.
    switch (delivery) {
    case BillingPluginStandIn::Delivery::Inline: answer(); break;
    // Joined at once, so the answer runs on another thread but has finished before the Java call
    // returns.
    case BillingPluginStandIn::Delivery::FromThread: std::thread(std::move(answer)).join(); break;
    case BillingPluginStandIn::Delivery::Held: {
        std::lock_guard lock(Shared().mutex);
        Shared().held.push_back(std::move(answer));
        break;
    }
    }
}

// Returns a copy, so an answer can walk the lists and call proxies without the lock. Later changes
// to the shared script do not reach a copy already taken.
BillingPluginStandIn::Script Current() {
    std::lock_guard lock(Shared().mutex);
    return Shared().script;
}

JavaValue Call(const JavaValue& proxy, const char* method, JavaArgs args = {}) {
    return JavaRuntime::InvokeProxy(proxy.AsProxy(), method, std::move(args));
}

std::shared_ptr<JavaObjectStandIn> SkuObject(const BillingPluginStandIn::Sku& sku) {
    auto object = JavaObjectStandIn::Make("com.android.billingclient.api.SkuDetails");
    // Makes a getter that owns its text, so the object stays usable after the script copy it was
    // built from is gone.
    auto text = [](std::string value) { return [value](const JavaArgs&) { return JavaValue(value); }; };
    object->Method("getProductId", text(sku.productId))
        .Method("getTitle", text(sku.title))
        .Method("getDescription", text(sku.description))
        .Method("getFormattedPrice", text(sku.formattedPrice))
        .Method("getPriceCurrencyCode", text(sku.currency))
        .Method("getPriceAmountMicros", [micros = sku.priceMicros](const JavaArgs&) { return JavaValue(micros); });
    return object;
}

/// The purchase data the store signs.
std::string PurchaseData(const BillingPluginStandIn::OwnedPurchase& purchase) {
    // This JSON type sorts its keys, so the same purchase always gives the same bytes. Signing and
    // verifying depend on that.
    return nlohmann::json{
        {"orderId", purchase.orderId}, {"productIds", purchase.productIds}, {"purchaseToken", purchase.token}}
        .dump();
}

// Signs once while building, so getOriginalJson and getSignature hand out a matching pair. If Sign
// cannot use the key, the signature is empty and the object is still returned.
std::shared_ptr<JavaObjectStandIn> PurchaseObject(const BillingPluginStandIn::OwnedPurchase& purchase,
                                                  const std::string& signingKeyPem) {
    const std::string data = PurchaseData(purchase);
    const std::string signature = BillingPluginStandIn::Sign(signingKeyPem, data);
    auto object = JavaObjectStandIn::Make("com.android.billingclient.api.Purchase");
    object->Method("getPurchaseToken", [token = purchase.token](const JavaArgs&) { return JavaValue(token); })
        .Method("getOrderId", [order = purchase.orderId](const JavaArgs&) { return JavaValue(order); })
        .Method("getOriginalJson", [data](const JavaArgs&) { return JavaValue(data); })
        .Method("getSignature", [signature](const JavaArgs&) { return JavaValue(signature); });
    return object;
}

// A deleter with the free function fixed at compile time, so the smart pointer needs no stored
// function pointer. It accepts only functions returning void, which is why the BIO in Sign uses
// BIO_free_all and not BIO_free, which returns an int.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Freer<EVP_MD_CTX, EVP_MD_CTX_free>>;

// The public key is kept only when the connection succeeds. PurchaseProduct verifies against it,
// so a purchase without a successful init ends in the invalid signature answer. Answers other than
// Succeed and Fail send no callback.
JavaValue Init(const JavaArgs& args) {
    const std::string key = args.at(0).IsNone() ? std::string() : args.at(0).AsString();
    const JavaValue proxy = args.at(1);
    const auto script = Current();
    Deliver(script.delivery, [proxy, key, script] {
        if (script.connect == BillingPluginStandIn::Answer::Succeed) {
            {
                std::lock_guard lock(Shared().mutex);
                Shared().initKey = key;
                Shared().connected = true;
            }
            // Sent after the lock's block has closed, because the proxy may call straight back
            // into a method such as isConnected, which takes the same mutex.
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
    // Both id lists are searched as one. Results follow the order of the script's catalogue, not
    // of the request; an id missing from the catalogue is passed over, and onSucceed ends the
    // answer even when nothing matched.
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
    // The outcome and signing key are fixed at the call: a held purchase does not see a SetScript
    // made before its release. The init key and the token counter are read when the answer runs.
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
        if (script.purchase != A::Succeed) {
            Call(proxy, "onFailed", {script.purchaseError, "purchase failed"});
            return;
        }
        BillingPluginStandIn::OwnedPurchase paid;
        std::string initKey;
        {
            std::lock_guard lock(Shared().mutex);
            // The number goes into both ids: the first purchase of "gems" gets the token
            // "purchase-token-gems-1" and the order "GPA.1001". It is used up even if the
            // signature check below fails.
            const int n = Shared().nextToken++;
            paid = {{productId},
                    "purchase-token-" + productId + "-" + std::to_string(n),
                    "GPA." + std::to_string(1000 + n)};
            initKey = Shared().initKey;
        }
        // The store signs the purchase data; the plug-in accepts it only when the signature verifies with
        // the public key it was started with, and reports anything else as a configuration error.
        const std::string data = PurchaseData(paid);
        if (!BillingPluginStandIn::Verify(initKey, data, BillingPluginStandIn::Sign(script.signingKeyPem, data))) {
            Call(proxy, "onFailed", {3001, "signature invalid"});
            return;
        }
        {
            // Recorded only after the signature check and before onSucceed, so the callback can
            // confirm the token at once, and a game that stops inside it finds the purchase again
            // at the next Install.
            std::lock_guard lock(Shared().mutex);
            Shared().lastToken = paid.token;
            Shared().script.owned.push_back(paid);
            Shared().unconfirmed.push_back(paid.token);
            WriteRecordLocked(Shared());
        }
        Call(proxy, "onSucceed", {paid.token, paid.orderId});
    });
    return {};
}

// Serves both ways of confirming. Consuming also removes the purchase from the owned list, while
// acknowledging leaves it there for later queries and restores.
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
        {
            std::lock_guard lock(Shared().mutex);
            if (consume) {
                auto& owned = Shared().script.owned;
                std::erase_if(owned, [&](const auto& p) { return p.token == token; });
            }
            // The file is rewritten only if a token was really removed. Confirming an unknown or
            // already confirmed token therefore writes nothing and still reports success.
            if (std::erase(Shared().unconfirmed, token) > 0) {
                WriteRecordLocked(Shared());
            }
        }
        Call(proxy, "onSucceed");
    });
    return {};
}

JavaValue QueryPurchases(const JavaArgs& args) {
    const std::string type = args.at(0).AsString();
    const JavaValue proxy = args.at(1);
    // The owned list is the one at the time of the call, so a held query does not show purchases
    // made before its release, whereas RestorePurchases reads the list when it answers.
    const auto script = Current();
    Deliver(script.delivery, [proxy, type, script] {
        if (script.queryPurchases == BillingPluginStandIn::Answer::Silent) {
            return;
        }
        if (script.queryPurchases != BillingPluginStandIn::Answer::Succeed) {
            Call(proxy, "onFailed", {5, "query failed"});
            return;
        }
        // Everything owned is reported under "inapp"; another type gets no data, only the closing
        // onSucceed with its own name.
        if (type == "inapp") {
            for (const auto& purchase : script.owned) {
                Call(proxy, "onDataLoad", {PurchaseObject(purchase, script.signingKeyPem)});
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
            // The restore callbacks are spelled differently from the others: a capital first
            // letter, and OnSuccess where the rest use onSucceed.
            Call(proxy, "OnFailed", {6, "restore failed"});
            return;
        }
        for (const auto& purchase : script.owned) {
            Call(proxy, "OnLoadData", {purchase.productIds, PurchaseObject(purchase, script.signingKeyPem)});
        }
        Call(proxy, "OnSuccess");
    });
    return {};
}

} // namespace

void BillingPluginStandIn::Install(Script script) {
    {
        std::lock_guard lock(Shared().mutex);
        // The script must be in place before the record is read, because ReadRecordLocked appends
        // to its owned list; the counter must be reset before that too, as the record can only
        // raise it.
        Shared().script = std::move(script);
        Shared().initKey.clear();
        Shared().connected = false;
        Shared().nextToken = 1;
        Shared().lastToken.clear();
        Shared().unconfirmed.clear();
        Shared().held.clear();
        ReadRecordLocked(Shared());
    }
    auto instance = JavaObjectStandIn::Make(ControllerClass);
    instance->Method("init", Init)
        .Method("queryProductDetails", QueryProductDetails)
        .Method("purchaseProduct", PurchaseProduct)
        .Method("consumePurchase", [](const JavaArgs& args) { return Confirm(args, true); })
        .Method("acknowledgePurchase", [](const JavaArgs& args) { return Confirm(args, false); })
        .Method("queryPurchases", QueryPurchases)
        .Method("isSubscriptionValid", [](const JavaArgs&) { return JavaValue(Current().subscriptionValid); })
        .Method("isConnected",
                [](const JavaArgs&) {
                    std::lock_guard lock(Shared().mutex);
                    return JavaValue(Shared().connected);
                })
        .Method("restorePurchases", RestorePurchases);
    // Registered after the state is ready, so the first call through the instance already finds
    // the new script and the restored purchases.
    JavaRuntime::RegisterClass(ControllerClass)->StaticField("Instance", instance);
}

void BillingPluginStandIn::Install() { Install(Script()); }

void BillingPluginStandIn::Uninstall() {
    JavaRuntime::UnregisterClass(ControllerClass);
    std::lock_guard lock(Shared().mutex);
    // Held answers are dropped without being run. The rest of the state stays until the next
    // Install, and the purchase file is not touched.
    Shared().held.clear();
}

void BillingPluginStandIn::SetScript(Script script) {
    std::lock_guard lock(Shared().mutex);
    // Replaces the owned list together with the answers; the connection, init key, token counter
    // and held answers stay as they are.
    Shared().script = std::move(script);
}

void BillingPluginStandIn::SetConnected(bool connected) {
    std::lock_guard lock(Shared().mutex);
    // Changes only what isConnected reports; the other calls do not look at this flag.
    Shared().connected = connected;
}

std::size_t BillingPluginStandIn::ReleaseHeld() {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(Shared().mutex);
        // Swapping empties the queue under the lock and lets the answers run without it. An answer
        // that causes another held call puts it in the fresh queue, where it waits for the next
        // release.
        held.swap(Shared().held);
    }
    // One thread runs the answers in the order they were queued and is joined here, so their
    // callbacks are done before the count is returned.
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

// Returns the Base64 of a SHA-256 signature, or an empty text when the key is empty or does not
// load, or when signing fails. OpenSSL's error queue is cleared on the failures that reach it, so
// that later calls on this thread do not pick up old errors.
std::string BillingPluginStandIn::Sign(const std::string& privateKeyPem, const std::string& data) {
    if (privateKeyPem.empty()) {
        return {};
    }
    // The BIO reads the caller's string in place without copying it, so the string has to outlive
    // it.
    std::unique_ptr<BIO, Freer<BIO, BIO_free_all>> bio(
        BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size())));
    // No passphrase callback: an encrypted key is not prompted for, it just fails.
    Key key(bio ? PEM_read_bio_PrivateKey(
                      bio.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr)
                : nullptr);
    DigestContext context(EVP_MD_CTX_new());
    std::size_t length = 0;
    // With no output buffer, EVP_DigestSign only reports the largest size the signature can have,
    // which sizes the buffer for the real call.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1) {
        ERR_clear_error();
        return {};
    }
    std::vector<std::uint8_t> signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1) {
        ERR_clear_error();
        return {};
    }
    // The second call stores the true length, which for some key types is below the maximum;
    // without the trim, unused bytes would be encoded too.
    signature.resize(length);
    return Base64::Encode(signature);
}

// The key is the Base64 of a DER public key without PEM header lines. Text that does not decode,
// or decodes to nothing, counts as not verified, and that is how a purchase with no init key is
// refused.
bool BillingPluginStandIn::Verify(const std::string& publicKeyBase64, const std::string& data,
                                  const std::string& signature) {
    const auto der = Base64::Decode(publicKeyBase64);
    const auto signatureBytes = Base64::Decode(signature);
    if (!der || der->empty() || !signatureBytes || signatureBytes->empty()) {
        return false;
    }
    // d2i_PUBKEY moves the pointer it is given, so it works on a separate cursor.
    const unsigned char* cursor = der->data();
    Key key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der->size())));
    DigestContext context(EVP_MD_CTX_new());
    // Compared with 1 because OpenSSL reports a mismatch as 0 and other errors possibly as
    // negative values, which would count as true in a plain test.
    const bool verified = key && context &&
                          EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
                          EVP_DigestVerify(context.get(), signatureBytes->data(), signatureBytes->size(),
                                           reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    // A key that does not parse or a signature that does not match leaves OpenSSL errors on this
    // thread's queue; they must not reach the next caller.
    ERR_clear_error();
    return verified;
}

} // namespace engine
