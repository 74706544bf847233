#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The store billing plug-in's Android half, in process: the class "com.kelvra.purchasing.PurchaseController"
// with its static "Instance" and the nine methods the billing bridge calls. Each request is answered through
// the callback proxy it was given, as scripted: inside the call, from a thread of the stand-in's own
// (joined before the call returns), or held until ReleaseHeld. A paid purchase's data is signed with the
// store's private key (RSA, SHA-256) and checked against the public key given to "init" (Base64 of its
// DER form), as the store's plug-in does: a signature that does not verify fails the purchase with 3001.
// A paid purchase stays unconfirmed until it is consumed or acknowledged, and the store keeps it over a
// restart, as the billing service does: the unconfirmed ones are in a record of the stand-in's own in
// the data folder, which "Install" reads back. Safe from any thread; every crossing is recorded by JavaRuntime.

namespace engine {

class BillingPluginStandIn {
public:
    static constexpr const char* ControllerClass = "com.kelvra.purchasing.PurchaseController";
    /// The unconfirmed purchases, UTF-8 JSON written via scratch, flush and rename:
    ///   {"version": 1, "nextToken": int, "purchases": [{"productIds": [text], "token": text, "orderId": text}]}
    static constexpr const char* RecordFileName = "billing_standin_unconfirmed.json";

    enum class Delivery { Inline, FromThread, Held };
    enum class Answer { Succeed, Fail, Cancel, Silent };

    struct Sku {
        std::string productId;
        std::string title;
        std::string description;
        std::string formattedPrice;
        std::string currency = "USD";
        std::int64_t priceMicros = 0;
    };
    struct OwnedPurchase {
        std::vector<std::string> productIds;
        std::string token;
        std::string orderId;
    };
    struct Script {
        Delivery delivery = Delivery::FromThread;
        Answer connect = Answer::Succeed;
        std::int32_t connectError = 3;
        Answer details = Answer::Succeed;
        Answer queryPurchases = Answer::Succeed;
        Answer purchase = Answer::Succeed; ///< Cancel: the player closed the sheet
        std::int32_t purchaseError = 6;
        Answer acknowledge = Answer::Succeed;
        std::int32_t acknowledgeError = 8;
        Answer restore = Answer::Succeed;
        std::string signingKeyPem; ///< the store's private key (PEM); empty: purchases go unsigned
        bool subscriptionValid = false;
        std::vector<Sku> skus;            ///< what the store describes
        std::vector<OwnedPurchase> owned; ///< what a restore reports; a paid purchase is added, and
                                          ///< Install adds the record's unconfirmed ones
    };

    /// Registers the class with a fresh "Instance", the record's unconfirmed purchases owned; not connected
    /// until "init" succeeds.
    static void Install(Script script);
    static void Install();
    static void Uninstall();
    /// Replaces the script, owned purchases included; keeps the connection and the key given to "init".
    static void SetScript(Script script);
    static void SetConnected(bool connected);
    /// Answers every held request, from a stand-in thread (joined); returns how many.
    static std::size_t ReleaseHeld();
    /// The token of the latest paid purchase.
    static std::string LastToken();

    /// Base64 of the RSA SHA-256 signature of `data` with the PEM private key; empty when the key is unusable.
    static std::string Sign(const std::string& privateKeyPem, const std::string& data);
    /// Whether `signature` (Base64) is the signature of `data` under the public key (Base64 of its DER form).
    static bool Verify(const std::string& publicKeyBase64, const std::string& data, const std::string& signature);
};

} // namespace engine
