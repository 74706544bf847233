#include "NetworkFixture.h"
#include "mediation/formats/AndroidAdClientBridge.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace networktest {
namespace {

struct AndroidBridge : NetworkTest {
    // The backend is chosen before any test body creates a client, because BridgeOf relies on the
    // clients having been given an AndroidAdClientBridge.
    AndroidBridge() { Formats::Install(Formats::AdBackend::Network); }

    // Gives null when the client's proxy is of another type. The result shares ownership, so a
    // test can still question the bridge after its unit was destroyed.
    static std::shared_ptr<AndroidAdClientBridge> BridgeOf(IProxyClient& client) {
        return std::dynamic_pointer_cast<AndroidAdClientBridge>(client.GetProxyClient());
    }
    // Keeps recorded order and duplicates and drops other kinds of Java call, so a test can
    // compare the whole sequence of method calls on one class.
    static std::vector<std::string> JavaMethodsOf(const std::string& className) {
        std::vector<std::string> methods;
        for (const auto& call : engine::JavaRuntime::Calls()) {
            if (call.className == className && call.kind == engine::JavaCall::Kind::Method) {
                methods.push_back(call.member);
            }
        }
        return methods;
    }
};

constexpr const char* kGoogleReward = "com.orvanix.ads.plugins.google.GoogleRewardClientImpl";

TEST_F(AndroidBridge, RewardedAdLoadsAndShowsThroughTheStandInInCallbackOrder) {
    StandIn::UnitScript script;
    script.delivery = StandIn::Delivery::FromThread;
    script.paidMicros = 12345;
    StandIn::ScriptUnit("r1", script);
    auto client = ClientFor<TimesFullScreenClient>(Core::Platform::Admob, ADStyle::Reward);
    client->OnInstantUpdate(nullptr, Unit(Core::Platform::Admob, "r1", 1.0f));
    Watch(*client);
    auto bridge = BridgeOf(*client);
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->InterfaceName(), "com.orvanix.ads.plugins.transform.OrvanRewardCallback2");

    client->LoadAd("r1");
    EXPECT_TRUE(events.empty()); // the stand-in answered from its thread: nothing runs before the drain
    Drain();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(client->IsReady("r1"));

    events.clear();
    client->Show("r1");
    Drain();
    // Order matters here: the payment follows the impression, and the reward comes before the
    // close. The amount is the 12345 scripted above.
    EXPECT_EQ(events, (std::vector<std::string>{"impression", "paid 12345", "click", "reward", "closed"}));
    EXPECT_EQ(paid, (std::vector<std::string>{"r1 Reward 12345 USD"}));
    // The "isReady" entry comes from the query made after loading. "destroy" comes from the close,
    // since the test has not called Destroy itself at this point.
    EXPECT_EQ(JavaMethodsOf(kGoogleReward), (std::vector<std::string>{"load", "isReady", "show", "destroy"}));
    // The close destroyed the unit: the Java object is gone and nothing crosses any more.
    EXPECT_FALSE(bridge->HasJavaObject());
    EXPECT_FALSE(bridge->IsReady("r1"));
    EXPECT_FALSE(bridge->IsInterceptAdCreativeRequest("r1"));
    // Destroying or showing a unit that is already gone is a no-op, which the unchanged count of
    // four methods proves.
    bridge->Destroy("r1");
    bridge->Show("r1");
    EXPECT_EQ(JavaMethodsOf(kGoogleReward).size(), 4u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(AndroidBridge, BannerCallsItsOwnMethodsWithSizeAndPositionAsIntegers) {
    auto client = ClientFor<TimesBannerClient>(Core::Platform::Adx, ADStyle::Banner);
    client->OnInstantUpdate(nullptr, Unit(Core::Platform::Adx, "b1", 1.0f));
    Watch(*client);
    client->LoadAd("b1", ADSize::Banner, ADPosition::Center);
    client->Show("b1");
    client->Hide("b1");
    Drain();
    const char* cls = "com.orvanix.ads.plugins.adx.AdxBannerClientImpl";
    auto loads = engine::JavaRuntime::CallsTo(cls, "loadBanner");
    ASSERT_EQ(loads.size(), 1u);
    // The size crosses as two integers, 320 and 50, and the position as the integer 6, so the Java
    // side depends on these numbers and on their order.
    EXPECT_EQ(loads[0].args, (engine::JavaArgs{std::string("b1"), 320, 50, 6}));
    EXPECT_EQ(engine::JavaRuntime::CallsTo(cls, "showBanner").size(), 1u);
    EXPECT_EQ(engine::JavaRuntime::CallsTo(cls, "show").size(), 0u);
    EXPECT_EQ(engine::JavaRuntime::CallsTo(cls, "hideBanner").size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid 10000"}));
    EXPECT_EQ(paid, (std::vector<std::string>{"b1 Banner 10000 USD"}));
}

TEST_F(AndroidBridge, MainThreadOperationsFromAWorkerCrossOnlyAfterTheMainQueueDrains) {
    auto client = ClientFor<RandomValueFullScreenClient>(Core::Platform::Facebook, ADStyle::Interstitial);
    auto bridge = BridgeOf(*client);
    const char* cls = "com.orvanix.ads.plugins.facebook.FacebookInterstitialClientImpl";
    // The thread is joined before the checks, so finding no calls means they were queued and not
    // merely late.
    std::thread([&] {
        bridge->NotifyWin();
        bridge->SetInterceptAdCreativeRequest("f1", true);
    }).join();
    EXPECT_TRUE(engine::JavaRuntime::CallsTo(cls, "notifyWin").empty());
    EXPECT_TRUE(engine::JavaRuntime::CallsTo(cls, "setInterceptAdCreativeRequest").empty());
    Drain();
    auto wins = engine::JavaRuntime::CallsTo(cls, "notifyWin");
    ASSERT_EQ(wins.size(), 1u);
    // The call ran on the draining thread, which is the test's own, and not on the worker that
    // asked for it.
    EXPECT_EQ(wins[0].threadId, engine::CurrentThreadId());
    EXPECT_TRUE(bridge->IsInterceptAdCreativeRequest("f1"));
}

TEST_F(AndroidBridge, InterceptedBiddingLoadsItsCreativeOnlyWhenTold) {
    for (bool load : {true, false}) {
        SCOPED_TRACE(load ? "load creative" : "refuse creative");
        events.clear();
        auto client = ClientFor<RandomValueFullScreenClient>(Core::Platform::Facebook, ADStyle::Interstitial);
        client->OnInstantUpdate(nullptr, Unit(Core::Platform::Facebook, "f1", 1.0f));
        Watch(*client);
        auto bridge = BridgeOf(*client);
        // Set before the load, so that the load stops at "bid" and waits for one of the two
        // notices below.
        bridge->SetInterceptAdCreativeRequest("f1", true);
        client->LoadAd("f1");
        Drain();
        EXPECT_EQ(events, (std::vector<std::string>{"bid"}));
        if (load) {
            bridge->NotifyLoadAdCreative("f1");
        } else {
            bridge->NotifyNotLoadAdCreative("f1");
        }
        Drain();
        // The list is not cleared after the bid, so two entries mean the bid plus exactly one
        // outcome.
        EXPECT_EQ(events.size(), 2u);
        // rfind with position 0 tests for a prefix, because the entry may carry more text after
        // the word.
        EXPECT_EQ(events.back().rfind(load ? "loaded" : "loadfailed", 0), 0u) << events.back();
    }
}

TEST_F(AndroidBridge, HeldAnswersAfterDestroyStaySilentAndPaidExtrasPassThrough) {
    StandIn::UnitScript held;
    held.delivery = StandIn::Delivery::Held;
    StandIn::ScriptUnit("h1", held);
    auto silenced = ClientFor<TimesFullScreenClient>(Core::Platform::Admob, ADStyle::Interstitial);
    Watch(*silenced);
    silenced->LoadAd("h1");
    silenced->Destroy("h1");
    Drain();
    // A result of 1 shows that an answer really was waiting and got released. The silence checked
    // next therefore comes from the destroyed unit and not from a missing answer.
    EXPECT_EQ(StandIn::ReleaseHeld(), 1u);
    Drain();
    EXPECT_TRUE(events.empty());

    StandIn::UnitScript extra;
    extra.paidExtra = R"({"network_name":"x"})";
    StandIn::ScriptUnit("e1", extra);
    auto client = ClientFor<TimesFullScreenClient>(Core::Platform::Adx, ADStyle::Interstitial);
    Watch(*client);
    client->OnAdPaid("e1", 5, "USD", std::any()); // a raw paid callback without extras
    client->LoadAd("e1");
    client->Show("e1");
    Drain();
    // The raw callback is reported at once and without the "extra" mark, while the scripted
    // payment carries it. The loaded value 0.010000 and the paid 10000 are the same amount, as
    // 10000 / 1000000 = 0.01.
    EXPECT_EQ(events, (std::vector<std::string>{"paid 5", "loaded 0.010000", "impression", "paid 10000 extra", "click",
                                                "closed"}));
}

TEST_F(AndroidBridge, DelayedFillsArriveFromTheStandInOnceTheirRealTimeHasPassedAndSilentUnitsNever) {
    StandIn::UnitScript delayed;
    delayed.delivery = StandIn::Delivery::Delayed;
    delayed.delaySeconds = 0.5;
    // The default script serves d1, while "quiet" keeps the script of its own set below.
    StandIn::ScriptDefault(delayed);
    StandIn::UnitScript silent;
    silent.load = StandIn::UnitScript::Load::Silent;
    StandIn::ScriptUnit("quiet", silent);
    StandIn::PumpEveryFrame();
    auto client = ClientFor<TimesFullScreenClient>(Core::Platform::Admob, ADStyle::Interstitial);
    Watch(*client);
    client->LoadAd("d1");
    client->LoadAd("quiet");
    engine.Step(0.25);
    EXPECT_TRUE(events.empty());
    // Only d1 counts as pending, because a silent unit queues no answer at all.
    EXPECT_EQ(StandIn::PendingCount(), 1u);
    // The second step reaches 0.25 + 0.25 = 0.5 seconds, the scripted delay. The third leaves a
    // frame for the callback to arrive.
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(StandIn::PendingCount(), 0u);
}

TEST_F(AndroidBridge, NativeCommandLibraryHandsCommandsToTheHandlerAndCopiesItsReply) {
    using Handler = StandIn::CommandHandler;
    // Static, because the handler is a plain function pointer and its lambda cannot capture a
    // local variable.
    static std::string lastCommand;
    Handler handler = [](const char* command) -> char* {
        lastCommand = command;
        // Three bytes hold "ok" and its terminator, allocated with malloc as the reply crosses a C
        // interface.
        char* reply = static_cast<char*>(std::malloc(3));
        std::memcpy(reply, "ok", 3);
        return reply;
    };
    // Without a handler there is no reply, so the result tests as false.
    EXPECT_FALSE(StandIn::SendCommand("om://cmd/show_log"));
    engine::NativeLibraries::Call<void(Handler)>(StandIn::NativeLibrary, "setCommandHandler", handler);
    EXPECT_EQ(StandIn::SendCommand("om://cmd/show_log"), "ok");
    EXPECT_EQ(lastCommand, "om://cmd/show_log");
    StandIn::SetCommandReply("pong");
    char* reply = engine::NativeLibraries::Call<char*(const char*)>(StandIn::NativeLibrary, "sendCmd2Android", "ping");
    ASSERT_NE(reply, nullptr);
    EXPECT_STREQ(reply, "pong");
    // The caller owns the returned reply and releases it with free.
    std::free(reply);
}

TEST(ClassConstantsTest, CallbackInterfacePerFormat) {
    EXPECT_EQ(ClassConstants::RetrieveAndroidCallbackProxyClassName(ADStyle::Banner),
              "com.orvanix.ads.plugins.transform.OrvanBannerCallback2");
    EXPECT_EQ(ClassConstants::RetrieveAndroidCallbackProxyClassName(ADStyle::Interstitial),
              "com.orvanix.ads.plugins.transform.OrvanInterstitialCallback2");
    try {
        // 5 is no ADStyle enumerator; the lookup throws and puts the number in its message.
        ClassConstants::RetrieveAndroidCallbackProxyClassName(static_cast<ADStyle>(5));
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Do not support 5");
    }
}

} // namespace
} // namespace networktest
