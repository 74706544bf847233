#pragma once

#include "engine/platform/AttributionAdRevenue.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// In-process stand-ins for the SDKs the analytics hands its data to. Each writes what it is handed to
// the SDK call log (engine/platform/SdkCallLog.h) and answers as the real SDK does; tests script each answer:
// at once, as a failure, held until the test releases it, or from another thread. Tokens never reach
// the log in clear. Safe from any thread.

namespace engine {

/// How a stand-in answers its next asynchronous calls.
enum class SdkReply {
    Answer,     ///< at once, on the caller's dispatch context (posted when it has one)
    Fail,       ///< at once, as a failure
    Hold,       ///< kept until the test releases it
    FromThread, ///< from a thread of the stand-in's own
};

/// A value the SDKs take: a 64-bit integer, a double or a text.
using SdkValue = std::variant<std::int64_t, double, std::string>;
/// Ordered key-value pairs, as handed.
using SdkParameters = std::vector<std::pair<std::string, SdkValue>>;

/// The analytics SDK and its crash reporter.
class AnalyticsSdk {
public:
    static void LogEvent(std::string name, SdkParameters parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetCrashCustomKey(const std::string& key, const std::string& value);
    static void SetCrashUserId(const std::string& identifier);
};

/// The social-network SDK.
class SocialSdk {
public:
    struct AppLinkResult {
        std::string Url;
        std::string TargetUrl;
    };

    static bool IsInitialized();
    /// `onInitComplete` runs once the start ends (IsInitialized tells how); `onHideGame(shown)` when the
    /// game is hidden behind the SDK's own screens or shown again.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame);
    static void ActivateApp();
    static void FetchDeferredAppLinkData(std::function<void(const AppLinkResult&)> callback);
    static void LogAppEvent(std::string name, std::optional<float> valueToSum, SdkParameters parameters);
    static void LogPurchase(float amount, const std::optional<std::string>& currency, const SdkParameters& parameters);

    static void ScriptInit(SdkReply reply);
    /// Ends a held start; false when none is held.
    static bool CompleteInit(bool succeed);
    static void SetDeferredLink(std::string url, std::string targetUrl);
    /// Raises the game-hidden callback.
    static void ShowGame(bool shown);
    static void Reset();
};

/// The attribution SDK's record of the install's attribution.
struct AttributionRecord {
    std::optional<std::string> network;
    std::optional<std::string> campaign;
    std::optional<std::string> adgroup;
    std::optional<std::string> creative;
    std::optional<std::string> trackerName;
    std::optional<std::string> trackerToken;
};

struct AttributionConfig {
    std::string appToken;
    std::int32_t environment = 0; ///< 0 sandbox, 1 production
    bool allowSuppressLogLevel = false;
    std::int32_t logLevel = 1; ///< 1 verbose .. 7 suppress
    bool sendInBackground = false;
    bool eventBufferingEnabled = false;
    bool launchDeferredDeeplink = false;
    std::function<void(const AttributionRecord&)> attributionChanged;
    std::string callbackObjectName; ///< the scene object that receives the SDK's callbacks
};

struct AttributionEvent {
    std::string eventToken;
    std::optional<double> revenue;
    std::string currency;
    std::optional<std::string> transactionId; ///< a purchase token: logged as a digest
};

/// The attribution SDK's component on its scene object.
class AttributionSdkComponent final : public Behaviour {};

class AttributionSdk {
public:
    static constexpr const char* CallbackObjectName = "AttributionSdk";

    static void Start(AttributionConfig config);
    static void TrackEvent(const AttributionEvent& event);
    static void TrackAdRevenue(const AttributionAdRevenue& adRevenue);
    static void SetDeviceToken(const std::string& pushToken);

    static bool IsStarted();
    static AttributionConfig LastConfig();
    /// The attribution the SDK reports once started (headless: organic); nullopt reports none.
    static void ScriptAttributionOnStart(std::optional<AttributionRecord> record, SdkReply reply = SdkReply::Answer);
    /// Reports a new attribution now, on the given reply's terms (Answer posts to the starter's context).
    static void ReportAttribution(const AttributionRecord& record, SdkReply reply = SdkReply::Answer);
    static void Reset();
};

/// The push-messaging SDK.
class PushSdk {
public:
    struct Message {
        std::string From;
    };

    /// The registration token, or nullopt when the request failed.
    static void GetTokenAsync(std::function<void(std::optional<std::string>)> callback);
    static int AddTokenReceived(std::function<void(const std::string&)> handler);
    static int AddMessageReceived(std::function<void(const Message&)> handler);
    static int SubscriberCount();

    static void SetToken(std::string token);
    static void ScriptToken(SdkReply reply);
    static bool CompleteToken();
    /// The SDK's notices, as a refresh or an arriving message would raise them.
    static void DeliverToken(const std::string& token, bool fromThread = false);
    static void DeliverMessage(const Message& message, bool fromThread = false);
    static void Reset();
};

/// The install-referrer plug-in behind the Android bridge: static "getReferrer"(callback) on
/// ReferrerClass answers the callback's "onSuccess"(text) or "onError"(text), from its own thread.
class InstallReferrerStandIn {
public:
    static constexpr const char* ReferrerClass = "com.kelvra.analysis.referrer.InstallReferrerManager";
    static constexpr const char* CallbackInterface = "com.kelvra.analysis.referrer.IReferrerCallback";

    /// Registers the class (replacing it) and forgets every script: it answers the default referrer.
    static void Register();
    static void ScriptAnswer(std::string referrer);
    static void ScriptError(std::string message);
    static void ScriptHold();
    /// Answers a held request as scripted before the hold; false when none is held.
    static bool CompleteHeld(std::optional<std::string> referrer, std::string error = {});
    static int RequestCount();
};

} // namespace engine
