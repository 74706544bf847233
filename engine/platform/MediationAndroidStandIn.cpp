/*
 * Plays the Java side of the ad bridge: Register installs classes and native functions whose
 * bodies look up a scripted answer and pass it to Deliver. Deliver runs the answer at once or
 * parks it in the shared State, where ReleaseHeld or Pump picks it up. Ad answers end as calls on
 * the callback proxy given to the constructor. State has one mutex and each ClientObject has its
 * own; neither is held while a callback runs, so a callback may call back in. Delayed answers move
 * only when Pump runs, called directly or from the frame hook.
 */
#include "engine/platform/MediationAndroidStandIn.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsPrefsStandIn.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/SdkCallLog.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;
using Self = MediationAndroidStandIn;

enum class Format { Banner, Interstitial, Reward };

// The network string decides in Answer whether a load bids first, and it also goes into the ad
// records. The format decides which method names Bind adds and which callbacks Show sends.
struct ClientClass {
    const char* name;
    const char* network;
    Format format;
};

constexpr ClientClass kClientClasses[] = {
    {"com.orvanix.ads.plugins.facebook.FacebookBannerClientImpl", "facebook", Format::Banner},
    {"com.orvanix.ads.plugins.facebook.FacebookInterstitialClientImpl", "facebook", Format::Interstitial},
    {"com.orvanix.ads.plugins.facebook.FacebookRewardClientImpl", "facebook", Format::Reward},
    {"com.orvanix.ads.plugins.google.GoogleBannerClientImpl", "google", Format::Banner},
    {"com.orvanix.ads.plugins.google.GoogleInterstitialClientImpl", "google", Format::Interstitial},
    {"com.orvanix.ads.plugins.google.GoogleRewardClientImpl", "google", Format::Reward},
    {"com.orvanix.ads.plugins.adx.AdxBannerClientImpl", "adx", Format::Banner},
    {"com.orvanix.ads.plugins.adx.AdxInterstitialClientImpl", "adx", Format::Interstitial},
    {"com.orvanix.ads.plugins.adx.AdxRewardClientImpl", "adx", Format::Reward},
    {"com.orvanix.ads.plugins.max.MaxBannerClient", "max", Format::Banner},
    {"com.orvanix.ads.plugins.max.MaxInterstitialClientImpl", "max", Format::Interstitial},
    {"com.orvanix.ads.plugins.max.MaxRewardClientImpl", "max", Format::Reward},
};

// The first string is the key under which ScriptInit stores a script. "aps" has an initialiser but
// no client class in the table above.
constexpr std::pair<const char*, const char*> kInitializers[] = {
    {"facebook", "com.orvanix.ads.plugins.facebook.FacebookInitializer"},
    {"google", "com.orvanix.ads.plugins.google.GoogleAdmobInitializer"},
    {"adx", "com.orvanix.ads.plugins.adx.AdxInitializer"},
    {"max", "com.orvanix.ads.plugins.max.MaxInitializer"},
    {"aps", "com.orvanix.ads.plugins.aps.ApsInitializer"},
};

struct Pending {
    // An absolute reading of Now(), not a delay: parked at 10.0 with a delay of 2, it holds 12.0.
    double due = 0;
    std::function<void()> run;
};

// Shared by all the registered classes. Every field is used under the mutex, and code that goes on
// to run an answer or a callback first copies or moves out what it needs and unlocks.
struct State {
    std::mutex mutex;
    std::map<std::string, Self::InitScript, std::less<>> initScripts;
    std::map<std::string, Self::UnitScript> unitScripts;
    Self::UnitScript defaultScript;
    Self::DeviceFacts device;
    std::int32_t adaptiveHeight = 150;
    // Group, then key, then value, all as text. SetExtraParameter and Initialized write it, and
    // GetExtraParameter reads it.
    std::map<std::string, std::map<std::string, std::string>> store;
    std::deque<std::function<void()>> held;
    std::vector<Pending> delayed;
    Self::CommandHandler handler = nullptr;
    std::string commandReply;
    std::uint64_t generation = 0; ///< bumped by Register: the frame hooks of older ones do nothing
    // With hookedEngine, tells which engine and registration the latest frame hook belongs to, so
    // that PumpEveryFrame does not add a second one.
    std::uint64_t hookedGeneration = 0;
    Engine* hookedEngine = nullptr;
    // Numbers the generated ad ids. Register leaves it alone, so numbering goes on after a new
    // registration instead of starting again at 1.
    std::uint64_t fills = 0;
};

State& TheState() {
    static ProcessState<State> state{"engine::MediationAndroidStandIn::State"};
    return *state;
}

// Without a current engine time stands at 0: an answer delayed by 2 seconds gets due 2.0 and stays
// parked while Pump still reads 0, but one with delay 0 is due at once.
double Now() { return Engine::HasCurrent() ? Engine::Current().RealtimeSinceStartup() : 0.0; }

/// Runs `answer` as the delivery asks.
void Deliver(Self::Delivery delivery, double delaySeconds, std::function<void()> answer) {
    switch (delivery) {
    case Self::Delivery::Inline: answer(); return;
    // The callback arrives on another thread while the caller waits in join, so a caller that
    // holds a lock the callback needs would deadlock.
    case Self::Delivery::FromThread: std::thread(std::move(answer)).join(); return;
    case Self::Delivery::Held: {
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        // Kept in order of arrival; delaySeconds plays no part here.
        state.held.push_back(std::move(answer));
        return;
    }
    case Self::Delivery::Delayed: {
        const double due = Now() + delaySeconds;
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        state.delayed.push_back({due, std::move(answer)});
        return;
    }
    }
}

// A missing argument and a none argument both read as empty text, so the method bodies can ask for
// an index without checking the count first.
std::string Text(const JavaArgs& args, std::size_t index) {
    if (index >= args.size() || args[index].IsNone()) {
        return {};
    }
    return args[index].AsString();
}

/// One unit of one client object, as the Java side keeps it.
struct UnitState {
    std::uint64_t generation = 0; ///< bumped by destroy: answers of an older generation are dropped
    // Set when a load fills. Destroy clears it, and so does showing a full-screen ad, while a
    // banner stays loaded after a show.
    bool loaded = false;
    // When true, a won bid parks its creative load in `creative` until one of the notify methods
    // decides.
    bool intercept = false;
    std::function<void()> creative; ///< the creative load waiting for the bidding decision
};

/// One Java client object: its callback object, held weakly (the bridge owns it), and its units.
struct ClientObject : std::enable_shared_from_this<ClientObject> {
    ClientClass cls;
    std::weak_ptr<AndroidJavaProxy> callback;
    // Guards `units`. It is never held together with the State mutex, so the two have no lock
    // order to keep.
    std::mutex mutex;
    // Looked up with operator[], so the first mention of a unit id creates it, not loaded and at
    // generation 0.
    std::map<std::string, UnitState> units;

    // Returns a copy, so a load or show keeps the script it began with even when ScriptUnit
    // replaces it before a parked answer runs.
    Self::UnitScript ScriptOf(const std::string& unitId) {
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        auto found = state.unitScripts.find(unitId);
        return found != state.unitScripts.end() ? found->second : state.defaultScript;
    }

    // Taken when a load or show starts and compared again in Call when its answer arrives.
    std::uint64_t Generation(const std::string& unitId) {
        std::lock_guard lock(mutex);
        return units[unitId].generation;
    }

    /// Calls the bridge back unless the unit was destroyed since `generation`.
    void Call(const std::string& unitId, std::uint64_t generation, const char* method, JavaArgs args) {
        {
            std::lock_guard lock(mutex);
            // A load started at generation 0 is dropped here if destroy has since raised the unit
            // to 1. The lock covers only this check, so the callback below can call load or
            // destroy on the same client.
            if (units[unitId].generation != generation) {
                return;
            }
        }
        if (auto proxy = callback.lock()) {
            JavaRuntime::InvokeProxy(proxy, method, std::move(args));
        }
    }

    // Without a scripted adId each call takes the next number, counted over all units: the first
    // gives "<unit>#1", and the next gives "#2" even for another unit.
    std::string AdRecord(const std::string& unitId, const Self::UnitScript& script) {
        std::string id = script.adId;
        if (id.empty()) {
            auto& state = TheState();
            std::lock_guard lock(state.mutex);
            id = unitId + "#" + std::to_string(++state.fills);
        }
        return Json{{"id", id},
                    {"revenue", script.revenue},
                    {"network_id", cls.network},
                    {"network_name", cls.network},
                    {"network_placement", unitId}}
            .dump();
    }

    static std::string ErrorRecord(std::int32_t code, const std::string& message) {
        return Json{{"code", code}, {"message", message}}.dump();
    }

    void Load(const std::string& unitId) {
        // Script and generation are fixed at the time of the request, although the answer may run
        // much later.
        const auto script = ScriptOf(unitId);
        const auto generation = Generation(unitId);
        SdkCallLog::Record("ads", "load", {{"class", cls.name}, {"unit", unitId}});
        // Captured in the answer, so the client lives until a held or delayed answer has run, even
        // if its Java object is gone by then.
        auto self = shared_from_this();
        Deliver(script.delivery, script.delaySeconds,
                [self, unitId, script, generation] { self->Answer(unitId, script, generation); });
    }

    void Answer(const std::string& unitId, const Self::UnitScript& script, std::uint64_t generation) {
        using Load = Self::UnitScript::Load;
        // Ends the load with no callback at all, for testing a network that never answers.
        if (script.load == Load::Silent) {
            return;
        }
        // Only "facebook" bids before it loads; the other networks go straight to the creative
        // load.
        const bool bidding = std::strcmp(cls.network, "facebook") == 0;
        // May run now or much later from NotifyCreative, so it copies its values: the parameters
        // of Answer are references that end with the current answer.
        auto creative = [self = shared_from_this(), unitId, script, generation] {
            if (script.load == Load::Fail) {
                self->Call(unitId, generation, "OnAdFailedToLoad",
                           {unitId, ErrorRecord(script.errorCode, script.errorMessage)});
                return;
            }
            {
                // Marked before OnAdLoaded goes out, so isReady already answers true inside that
                // callback. The lock must end first, as Call takes the same mutex.
                std::lock_guard lock(self->mutex);
                self->units[unitId].loaded = true;
            }
            self->Call(unitId, generation, "OnAdLoaded", {unitId, self->AdRecord(unitId, script)});
        };
        if (!bidding) {
            creative();
            return;
        }
        // A failed bid also ends the load, so the bridge gets both callbacks, with the same error
        // record.
        if (script.bidFails) {
            const auto error = ErrorRecord(script.errorCode, script.errorMessage);
            Call(unitId, generation, "OnAdBiddingFailure", {unitId, error});
            Call(unitId, generation, "OnAdFailedToLoad", {unitId, error});
            return;
        }
        Call(unitId, generation, "OnAdBiddingSuccess", {unitId, AdRecord(unitId, script)});
        {
            // The intercept flag is read after OnAdBiddingSuccess has returned, so that callback
            // can still turn it on for this very load. When it is on, the load stops here and
            // neither OnAdLoaded nor OnAdFailedToLoad follows until a notify method is called.
            std::lock_guard lock(mutex);
            auto& unit = units[unitId];
            if (unit.intercept) {
                unit.creative = std::move(creative);
                return;
            }
        }
        creative();
    }

    void Show(const std::string& unitId) {
        const auto script = ScriptOf(unitId);
        const auto generation = Generation(unitId);
        bool loaded = false;
        {
            // Reading and clearing `loaded` under one lock lets each full-screen load be shown
            // once: of two shows in a row, the second finds false and reports "Ad not ready". The
            // flag is used up at the call, not at delivery, and also when the show is scripted to
            // fail.
            std::lock_guard lock(mutex);
            auto& unit = units[unitId];
            loaded = unit.loaded;
            if (cls.format != Format::Banner) {
                unit.loaded = false;
            }
        }
        SdkCallLog::Record("ads", "show", {{"class", cls.name}, {"unit", unitId}, {"ready", loaded}});
        auto self = shared_from_this();
        Deliver(script.delivery, script.delaySeconds, [self, unitId, script, generation, loaded] {
            if (self->cls.format == Format::Banner) {
                // A banner that is not loaded stays quiet: no impression, no payment and no
                // failure callback.
                if (loaded) {
                    self->Call(unitId, generation, "OnAdImpression", {unitId});
                    self->Paid(unitId, script, generation);
                }
                return;
            }
            // Not loaded wins over showFails: it reports code -1 and "Ad not ready". A loaded ad
            // with showFails reports the script's errorCode, 3 by default, and "Show failed".
            if (!loaded || script.showFails) {
                self->Call(
                    unitId, generation, "OnAdFailedToShow",
                    {unitId, ErrorRecord(loaded ? script.errorCode : -1, loaded ? "Show failed" : "Ad not ready")});
                return;
            }
            // The order of callbacks is fixed. A reward unit with the default script sends
            // OnAdImpression, OnAdPaid, OnAdClicked, OnUserEarnedReward and OnAdClosed; an
            // interstitial leaves out the reward.
            self->Call(unitId, generation, "OnAdImpression", {unitId});
            self->Paid(unitId, script, generation);
            if (script.click) {
                self->Call(unitId, generation, "OnAdClicked", {unitId});
            }
            if (self->cls.format == Format::Reward) {
                self->Call(unitId, generation, "OnUserEarnedReward", {unitId});
            }
            self->Call(unitId, generation, "OnAdClosed", {unitId});
        });
    }

    void Paid(const std::string& unitId, const Self::UnitScript& script, std::uint64_t generation) {
        // An empty JavaValue fills the place when no extra is scripted, so OnAdPaid gets four
        // arguments either way. The default 10000 micros is 0.01 of the currency, the same amount
        // as the default revenue in the ad record.
        JavaValue extra = script.paidExtra ? JavaValue(*script.paidExtra) : JavaValue();
        Call(unitId, generation, "OnAdPaid", {unitId, script.paidMicros, script.currency, extra});
    }

    void NotifyCreative(const std::string& unitId, bool load) {
        std::function<void()> creative;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(mutex);
            auto& unit = units[unitId];
            // Taking the parked load out under the lock makes it run at most once: a second
            // notify, or one with nothing parked, finds it empty and returns.
            creative = std::exchange(unit.creative, {});
            generation = unit.generation;
        }
        if (!creative) {
            return;
        }
        // Runs after the lock is released, because the creative load locks the same mutex itself.
        // A refusal is reported to the bridge as a failed load with code -1.
        if (load) {
            creative();
        } else {
            Call(unitId, generation, "OnAdFailedToLoad", {unitId, ErrorRecord(-1, "Creative not requested")});
        }
    }

    void Destroy(const std::string& unitId) {
        std::lock_guard lock(mutex);
        auto& unit = units[unitId];
        // The entry stays in the map on purpose: erasing it would restart the unit at generation
        // 0, and a parked answer from generation 0 would pass the check in Call again.
        ++unit.generation;
        unit.loaded = false;
        // Drops a creative load that still waits, so a later notifyLoadAdCreative does nothing.
        unit.creative = {};
    }

    void Bind(const std::shared_ptr<JavaObjectStandIn>& object) {
        // The methods hold the client weakly; once it is gone, a call does nothing and returns an
        // empty JavaValue.
        std::weak_ptr<ClientObject> weak = shared_from_this();
        // Captures by reference because it is used only inside Bind. The inner lambda outlives
        // Bind, so it copies `weak` and `body`.
        auto method = [&](const char* name, std::function<JavaValue(ClientObject&, const JavaArgs&)> body) {
            object->Method(name, [weak, body](const JavaArgs& args) -> JavaValue {
                auto self = weak.lock();
                return self ? body(*self, args) : JavaValue();
            });
        };
        // Banners and full-screen ads offer the same load and show under different method names.
        if (cls.format == Format::Banner) {
            method("loadBanner", [](ClientObject& self, const JavaArgs& args) {
                self.Load(Text(args, 0));
                return JavaValue();
            });
            method("showBanner", [](ClientObject& self, const JavaArgs& args) {
                self.Show(Text(args, 0));
                return JavaValue();
            });
            // Accepted without effect, like setExtraParameter, notifyWin and notifyLoss below:
            // unit state and scripts stay as they are.
            method("hideBanner", [](ClientObject&, const JavaArgs&) { return JavaValue(); });
        } else {
            method("load", [](ClientObject& self, const JavaArgs& args) {
                self.Load(Text(args, 0));
                return JavaValue();
            });
            method("show", [](ClientObject& self, const JavaArgs& args) {
                self.Show(Text(args, 0));
                return JavaValue();
            });
        }
        method("setExtraParameter", [](ClientObject&, const JavaArgs&) { return JavaValue(); });
        method("isReady", [](ClientObject& self, const JavaArgs& args) {
            std::lock_guard lock(self.mutex);
            return JavaValue(self.units[Text(args, 0)].loaded);
        });
        method("destroy", [](ClientObject& self, const JavaArgs& args) {
            self.Destroy(Text(args, 0));
            return JavaValue();
        });
        method("notifyWin", [](ClientObject&, const JavaArgs&) { return JavaValue(); });
        method("notifyLoss", [](ClientObject&, const JavaArgs&) { return JavaValue(); });
        method("setInterceptAdCreativeRequest", [](ClientObject& self, const JavaArgs& args) {
            std::lock_guard lock(self.mutex);
            // A call without the second argument turns interception off.
            self.units[Text(args, 0)].intercept = args.size() > 1 && args[1].AsBool();
            return JavaValue();
        });
        method("isInterceptAdCreativeRequest", [](ClientObject& self, const JavaArgs& args) {
            std::lock_guard lock(self.mutex);
            return JavaValue(self.units[Text(args, 0)].intercept);
        });
        method("notifyLoadAdCreative", [](ClientObject& self, const JavaArgs& args) {
            self.NotifyCreative(Text(args, 0), true);
            return JavaValue();
        });
        method("notifyNotLoadAdCreative", [](ClientObject& self, const JavaArgs& args) {
            self.NotifyCreative(Text(args, 0), false);
            return JavaValue();
        });
    }
};

void RegisterClientClass(const ClientClass& cls) {
    // Each construction makes its own ClientObject, so two clients of one class keep separate
    // loaded flags and generations while sharing the unit scripts.
    JavaRuntime::RegisterClass(cls.name)->OnConstruct([cls](const JavaArgs& args) {
        auto client = std::make_shared<ClientObject>();
        client->cls = cls;
        // The first constructor argument is the callback proxy. Without one the client still loads
        // and shows, but its answers reach nobody.
        if (!args.empty() && !args[0].IsNone()) {
            client->callback = args[0].AsProxy();
        }
        // The Java object keeps its state alive; the state holds the object's methods only weakly.
        struct Object final : JavaObjectStandIn {
            using JavaObjectStandIn::JavaObjectStandIn;
            std::shared_ptr<ClientObject> state;
        };
        auto object = std::make_shared<Object>(cls.name);
        object->state = client;
        // Bind calls shared_from_this, so the client must already be owned by a shared_ptr at this
        // point.
        client->Bind(object);
        return object;
    });
}

void RegisterInitializer(std::string network, const char* className) {
    // Copies the network name but keeps className as a pointer, which must outlive the
    // registration; the string literals in kInitializers do.
    JavaRuntime::RegisterClass(className)->OnConstruct([network, className](const JavaArgs&) {
        auto object = JavaObjectStandIn::Make(className);
        object->Method("Initialize", [network](const JavaArgs& args) {
            // Stays at its defaults, success delivered inline, when the network has no script. It
            // is looked up on each Initialize, so ScriptInit also works after the object was made.
            Self::InitScript script;
            {
                auto& state = TheState();
                std::lock_guard lock(state.mutex);
                if (auto found = state.initScripts.find(network); found != state.initScripts.end()) {
                    script = found->second;
                }
            }
            // Logs whether an app key was given, not the key itself, and does so even when no
            // answer follows.
            SdkCallLog::Record("ads", "initialize", {{"network", network}, {"appKeyGiven", !Text(args, 0).empty()}});
            if (script.outcome == Self::InitScript::Outcome::Silent || args.size() < 2 || args[1].IsNone()) {
                return JavaValue();
            }
            auto proxy = args[1].AsProxy();
            // Fail uses the same OnInitialized callback as Succeed, with false as its argument.
            const bool succeed = script.outcome == Self::InitScript::Outcome::Succeed;
            Deliver(script.delivery, script.delaySeconds,
                    [proxy, succeed] { JavaRuntime::InvokeProxy(proxy, "OnInitialized", {succeed}); });
            return JavaValue();
        });
        return object;
    });
}

void RegisterPluginManager() {
    auto cls = JavaRuntime::RegisterClass(Self::PluginManagerClass);
    cls->StaticMethod("Initialized", [](const JavaArgs& args) {
        {
            // The half records when the application came to the foreground.
            auto& state = TheState();
            std::lock_guard lock(state.mutex);
            // Milliseconds of wall time, stored as decimal text; "0" when no engine is current.
            const std::int64_t nowMs = Engine::HasCurrent() ? Engine::Current().Wall().UtcNowMs() : 0;
            state.store["configuration"]["app_resumed_time"] = std::to_string(nowMs);
        }
        // Comes after the lock has ended, because the callback may use GetExtraParameter, which
        // locks the same mutex. The answer is not scripted: it is true, sent inline.
        if (args.size() > 1 && !args[1].IsNone()) {
            JavaRuntime::InvokeProxy(args[1].AsProxy(), "OnInitialized", {true});
        }
        return JavaValue();
    });
    cls->StaticMethod("SetExtraParameter", [](const JavaArgs& args) {
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        state.store[Text(args, 0)][Text(args, 1)] = Text(args, 2);
        return JavaValue();
    });
    cls->StaticMethod("GetExtraParameter", [](const JavaArgs& args) -> JavaValue {
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        // Uses find so that a read does not create the group. An unknown group or key gives an
        // empty JavaValue, unlike a key stored with empty text.
        auto group = state.store.find(Text(args, 0));
        if (group == state.store.end()) {
            return {};
        }
        auto value = group->second.find(Text(args, 1));
        return value == group->second.end() ? JavaValue() : JavaValue(value->second);
    });
    cls->StaticMethod("GetAdaptiveBannerHeightInPx", [](const JavaArgs&) {
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        return JavaValue(state.adaptiveHeight);
    });
}

void RegisterDeviceMirror() {
    JavaRuntime::RegisterClass(Self::DeviceMirrorClass)->OnConstruct([](const JavaArgs&) {
        auto object = JavaObjectStandIn::Make(Self::DeviceMirrorClass);
        // Reads the facts at each call, so SetDeviceFacts also changes what mirrors constructed
        // earlier report.
        auto fact = [&](const char* name, std::function<JavaValue(const Self::DeviceFacts&)> read) {
            object->Method(name, [read](const JavaArgs&) {
                auto& state = TheState();
                std::lock_guard lock(state.mutex);
                return read(state.device);
            });
        };
        fact("GetDeviceBrand", [](const auto& d) { return JavaValue(d.brand); });
        fact("GetDeviceModel", [](const auto& d) { return JavaValue(d.model); });
        fact("GetDeviceVName", [](const auto& d) { return JavaValue(d.versionName); });
        fact("GetDeviceVCode", [](const auto& d) { return JavaValue(d.versionCode); });
        fact("GetAppVCode", [](const auto& d) { return JavaValue(d.appVersionCode); });
        fact("GetDeviceID", [](const auto& d) { return JavaValue(d.deviceId); });
        fact("GetAdID", [](const auto& d) { return JavaValue(d.adId); });
        fact("GetFirebaseID", [](const auto& d) { return JavaValue(d.firebaseId); });
        fact("GetFirebaseDeviceID", [](const auto& d) { return JavaValue(d.firebaseDeviceId); });
        fact("GetAppFirstInstallTime", [](const auto& d) { return JavaValue(d.firstInstallTime); });
        fact("GetAppLastUpdateTime", [](const auto& d) { return JavaValue(d.lastUpdateTime); });
        return object;
    });
}

// The caller owns the result and must release it with free, as it comes from malloc. The extra
// byte holds the terminator: "ok" takes 3 bytes. Null when the allocation fails.
char* CopyOut(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

void RegisterNativeLibrary() {
    NativeLibraries::Register<void(Self::CommandHandler)>(Self::NativeLibrary, "setCommandHandler",
                                                          [](Self::CommandHandler handler) {
                                                              auto& state = TheState();
                                                              std::lock_guard lock(state.mutex);
                                                              state.handler = handler;
                                                          });
    // Ignores the command text and gives the reply set last, in a fresh copy for each call.
    NativeLibraries::Register<char*(const char*)>(Self::NativeLibrary, "sendCmd2Android", [](const char*) {
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        return CopyOut(state.commandReply);
    });
}

} // namespace

void MediationAndroidStandIn::Register() {
    auto& state = TheState();
    // Old answers are swapped into these locals and destroyed unrun when the function ends. That
    // happens outside the lock, since destroying them can release clients and other captured
    // objects.
    std::deque<std::function<void()>> held;
    std::vector<Pending> delayed;
    {
        std::lock_guard lock(state.mutex);
        state.initScripts.clear();
        state.unitScripts.clear();
        state.defaultScript = {};
        state.device = {};
        state.adaptiveHeight = 150;
        state.store.clear();
        held.swap(state.held);
        delayed.swap(state.delayed);
        state.handler = nullptr;
        state.commandReply.clear();
        // Disables frame hooks of earlier registrations. They stay installed in their engine but
        // return early, so PumpEveryFrame has to be called again after Register.
        ++state.generation;
        state.hookedEngine = nullptr;
    }
    AdsPrefsStandIn::Register();
    RegisterPluginManager();
    RegisterDeviceMirror();
    for (const auto& [network, className] : kInitializers) {
        RegisterInitializer(network, className);
    }
    for (const auto& cls : kClientClasses) {
        RegisterClientClass(cls);
    }
    RegisterNativeLibrary();
}

void MediationAndroidStandIn::ScriptInit(std::string_view network, InitScript script) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    // Reading a script does not use it up: it answers each later Initialize of the network until
    // it is replaced or Register clears it.
    state.initScripts.insert_or_assign(std::string(network), script);
}

void MediationAndroidStandIn::ScriptUnit(const std::string& unitId, UnitScript script) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.unitScripts.insert_or_assign(unitId, std::move(script));
}

void MediationAndroidStandIn::ScriptDefault(UnitScript script) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.defaultScript = std::move(script);
}

void MediationAndroidStandIn::SetDeviceFacts(DeviceFacts facts) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.device = std::move(facts);
}

void MediationAndroidStandIn::SetAdaptiveBannerHeightInPx(std::int32_t height) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.adaptiveHeight = height;
}

std::size_t MediationAndroidStandIn::ReleaseHeld() {
    std::deque<std::function<void()>> held;
    {
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        // Emptied before anything runs, so an answer whose callback starts another held load parks
        // it for the next ReleaseHeld instead of extending this loop.
        held.swap(state.held);
    }
    for (auto& answer : held) {
        answer();
    }
    // Counts the answers run, including those that sent no callback because the unit was
    // destroyed.
    return held.size();
}

std::size_t MediationAndroidStandIn::Pump() {
    const double now = Now();
    std::vector<std::function<void()>> due;
    {
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        auto& delayed = state.delayed;
        // Due answers run in the order they were parked, not by due time: if one due at 5 was
        // parked before one due at 3, a Pump at 6 runs the one due at 5 first.
        for (auto it = delayed.begin(); it != delayed.end();) {
            if (it->due <= now) {
                due.push_back(std::move(it->run));
                it = delayed.erase(it);
            } else {
                ++it;
            }
        }
    }
    // One thread runs the whole batch, and none is started when nothing is due. The join keeps
    // `due` alive while the thread reads it by reference.
    if (!due.empty()) {
        std::thread([&due] {
            for (auto& answer : due) {
                answer();
            }
        }).join();
    }
    return due.size();
}

void MediationAndroidStandIn::PumpEveryFrame() {
    // Nothing is remembered for later: without a current engine the call has no effect and must be
    // repeated once there is one.
    if (!Engine::HasCurrent()) {
        return;
    }
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    Engine* current = &Engine::Current();
    if (state.hookedEngine == current && state.hookedGeneration == state.generation) {
        return;
    }
    state.hookedEngine = current;
    state.hookedGeneration = state.generation;
    const std::uint64_t generation = state.generation;
    // Captures the generation by value, to compare with the live one on each frame.
    current->AddFrameHook(FramePhase::Input, [generation] {
        {
            // This inner scope releases the mutex before Pump, which locks it again.
            auto& live = TheState();
            std::lock_guard guard(live.mutex);
            if (live.generation != generation) {
                return;
            }
        }
        Pump();
    });
}

// Creative loads parked behind a bid are not counted, as they wait in their client and not in
// State.
std::size_t MediationAndroidStandIn::PendingCount() {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.held.size() + state.delayed.size();
}

std::optional<std::string> MediationAndroidStandIn::SendCommand(std::string_view command) {
    CommandHandler handler = nullptr;
    {
        auto& state = TheState();
        std::lock_guard lock(state.mutex);
        // Copied so that the handler runs unlocked and may itself call sendCmd2Android or
        // setCommandHandler, which take this mutex.
        handler = state.handler;
    }
    if (handler == nullptr) {
        return std::nullopt;
    }
    // A string_view need not end in a zero byte, which the handler's C string requires.
    const std::string text(command);
    char* reply = handler(text.c_str());
    // A null reply becomes empty text, so nullopt is left to mean that no handler is set.
    if (reply == nullptr) {
        return std::string();
    }
    std::string copy(reply);
    // The reply belongs to this function, so it is freed once its text has been copied.
    std::free(reply);
    return copy;
}

void MediationAndroidStandIn::SetCommandReply(std::string reply) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.commandReply = std::move(reply);
}

} // namespace engine
