#include "engine/platform/SdkStandIns.h"

#include "engine/core/Dispatch.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/SdkCallLog.h"

#include <charconv>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Builds an array of two-element arrays instead of an object, so order and repeated keys both
// survive: level=3 followed by level=4 gives [["level",3],["level",4]].
Json ToJson(const SdkParameters& parameters) {
    Json list = Json::array();
    for (const auto& [key, value] : parameters) {
        Json pair = Json::array();
        pair.push_back(key);
        // The visit pushes the alternative the variant holds, so an integer stays an integer in
        // the JSON, a double a double and a text a string.
        std::visit([&](const auto& v) { pair.push_back(v); }, value);
        list.push_back(std::move(pair));
    }
    return list;
}

/// A single-precision value as the double its shortest text reads as, so 1.99f logs as 1.99.
double Widened(float value) {
    // The shortest form of a float takes far fewer than 32 characters, which leaves room for the
    // terminator written below; to_chars adds none itself, and strtod needs one.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) {
        return static_cast<double>(value);
    }
    *end = '\0';
    // A plain cast would keep the float's binary error: 1.99f becomes 1.9900000095367432 as a
    // double, while reading back "1.99" gives the double nearest 1.99.
    return std::strtod(text, nullptr);
}

// An absent text becomes JSON null, which keeps it distinct from an empty one.
Json Optional(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

/// Runs the callback as the reply asks: on `context` (posted when it is not the current one), or from a
/// thread of its own (joined, so it never outlives the call).
void Reply(SdkReply reply, DispatchContext* context, std::function<void()> callback) {
    // The join blocks the caller until the callback returns, so the caller must hold no lock the
    // callback could want. An exception that leaves the callback on this thread terminates the
    // process.
    if (reply == SdkReply::FromThread) {
        std::thread(std::move(callback)).join();
        return;
    }
    // With no context, or when already on it, the callback runs inline and has finished before
    // Reply returns. Only the posted path returns earlier. The context is a plain pointer, so it
    // must still exist when a held answer is released.
    if (context != nullptr && context != DispatchContext::Current()) {
        context->Post(std::move(callback));
        return;
    }
    callback();
}

// --- social network ---------------------------------------------------------------------------------

struct SocialState {
    std::mutex mutex;
    bool initialized = false;
    SdkReply initReply = SdkReply::Answer;
    // Room for one held start: a second Init under Hold replaces the callback kept by the first.
    std::function<void()> heldInit;
    std::function<void(bool)> onHideGame;
    SocialSdk::AppLinkResult deferredLink;
};

// The function-local static is built on first use, which the language makes thread-safe. The mutex
// inside is not recursive, so a method must not call another locking method while holding it.
SocialState& Social() {
    static ProcessState<SocialState> state{"engine::SocialStandIn::State"};
    return *state;
}

// --- attribution ------------------------------------------------------------------------------------

struct AttributionState {
    std::mutex mutex;
    bool started = false;
    AttributionConfig config;
    // The context that was current at the last Start; reports made later from elsewhere are posted
    // to it. Null until then, and after Reset.
    DispatchContext* context = nullptr;
    // Reset writes this same record again, so a change to the default has to be made in both
    // places.
    std::optional<AttributionRecord> onStart =
        AttributionRecord{"Organic", std::nullopt, std::nullopt, std::nullopt, "Organic", "organic0"};
    SdkReply onStartReply = SdkReply::Answer;
};

AttributionState& Attribution() {
    static ProcessState<AttributionState> state{"engine::AttributionStandIn::State"};
    return *state;
}

// --- push -------------------------------------------------------------------------------------------

struct PushState {
    std::mutex mutex;
    // Reset restores the same text; keep the two equal.
    std::string token = "push-token-0f5c2b7e91d44a8c";
    SdkReply reply = SdkReply::Answer;
    // Answers ready to run, in order of request. Each already carries its callback, token and
    // context.
    std::vector<std::function<void()>> held;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> tokenHandlers;
    std::vector<std::pair<int, std::function<void(const PushSdk::Message&)>>> messageHandlers;
    // Shared by both handler lists, so an id is unique across them: a token handler added first
    // gets 1 and a message handler added next gets 2. Reset leaves the counter alone, so ids from
    // before a Reset are not handed out again.
    int nextId = 1;
};

PushState& Push() {
    static ProcessState<PushState> state{"engine::PushStandIn::State"};
    return *state;
}

// --- install referrer -------------------------------------------------------------------------------

struct ReferrerState {
    std::mutex mutex;
    enum class Mode { Answer, Error, Hold } mode = Mode::Answer;
    // Register restores this same text, so the two must change together.
    std::string referrer = "utm_source=(not%20set)&utm_medium=(not%20set)";
    std::string error;
    std::vector<std::shared_ptr<AndroidJavaProxy>> held;
    int requests = 0;
};

ReferrerState& Referrer() {
    static ProcessState<ReferrerState> state{"engine::ReferrerStandIn::State"};
    return *state;
}

// An engaged `referrer` means success, even when its text is empty; nullopt selects the error
// path. The thread captures by reference, which holds because it is joined before these parameters
// go out of scope. Call it without the state's lock: a callback that asks for the referrer again
// locks from the new thread while this one waits.
void AnswerReferrer(const std::shared_ptr<AndroidJavaProxy>& callback, std::optional<std::string> referrer,
                    const std::string& error) {
    // The plug-in answers on a thread of its own.
    std::thread([&] {
        if (referrer) {
            JavaRuntime::InvokeProxy(callback, "onSuccess", {JavaValue(*referrer)});
        } else {
            JavaRuntime::InvokeProxy(callback, "onError", {JavaValue(error)});
        }
    }).join();
}

} // namespace

// --- AnalyticsSdk -----------------------------------------------------------------------------------

void AnalyticsSdk::LogEvent(std::string name, SdkParameters parameters) {
    // Taken whole into the line's maker, which runs on the log's writer thread.
    SdkCallLog::Record("analytics", "logEvent", [name = std::move(name), parameters = std::move(parameters)] {
        return Json{{"name", name}, {"params", ToJson(parameters)}};
    });
}

// The fields are built here on the calling thread, since the arguments are references that may be
// gone by the time the writer runs.
void AnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    SdkCallLog::Record("analytics", "setUserProperty", Json{{"name", name}, {"value", value}});
}

void AnalyticsSdk::SetCrashCustomKey(const std::string& key, const std::string& value) {
    SdkCallLog::Record("crash", "setCustomKey", Json{{"key", key}, {"value", value}});
}

void AnalyticsSdk::SetCrashUserId(const std::string& identifier) {
    SdkCallLog::Record("crash", "setUserId", Json{{"id", identifier}});
}

// --- SocialSdk --------------------------------------------------------------------------------------

bool SocialSdk::IsInitialized() {
    std::lock_guard lock(Social().mutex);
    return Social().initialized;
}

// Failure reaches the caller through IsInitialized alone: the completion callback runs on Fail
// too, and takes no argument.
void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    SocialState& state = Social();
    SdkCallLog::Record("social", "init");
    SdkReply reply;
    {
        std::lock_guard lock(state.mutex);
        // Stored before the hold check, so ShowGame already reaches the handler while the start is
        // still held.
        state.onHideGame = std::move(onHideGame);
        reply = state.initReply;
        if (reply == SdkReply::Hold) {
            state.heldInit = std::move(onInitComplete);
            return;
        }
        // Set before the callback runs, because the callback is expected to read IsInitialized to
        // learn the outcome.
        state.initialized = reply != SdkReply::Fail;
    }
    Reply(reply, DispatchContext::Current(), std::move(onInitComplete));
}

void SocialSdk::ActivateApp() { SdkCallLog::Record("social", "activateApp"); }

void SocialSdk::FetchDeferredAppLinkData(std::function<void(const AppLinkResult&)> callback) {
    SdkCallLog::Record("social", "fetchDeferredAppLinkData");
    AppLinkResult result;
    {
        std::lock_guard lock(Social().mutex);
        result = Social().deferredLink;
    }
    Reply(SdkReply::Answer, DispatchContext::Current(), [callback = std::move(callback), result] { callback(result); });
}

// The name, value and parameters are moved or copied into the closure, which therefore owns all it
// reads when the log's writer thread calls it.
void SocialSdk::LogAppEvent(std::string name, std::optional<float> valueToSum, SdkParameters parameters) {
    SdkCallLog::Record("social", "logAppEvent",
                       [name = std::move(name), valueToSum, parameters = std::move(parameters)] {
                           return Json{{"name", name},
                                       {"valueToSum", valueToSum ? Json(Widened(*valueToSum)) : Json(nullptr)},
                                       {"params", ToJson(parameters)}};
                       });
}

// Unlike LogAppEvent, this converts everything on the calling thread: the parameters arrive by
// reference and could not be left for the writer thread.
void SocialSdk::LogPurchase(float amount, const std::optional<std::string>& currency, const SdkParameters& parameters) {
    SdkCallLog::Record(
        "social", "logPurchase",
        Json{{"amount", Widened(amount)}, {"currency", Optional(currency)}, {"params", ToJson(parameters)}});
}

void SocialSdk::ScriptInit(SdkReply reply) {
    std::lock_guard lock(Social().mutex);
    Social().initReply = reply;
}

// Releases the start kept by Init and runs its callback inline on the calling thread, without
// going through Reply. The scripted reply stays Hold, so a following Init is held again.
bool SocialSdk::CompleteInit(bool succeed) {
    std::function<void()> held;
    {
        std::lock_guard lock(Social().mutex);
        held = std::move(Social().heldInit);
        // A moved-from std::function has an unspecified value, so it is cleared explicitly;
        // otherwise a second call might find something still held.
        Social().heldInit = nullptr;
        if (!held) {
            return false;
        }
        // Changed only when a start was held, so a stray call leaves the state as it was.
        Social().initialized = succeed;
    }
    held();
    return true;
}

void SocialSdk::SetDeferredLink(std::string url, std::string targetUrl) {
    std::lock_guard lock(Social().mutex);
    Social().deferredLink = {std::move(url), std::move(targetUrl)};
}

void SocialSdk::ShowGame(bool shown) {
    std::function<void(bool)> handler;
    {
        std::lock_guard lock(Social().mutex);
        // Copied, not moved, so the handler can be raised any number of times. Before Init and
        // after Reset it is empty and the call does nothing.
        handler = Social().onHideGame;
    }
    if (handler) {
        handler(shown);
    }
}

void SocialSdk::Reset() {
    std::lock_guard lock(Social().mutex);
    Social().initialized = false;
    Social().initReply = SdkReply::Answer;
    // A start still held is dropped here, and its completion callback does not run.
    Social().heldInit = nullptr;
    Social().onHideGame = nullptr;
    Social().deferredLink = {};
}

// --- AttributionSdk ---------------------------------------------------------------------------------

void AttributionSdk::Start(AttributionConfig config) {
    AttributionState& state = Attribution();
    SdkCallLog::Record("attribution", "start",
                       Json{{"environment", config.environment},
                            {"allowSuppressLogLevel", config.allowSuppressLogLevel},
                            {"logLevel", config.logLevel},
                            {"sendInBackground", config.sendInBackground},
                            {"eventBufferingEnabled", config.eventBufferingEnabled},
                            {"launchDeferredDeeplink", config.launchDeferredDeeplink}});
    std::optional<AttributionRecord> first;
    SdkReply reply;
    {
        std::lock_guard lock(state.mutex);
        state.started = true;
        // The move must come after the log line above, which reads the config's fields.
        state.config = std::move(config);
        state.context = DispatchContext::Current();
        first = state.onStart;
        reply = state.onStartReply;
    }
    // Done outside the lock, because ReportAttribution takes the same mutex.
    if (first) {
        ReportAttribution(*first, reply);
    }
}

void AttributionSdk::TrackEvent(const AttributionEvent& event) {
    // Currency is logged only beside a revenue; without one both fields are null, whatever
    // `currency` holds. The transaction id goes in as a digest, so equal ids can still be matched
    // across lines.
    SdkCallLog::Record("attribution", "trackEvent",
                       Json{{"eventToken", event.eventToken},
                            {"revenue", event.revenue ? Json(*event.revenue) : Json(nullptr)},
                            {"currency", event.revenue ? Json(event.currency) : Json(nullptr)},
                            {"transactionId", event.transactionId ? Json(SdkCallLog::TokenDigest(*event.transactionId))
                                                                  : Json(nullptr)}});
}

void AttributionSdk::TrackAdRevenue(const AttributionAdRevenue& adRevenue) {
    SdkCallLog::Record(
        "attribution", "trackAdRevenue",
        Json{{"source", adRevenue.source},
             {"revenue", adRevenue.revenue ? Json(*adRevenue.revenue) : Json(nullptr)},
             {"currency", adRevenue.currency},
             {"adImpressionsCount", adRevenue.adImpressionsCount ? Json(*adRevenue.adImpressionsCount) : Json(nullptr)},
             {"adRevenueNetwork", adRevenue.adRevenueNetwork},
             {"adRevenueUnit", adRevenue.adRevenueUnit},
             {"adRevenuePlacement", adRevenue.adRevenuePlacement}});
}

void AttributionSdk::SetDeviceToken(const std::string& pushToken) {
    SdkCallLog::Record("attribution", "setDeviceToken", Json{{"token", SdkCallLog::TokenDigest(pushToken)}});
}

bool AttributionSdk::IsStarted() {
    std::lock_guard lock(Attribution().mutex);
    return Attribution().started;
}

AttributionConfig AttributionSdk::LastConfig() {
    std::lock_guard lock(Attribution().mutex);
    return Attribution().config;
}

void AttributionSdk::ScriptAttributionOnStart(std::optional<AttributionRecord> record, SdkReply reply) {
    std::lock_guard lock(Attribution().mutex);
    Attribution().onStart = std::move(record);
    Attribution().onStartReply = reply;
}

// Does nothing before Start, since there is no callback or context to report to. Afterwards it
// uses the config and context of the latest Start.
void AttributionSdk::ReportAttribution(const AttributionRecord& record, SdkReply reply) {
    std::function<void(const AttributionRecord&)> callback;
    DispatchContext* context = nullptr;
    {
        std::lock_guard lock(Attribution().mutex);
        if (!Attribution().started) {
            return;
        }
        callback = Attribution().config.attributionChanged;
        context = Attribution().context;
    }
    // Fail and Hold both end without a report, and nothing is kept for a later release.
    if (!callback || reply == SdkReply::Fail || reply == SdkReply::Hold) {
        return;
    }
    Reply(reply, context, [callback, record] { callback(record); });
}

void AttributionSdk::Reset() {
    std::lock_guard lock(Attribution().mutex);
    Attribution().started = false;
    Attribution().config = {};
    Attribution().context = nullptr;
    Attribution().onStart =
        AttributionRecord{"Organic", std::nullopt, std::nullopt, std::nullopt, "Organic", "organic0"};
    Attribution().onStartReply = SdkReply::Answer;
}

// --- PushSdk ----------------------------------------------------------------------------------------

void PushSdk::GetTokenAsync(std::function<void(std::optional<std::string>)> callback) {
    SdkCallLog::Record("push", "getToken");
    PushState& state = Push();
    SdkReply reply;
    std::string token;
    {
        std::lock_guard lock(state.mutex);
        reply = state.reply;
        token = state.token;
    }
    DispatchContext* context = DispatchContext::Current();
    auto answer = [callback = std::move(callback), reply, token] {
        callback(reply == SdkReply::Fail ? std::nullopt : std::optional<std::string>(token));
    };
    if (reply == SdkReply::Hold) {
        std::lock_guard lock(state.mutex);
        // The held entry replays as a plain Answer on the requester's context, so a release from
        // another context posts the callback back to where the request was made.
        state.held.push_back([context, answer] { Reply(SdkReply::Answer, context, answer); });
        return;
    }
    Reply(reply, context, answer);
}

int PushSdk::AddTokenReceived(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(Push().mutex);
    Push().tokenHandlers.emplace_back(Push().nextId, std::move(handler));
    return Push().nextId++;
}

int PushSdk::AddMessageReceived(std::function<void(const Message&)> handler) {
    std::lock_guard lock(Push().mutex);
    Push().messageHandlers.emplace_back(Push().nextId, std::move(handler));
    return Push().nextId++;
}

int PushSdk::SubscriberCount() {
    std::lock_guard lock(Push().mutex);
    return static_cast<int>(Push().tokenHandlers.size() + Push().messageHandlers.size());
}

// Changes what later GetTokenAsync calls answer, without notifying the token handlers;
// DeliverToken does the reverse, leaving the stored token as it is.
void PushSdk::SetToken(std::string token) {
    std::lock_guard lock(Push().mutex);
    Push().token = std::move(token);
}

void PushSdk::ScriptToken(SdkReply reply) {
    std::lock_guard lock(Push().mutex);
    Push().reply = reply;
}

bool PushSdk::CompleteToken() {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(Push().mutex);
        // Swapping empties the shared list before any answer runs. A request made by one of these
        // callbacks, with the reply still Hold, lands in the fresh list and waits for the next
        // call.
        held.swap(Push().held);
    }
    for (auto& answer : held) {
        answer();
    }
    return !held.empty();
}

void PushSdk::DeliverToken(const std::string& token, bool fromThread) {
    std::vector<std::function<void(const std::string&)>> handlers;
    {
        std::lock_guard lock(Push().mutex);
        // The handlers are copied so they can run unlocked; one that subscribes another during
        // delivery does not affect this round.
        for (auto& [id, handler] : Push().tokenHandlers) {
            handlers.push_back(handler);
        }
    }
    auto run = [&] {
        for (auto& handler : handlers) {
            handler(token);
        }
    };
    // `run` refers to locals of this function, which is valid on the other thread because it is
    // joined before they are destroyed.
    fromThread ? std::thread(run).join() : run();
}

void PushSdk::DeliverMessage(const Message& message, bool fromThread) {
    std::vector<std::function<void(const Message&)>> handlers;
    {
        std::lock_guard lock(Push().mutex);
        for (auto& [id, handler] : Push().messageHandlers) {
            handlers.push_back(handler);
        }
    }
    auto run = [&] {
        for (auto& handler : handlers) {
            handler(message);
        }
    };
    fromThread ? std::thread(run).join() : run();
}

void PushSdk::Reset() {
    std::lock_guard lock(Push().mutex);
    Push().token = "push-token-0f5c2b7e91d44a8c";
    Push().reply = SdkReply::Answer;
    // Held token requests are discarded without an answer.
    Push().held.clear();
    Push().tokenHandlers.clear();
    Push().messageHandlers.clear();
}

// --- InstallReferrerStandIn -------------------------------------------------------------------------

void InstallReferrerStandIn::Register() {
    {
        std::lock_guard lock(Referrer().mutex);
        Referrer().mode = ReferrerState::Mode::Answer;
        Referrer().referrer = "utm_source=(not%20set)&utm_medium=(not%20set)";
        Referrer().error.clear();
        Referrer().held.clear();
        Referrer().requests = 0;
    }
    JavaRuntime::RegisterClass(ReferrerClass)->StaticMethod("getReferrer", [](const JavaArgs& args) {
        // A malformed call throws before it is logged or counted, so RequestCount covers
        // well-formed requests, including those held or answered with an error.
        if (args.size() != 1 || args[0].GetType() != JavaValue::Type::Proxy) {
            throw JavaException("java.lang.IllegalArgumentException", "getReferrer wants one callback");
        }
        SdkCallLog::Record("referrer", "getReferrer");
        auto callback = args[0].AsProxy();
        std::optional<std::string> referrer;
        std::string error;
        {
            std::lock_guard lock(Referrer().mutex);
            ++Referrer().requests;
            switch (Referrer().mode) {
            // Returning here releases the lock and leaves the callback unanswered until
            // CompleteHeld.
            case ReferrerState::Mode::Hold: Referrer().held.push_back(callback); return JavaValue();
            case ReferrerState::Mode::Error: error = Referrer().error; break;
            case ReferrerState::Mode::Answer: referrer = Referrer().referrer; break;
            }
        }
        AnswerReferrer(callback, referrer, error);
        return JavaValue();
    });
}

void InstallReferrerStandIn::ScriptAnswer(std::string referrer) {
    std::lock_guard lock(Referrer().mutex);
    Referrer().mode = ReferrerState::Mode::Answer;
    Referrer().referrer = std::move(referrer);
}

void InstallReferrerStandIn::ScriptError(std::string message) {
    std::lock_guard lock(Referrer().mutex);
    Referrer().mode = ReferrerState::Mode::Error;
    Referrer().error = std::move(message);
}

void InstallReferrerStandIn::ScriptHold() {
    std::lock_guard lock(Referrer().mutex);
    Referrer().mode = ReferrerState::Mode::Hold;
}

// Answers every held callback in order of arrival with these arguments; the texts set by
// ScriptAnswer and ScriptError are not consulted. The mode is unchanged, so after ScriptHold new
// requests go on being held until another script is set.
bool InstallReferrerStandIn::CompleteHeld(std::optional<std::string> referrer, std::string error) {
    std::vector<std::shared_ptr<AndroidJavaProxy>> held;
    {
        std::lock_guard lock(Referrer().mutex);
        held.swap(Referrer().held);
    }
    for (const auto& callback : held) {
        AnswerReferrer(callback, referrer, error);
    }
    // The local list still has its entries after the loop, so this tells whether anything was
    // released.
    return !held.empty();
}

int InstallReferrerStandIn::RequestCount() {
    std::lock_guard lock(Referrer().mutex);
    return Referrer().requests;
}

} // namespace engine
