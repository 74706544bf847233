/*
 * Drives ad clients through the network's callbacks and checks three outcomes: the events or
 * listeners that ran, the revenue events collected in `paid`, and the calls that reached the fake
 * bridge. Callbacks made on the main thread take effect at once, so most tests assert straight
 * after them; those made on a worker thread are queued until `Drain()`. Refused arguments and
 * exceptions from handlers are looked up in `failures`, since most operations report instead of
 * throwing. The Times clients hand results to event handlers, while the Single clients hand them
 * to listeners registered by unit id. Typed tests at the end run one scenario for both clients of
 * each kind, with a row type holding what differs.
 */
#include "FormatsFixture.h"
#include "engine/core/Dispatch.h"
#include "mediation/engine/core/MediationSwitches.h"
#include "mediation/engine/core/Preconditions.h"
#include "mediation/formats/AndroidAdClientBridge.h"

namespace formatstest {
namespace {

using AdClients = FormatsTest;

// Each worker is joined before the next one starts, so the posting order is fixed and a different
// order in the result can come only from the dispatch. The handlers touch `order` and `threads`
// without a lock, which works because they run on the main thread alone.
TEST_F(AdClients, CallbacksFromTwoWorkerThreadsRunOnTheMainThreadInPostingOrder) {
    auto client = Make<TimesFullScreenClient>(ADStyle::Reward, Core::Platform::Admob);
    // Must be read here, on the test's own thread; inside a handler it would compare a thread with
    // itself.
    const int mainThread = engine::CurrentThreadId();
    std::vector<std::string> order;
    std::vector<int> threads;
    client->OnAdLoadedEvent().Add([&](const PluginAdPtr& ad) {
        EXPECT_EQ(ad, EmptyPluginAd::Instance());
        order.push_back("loaded");
        threads.push_back(engine::CurrentThreadId());
    });
    client->OnAdImpressionEvent().Add([&] {
        order.push_back("impression");
        threads.push_back(engine::CurrentThreadId());
    });
    client->OnUserEarnedRewardEvent().Add([&](const RewardPtr& reward) {
        // The bridge callback carries no reward data, so the handler gets the shared default
        // reward: no type and an amount of 0.
        EXPECT_EQ(reward, Reward::KReward());
        EXPECT_FALSE(reward->Type);
        EXPECT_EQ(reward->Amount, 0);
        order.push_back("reward");
        threads.push_back(engine::CurrentThreadId());
    });
    client->OnAdClosedEvent().Add([&] {
        order.push_back("closed");
        threads.push_back(engine::CurrentThreadId());
    });
    std::thread([&] {
        client->OnAdLoaded("u1", std::any());
        client->OnAdImpression("u1");
    }).join();
    std::thread([&] {
        client->OnUserEarnedReward("u1");
        client->OnAdClosed("u1");
    }).join();
    EXPECT_TRUE(order.empty()); // nothing runs before the main thread drains
    Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"loaded", "impression", "reward", "closed"}));
    // The parentheses matter: they build four copies of `mainThread`, while braces would make a
    // two-element list of 4 and the id.
    EXPECT_EQ(threads, (std::vector<int>(4, mainThread)));
    // A close destroys the unit twice: the handler and the pipeline; the bridge ignores the second.
    EXPECT_EQ(BridgeOf(*client).Calls(), (std::vector<std::string>{"OnInit 2", "Destroy u1", "Destroy u1"}));
}

// The forwarder passes network callbacks on to a client it does not keep alive. The first half
// shows callbacks from a worker thread arriving in order, the second that a callback after the
// client's end is dropped quietly.
TEST_F(AdClients, TheMappingCallbackForwardsToItsClientWhileTheClientLives) {
    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    std::vector<std::string> order;
    client->OnAdLoadedEvent().Add([&](const PluginAdPtr&) { order.push_back("loaded"); });
    client->OnAdImpressionEvent().Add([&] { order.push_back("impression"); });
    client->OnAdClosedEvent().Add([&] { order.push_back("closed"); });
    AdMappingCallback forwarder(client);
    EXPECT_FALSE(forwarder.IsSingleAdClient());
    // The flag is switched on before the callbacks are sent, so the checks below also show that a
    // forwarder marked this way still reaches a Times client.
    forwarder.SetIsSingleAdClient(true);
    EXPECT_TRUE(forwarder.IsSingleAdClient());

    std::thread([&] {
        forwarder.OnAdLoaded("u1", std::any());
        forwarder.OnAdImpression("u1");
        forwarder.OnAdClosed("u1");
    }).join();
    Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"loaded", "impression", "closed"}));
    EXPECT_TRUE(failures.empty());

    // Drops the test's reference. The handlers live in the client's events, so a fourth entry in
    // `order` would mean that the forwarder still held the client.
    client.reset();
    forwarder.OnAdClosed("u1"); // the client is gone: nothing to reach
    Drain();
    EXPECT_EQ(order.size(), 3u);
}

// The first `OnInit` comes from `Make`; the second asks for another style and platform and must
// change nothing. A second bridge would leave the first one's units without an owner, so both the
// bridge count and the call log are checked.
TEST_F(AdClients, SecondOnInitKeepsTheFirstStylePlatformAndBridge) {
    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    client->OnInit(ImmutableConf(ADStyle::Banner, Core::Platform::Applovin));
    EXPECT_EQ(client->AdStyle(), ADStyle::Interstitial);
    EXPECT_EQ(client->Platform(), Core::Platform::Admob);
    ASSERT_EQ(bridges.size(), 1u);
    // The number after `OnInit` follows the style: in these tests 0 goes with a banner, 1 with an
    // interstitial and 2 with a reward client.
    EXPECT_EQ(BridgeOf(*client).Calls(), (std::vector<std::string>{"OnInit 1"}));
}

// Five calls are refused and five failures counted, though four texts are searched: `Show("")` and
// `OnAdImpression("")` give the same unit id message. No `Drain()` is needed because the checks
// run before anything is posted.
TEST_F(AdClients, ArgumentsAreRefusedOnTheCallingThreadWithoutReachingTheBridge) {
    auto full = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto banner = Make<TimesBannerClient>(ADStyle::Banner, Core::Platform::Admob);
    // Size and position belong to banners, so each client refuses the overload made for the other:
    // the full-screen one this call, the banner one the plain load below.
    full->LoadAd("u1", ADSize::Banner, ADPosition::Bottom);
    banner->LoadAd("b1");
    full->Show("");
    full->SetExtraParameter("u1", "", "v");
    full->OnAdImpression("");
    EXPECT_TRUE(Failed("Do not support Interstitial"));
    EXPECT_TRUE(Failed("Do not support Banner"));
    EXPECT_TRUE(Failed("unitId can not be null or empty."));
    EXPECT_TRUE(Failed("key can not be null or empty."));
    EXPECT_EQ(failures.size(), 5u);
    full->SetExtraParameter("u1", "k", ""); // an empty value passes
    full->LoadAd("u1");
    banner->LoadAd("b1", ADSize::Banner, ADPosition::Bottom);
    // The refused calls left no trace in either log; what stands after `OnInit` comes from the
    // three valid calls just made.
    EXPECT_EQ(BridgeOf(*full).Calls(), (std::vector<std::string>{"OnInit 1", "Extra u1 k=", "Load u1"}));
    EXPECT_EQ(BridgeOf(*banner).Calls(), (std::vector<std::string>{"OnInit 0", "LoadBanner b1"}));
}

// `IsReady` has to return an answer, so it cannot post its work or report a failure later. A wrong
// argument, thread or state therefore throws to the caller, unlike the other operations.
TEST_F(AdClients, IsReadyIsSynchronousAndMainThreadOnly) {
    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    BridgeOf(*client).ready.insert("u1");
    EXPECT_TRUE(client->IsReady("u1"));
    EXPECT_FALSE(client->IsReady("u2"));
    EXPECT_THROW(client->IsReady(""), NullReferenceError);
    std::string error;
    std::thread([&] {
        // The exception has to be caught inside the thread: one that leaves a `std::thread`
        // function ends the process. The text is carried out through `error`, which is read after
        // the join.
        try {
            client->IsReady("u1");
        } catch (const std::exception& e) {
            error = e.what();
        }
    }).join();
    EXPECT_EQ(error, "Current Execute Not On Orvan Thread!");
    // Built without `Make`, so `OnInit` has not run and there is no bridge to ask.
    auto uninitialised = std::make_shared<TimesFullScreenClient>();
    EXPECT_THROW(uninitialised->IsReady("u1"), std::logic_error);
}

// The same state as the uninitialised client above, but `Show` returns nothing, so the problem
// becomes a reported failure and the caller carries on.
TEST_F(AdClients, OperationsBeforeOnInitFailWithoutStoppingTheProcess) {
    auto client = std::make_shared<TimesFullScreenClient>();
    client->Show("u1");
    EXPECT_TRUE(Failed("no bridge before OnInit"));
}

// One row of the paid table: the client's platform, the arguments of a single `OnAdPaid` call and
// the outcomes expected from it.
struct PaidCase {
    std::string name;
    Core::Platform platform;
    std::string unitId;
    // `std::any` keeps the exact type it is given, so the texts are wrapped in `std::string`; a
    // bare literal would be stored as a `const char*`.
    std::any extra;
    bool handled;           ///< the paid handler ran
    bool revenue;           ///< the revenue event was raised
    bool reported;          ///< a failure was reported
    // -2 means that no parameters object reached the handler; -1 means that one did, but no usable
    // id could be read from it.
    std::int32_t networkId; ///< of the extra parameters, when any (-2: none)
};

// Follows one paid callback from the platform check through the unit id check and the parsing of
// the extras to the handler and the revenue event. An early stop in that chain leaves both the
// handler and the revenue event out.
TEST_F(AdClients, PaidPipeline) {
    // The first and third rows show the order of the checks: an empty id on Facebook is ignored
    // without a report, so the platform is looked at before the id. A bad id inside a valid object
    // gives -1 and the revenue still goes out: 99999999999, for example, exceeds the 32-bit
    // maximum of 2147483647. Text that is not a JSON object stops the whole callback with a
    // report.
    const std::vector<PaidCase> cases = {
        {"facebook ignored even with an empty id", Core::Platform::Facebook, "", std::string("{"), false, false, false,
         -2},
        {"facebook ignored", Core::Platform::Facebook, "u1", std::any(), false, false, false, -2},
        {"empty id refused", Core::Platform::Admob, "", std::any(), false, false, true, -2},
        {"no extras", Core::Platform::Admob, "u1", std::any(), true, true, false, -2},
        {"extras not a text", Core::Platform::Admob, "u1", std::any(5), true, true, false, -2},
        {"empty text", Core::Platform::Admob, "u1", std::string(), true, true, false, -2},
        {"network id as text", Core::Platform::Admob, "u1", std::string(R"({"network_id":"50002"})"), true, true, false,
         50002},
        {"network id as number", Core::Platform::Admob, "u1", std::string(R"({"network_id":50002})"), true, true, false,
         50002},
        {"network id letters", Core::Platform::Admob, "u1", std::string(R"({"network_id":"5x"})"), true, true, false,
         -1},
        {"network id fraction", Core::Platform::Admob, "u1", std::string(R"({"network_id":1.5})"), true, true, false,
         -1},
        {"network id null", Core::Platform::Admob, "u1", std::string(R"({"network_id":null})"), true, true, false, -1},
        {"network id too large", Core::Platform::Admob, "u1", std::string(R"({"network_id":"99999999999"})"), true,
         true, false, -1},
        {"network id missing", Core::Platform::Admob, "u1", std::string(R"({"placement_name":"p"})"), true, true, false,
         -1},
        {"malformed json", Core::Platform::Admob, "u1", std::string(R"({"network_id":)"), false, false, true, -2},
        {"json not an object", Core::Platform::Admob, "u1", std::string("[1]"), false, false, true, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `paid` and `failures` belong to the fixture and would carry the previous row's results
        // into this one. The client is made anew as well, so one handler is subscribed per row.
        paid.clear();
        failures.clear();
        auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, c.platform);
        int handled = 0;
        ExtraParamsPtr seen;
        client->OnAdPaidEvent().Add([&](const AdValue& value, const ExtraParamsPtr& extra) {
            EXPECT_EQ(value.Value, 1234);
            EXPECT_EQ(value.CurrencyCode, "USD");
            ++handled;
            seen = extra;
        });
        // Called on the main thread, so handler, revenue event and reports are complete when it
        // returns.
        client->OnAdPaid(c.unitId, 1234, "USD", c.extra);
        EXPECT_EQ(handled, c.handled ? 1 : 0);
        EXPECT_EQ(paid.size(), c.revenue ? 1u : 0u);
        EXPECT_EQ(!failures.empty(), c.reported);
        // Covers two situations: the handler never ran, or it ran and received an empty pointer
        // because the extras were absent, empty or not a text.
        if (c.networkId == -2) {
            EXPECT_FALSE(seen);
        } else {
            ASSERT_TRUE(seen);
            EXPECT_EQ(seen->NetworkId(), c.networkId);
            ASSERT_EQ(paid.size(), 1u);
            // Compares pointers: the handler and the revenue event share one parameters object, so
            // the extras are not parsed a second time for the event.
            EXPECT_EQ(paid[0].extra, seen);
        }
        if (c.revenue) {
            EXPECT_EQ(paid[0].unitId, "u1");
            EXPECT_EQ(paid[0].style, ADStyle::Interstitial);
        }
    }
}

// A number is read as text, so 7 comes back as "7", and a missing key gives an empty result
// instead of an error. A text holding a value of 70000 characters is refused outright; the test
// does not pin the exact limit.
TEST_F(AdClients, ExtraParamsTexts) {
    ExtraParams extra(R"({"placement_name":"main","network_name":"N","network_placement":7})");
    EXPECT_EQ(extra.PlacementName(), "main");
    EXPECT_EQ(extra.NetworkName(), "N");
    EXPECT_EQ(extra.NetworkPlacement(), "7");
    EXPECT_FALSE(ExtraParams("{}").PlacementName());
    EXPECT_THROW(ExtraParams("{\"a\":\"" + std::string(70000, 'x') + "\"}"), std::runtime_error);
}

// In test mode the network reports a test unit id, while revenue has to be booked on the
// configured one. `OnInstantUpdate` supplies the pairing, and the two kinds of client use it
// differently.
TEST_F(AdClients, TestModeRevenueCarriesTheConfiguredUnitId) {
    MediationSwitches::SetTestModeForTests(true);
    auto unit = loadtest::Unit(50002, "configured", 1);
    AdParameter param(nullptr, "test-unit", unit);

    auto times = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    times->OnInstantUpdate(nullptr, param);
    // A Times client serves one request, so after the update the id in the callback does not
    // matter: "whatever" still gives "configured".
    times->OnAdPaid("whatever", 1, "USD", {});
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].unitId, "configured");

    auto single = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    std::vector<std::string> log;
    auto watcher = std::make_shared<Listener>("w", &log);
    // A persistent client looks the configured unit up by the reported id. The watcher shows where
    // the lookup stands: it hears the paid callback first, then the lookup fails, a failure is
    // reported and no revenue event follows.
    single->StartWatch("unknown", watcher);
    single->OnAdPaid("unknown", 1, "USD", {}); // no request registered this id
    EXPECT_EQ(log, (std::vector<std::string>{"w:paid 1"}));
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_FALSE(failures.empty());
    single->OnInstantUpdate(nullptr, param);
    // With the update, "test-unit" is known and the revenue goes out as "configured". It is the
    // second entry in `paid`, since the refused call added none.
    single->OnAdPaid("test-unit", 2, "USD", {});
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[1].unitId, "configured");
}

// Registrations are counted, not merged: `second` is added twice and removed once, which leaves
// one for each listener. The first load result answers and clears them, so the second reaches
// nobody.
TEST_F(AdClients, SingleFullScreenLoadResultReachesEachRegistrationOnce) {
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    std::vector<std::string> log;
    auto first = std::make_shared<Listener>("a", &log);
    auto second = std::make_shared<Listener>("b", &log);
    client->SetLoadCallback("u1", first);
    client->SetLoadCallback("u1", second);
    client->SetLoadCallback("u1", second);
    client->StopLoad("u1", second); // removes one of its two registrations
    client->OnAdLoaded("u1", std::string(R"({"id":"ad1","revenue":0.5})"));
    client->OnAdLoaded("u1", std::string(R"({"id":"ad2","revenue":0.5})"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:loaded", "b:loaded"}));
    // The second ad is converted although no listener was waiting, and it replaces the first as
    // the remembered one.
    auto remembered = std::dynamic_pointer_cast<RevenuePluginAd>(client->GetPluginAd());
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->GetId(), "ad2"); // the last conversion, waited for or not

    // An empty unit id is answered straight to the listener as a failed load, so whoever waits for
    // a result gets one.
    client->SetLoadCallback("", first);
    EXPECT_EQ(log.back(), "a:failed unitId is null");
    client->SetLoadCallback("u2", first);
    // The message in the network's error JSON is what the listener receives: "no fill" here.
    client->OnAdFailedToLoad("u2", std::string(R"({"code":3,"message":"no fill"})"));
    EXPECT_EQ(log.back(), "a:failed no fill");
    // Destroy, after a failed load or asked for, never reaches a persistent client's bridge.
    client->Destroy("u2");
    EXPECT_EQ(BridgeOf(*client).Calls(), (std::vector<std::string>{"OnInit 2"}));
}

// A close ends a showing, so it hands the event to the watchers and then drops them. A paid
// callback may arrive after that and still has to count as revenue, even with nobody watching.
TEST_F(AdClients, SingleFullScreenCloseTakesTheWatchersButTheRevenueStillGoesOut) {
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    std::vector<std::string> log;
    auto watcher = std::make_shared<Listener>("w", &log);
    client->StartWatch("u1", watcher);
    client->OnAdImpression("u1");
    client->OnUserEarnedReward("u1");
    client->OnAdClosed("u1");
    client->OnAdImpression("u1");
    client->OnAdPaid("u1", 5, "USD", {});
    EXPECT_EQ(log, (std::vector<std::string>{"w:impression", "w:reward", "w:closed"}));
    EXPECT_EQ(paid.size(), 1u);
    // Watches again to show that a failed show drops the watchers in the same way: the click that
    // follows adds nothing, so the last entry stays "w:showfailed".
    client->StartWatch("u1", watcher);
    client->OnAdFailedToShow("u1", std::string("{}"));
    client->OnAdClicked("u1");
    EXPECT_EQ(log.back(), "w:showfailed");
}

// An exception thrown by one listener ends that dispatch, including the steps after the listeners,
// but goes no further than a report. The registrations survive it, so both listeners hear the next
// event.
TEST_F(AdClients, AFailingListenerEndsItsDispatchAndTheProcessGoesOn) {
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    std::vector<std::string> log;
    auto broken = std::make_shared<Listener>("x", &log);
    broken->throwOnPaid = true;
    auto after = std::make_shared<Listener>("y", &log);
    client->StartWatch("u1", broken);
    client->StartWatch("u1", after);
    // Posted from a worker, so the listener throws while `Drain()` runs on the main thread; the
    // test gets past that line only if the exception is caught within the dispatch.
    std::thread([&] { client->OnAdPaid("u1", 5, "USD", {}); }).join();
    Drain();
    EXPECT_TRUE(log.empty());  // the listener after the broken one is not called
    EXPECT_TRUE(paid.empty()); // and the revenue event of that callback is skipped
    EXPECT_TRUE(Failed("listener broke"));
    client->OnAdImpression("u1");
    EXPECT_EQ(log, (std::vector<std::string>{"x:impression", "y:impression"}));

    // On a Times client the destroy after a failed handler is skipped too.
    auto times = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    times->OnAdFailedToLoadEvent().Add([](const ErrorPtr&) { throw std::runtime_error("handler broke"); });
    times->OnAdFailedToLoad("t1", std::string("{}"));
    // Normally a failed load ends with a `Destroy` of its unit; here the handler's exception came
    // first, so `OnInit` is the sole entry.
    EXPECT_EQ(BridgeOf(*times).Calls(), (std::vector<std::string>{"OnInit 1"}));
}

// A full-screen Times client keeps its bidding handlers, so two results give 2. A load result
// empties both load events, so the loaded callback counts and the late failure does not: `loads`
// stays at 1.
TEST_F(AdClients, TimesFullScreenEventsAfterResults) {
    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    int bidding = 0;
    int loads = 0;
    client->OnAdBiddingSuccessEvent().Add([&](const PluginAdPtr&) { ++bidding; });
    client->OnAdLoadedEvent().Add([&](const PluginAdPtr&) { ++loads; });
    client->OnAdFailedToLoadEvent().Add([&](const ErrorPtr&) { ++loads; });
    client->OnAdBiddingSuccess("u1", {});
    client->OnAdBiddingSuccess("u1", {});
    client->OnAdLoaded("u1", {});
    client->OnAdFailedToLoad("u1", std::string("{}")); // late: no handler left, the unit is destroyed
    EXPECT_EQ(bidding, 2);
    EXPECT_EQ(loads, 1);
    client->OnBannerDetailOpened("u1");
    EXPECT_TRUE(Failed("not supported by a full-screen client"));
    // The single `Destroy` belongs to the failed load; neither the bidding results nor the
    // successful load releases the unit.
    EXPECT_EQ(BridgeOf(*client).Calls(), (std::vector<std::string>{"OnInit 1", "Destroy u1"}));
}

// Banner events can repeat while the ad stays on screen, so closing the detail view does not
// remove the watcher and the second opening is heard.
TEST_F(AdClients, SingleBannerWatchersStayAndRevenueNeedsAWatchedUnit) {
    auto client = Make<SingleBannerClient>(ADStyle::Banner, Core::Platform::Applovin);
    std::vector<std::string> log;
    auto watcher = std::make_shared<Listener>("w", &log);
    // Nobody has watched "b1" yet, so the client does not know the unit and raises no revenue.
    client->OnAdPaid("b1", 1, "USD", {});
    EXPECT_TRUE(paid.empty());
    client->StartWatch("b1", watcher);
    client->OnBannerDetailOpened("b1");
    client->OnBannerDetailClosed("b1");
    client->OnBannerDetailOpened("b1");
    client->OnAdPaid("b1", 2, "USD", {});
    client->StopWatch("b1", watcher);
    // The unit stays known after its watcher has gone: the listener misses this callback, yet it
    // is the second revenue event, after the one for value 2.
    client->OnAdPaid("b1", 3, "USD", {});
    EXPECT_EQ(log, (std::vector<std::string>{"w:opened", "w:detailclosed", "w:opened", "w:paid 2"}));
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].style, ADStyle::Banner);

    auto load = std::make_shared<Listener>("l", &log);
    client->SetLoadCallback("", load);
    EXPECT_EQ(log.back(), "l:failed unitId is null or empty.");
    // A close is a full-screen callback, so the banner client turns it into a reported failure.
    client->OnAdClosed("b1");
    EXPECT_TRUE(Failed("not supported by a banner client"));
    EXPECT_EQ(BridgeOf(*client).Calls(), (std::vector<std::string>{"OnInit 0"}));
}

// Each pair of result events shares a counter, so emptying both at the first result shows as 1:
// the bidding failure and the loaded callback come second and find no handlers. The opened event
// is not emptied and counts 2.
TEST_F(AdClients, TimesBannerEmptiesBiddingAndLoadEventsAndAlwaysRaisesRevenue) {
    auto client = Make<TimesBannerClient>(ADStyle::Banner, Core::Platform::Admob);
    int bidding = 0;
    int loads = 0;
    int opened = 0;
    client->OnAdBiddingSuccessEvent().Add([&](const PluginAdPtr&) { ++bidding; });
    client->OnAdBiddingFailureEvent().Add([&](const ErrorPtr&) { ++bidding; });
    client->OnAdLoadedEvent().Add([&](const PluginAdPtr&) { ++loads; });
    client->OnAdFailedToLoadEvent().Add([&](const ErrorPtr&) { ++loads; });
    client->OnAdDetailOpenedEvent().Add([&] { ++opened; });
    client->OnAdBiddingSuccess("b1", {});
    client->OnAdBiddingFailure("b1", std::string("{}"));
    client->OnAdFailedToLoad("b1", std::string("{}"));
    client->OnAdLoaded("b1", {});
    client->OnBannerDetailOpened("b1");
    client->OnBannerDetailOpened("b1");
    client->OnAdPaid("b1", 9, "USD", {}); // nobody subscribed to paid
    client->OnAdClosed("b1");             // refused: no destroy
    client->OnUserEarnedReward("b1");
    EXPECT_EQ(bidding, 1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].unitId, "b1");
    // One failure for the close and one for the reward, both full-screen callbacks. The `Destroy
    // b1` in the log comes from the failed load.
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(BridgeOf(*client).Calls(), (std::vector<std::string>{"OnInit 0", "Destroy b1"}));
}

// Shows what becomes of the raw object in a loaded callback: failure, the shared empty ad, or the
// object itself, depending on the client and on whether ads are simulated.
TEST_F(AdClients, ConversionOfTheNetworksAd) {
    std::vector<std::string> log;
    auto waiting = std::make_shared<Listener>("l", &log);
    // A persistent client without the network's conversion fails its loads before any listener.
    auto plain = Make<SingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    plain->SetLoadCallback("u1", waiting);
    plain->OnAdLoaded("u1", std::string("{}"));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Failed("has no conversion"));
    // A Times client without its own conversion hands out the shared empty plug-in ad.
    auto times = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    PluginAdPtr got;
    times->OnAdLoadedEvent().Add([&](const PluginAdPtr& ad) { got = ad; });
    times->OnAdLoaded("t1", std::string("raw"));
    EXPECT_EQ(got, EmptyPluginAd::Instance());
    // With simulated ads the raw object already is the plug-in ad; nothing is converted or remembered.
    FormatHooks::Get().UsePrefabAd = [] { return true; };
    auto simulated = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    // Declared as `PluginAdPtr` on purpose: `std::any` records the static type, and a pointer
    // typed as `RevenuePluginAd` would be stored as something else.
    PluginAdPtr plugin = std::make_shared<RevenuePluginAd>(3.0);
    simulated->SetLoadCallback("u1", waiting);
    simulated->OnAdLoaded("u1", plugin);
    EXPECT_EQ(log, (std::vector<std::string>{"l:loaded"}));
    EXPECT_FALSE(simulated->GetPluginAd());
}

// This test has no local `log`, so the name means the fixture's captured log; the listener tests
// hide it behind a vector of the same name.
TEST_F(AdClients, SingleDestroyWarnsInDebugMode) {
    MediationSwitches::SetDebugMode(true);
    auto client = Make<SingleBannerClient>(ADStyle::Banner, Core::Platform::Applovin);
    client->Destroy("b1");
    EXPECT_TRUE(log.Contains("SingleAdClient can not be destroy."));
}

// One row per persistent client: what the shared client template does for both formats.
template <typename Client>
struct SingleRow;
// The primary template is declared but never defined, so a client type added to the list without a
// row fails to compile. The "l:" in `noUnit` is the name of the listener that the typed test
// registers for it.
template <>
struct SingleRow<SingleFullScreenClient> {
    static constexpr ADStyle style = ADStyle::Reward;
    static constexpr const char* noUnit = "l:failed unitId is null";
};
template <>
struct SingleRow<SingleBannerClient> {
    static constexpr ADStyle style = ADStyle::Banner;
    static constexpr const char* noUnit = "l:failed unitId is null or empty.";
};

template <typename Client>
struct SingleClients : FormatsTest {};
using SingleKinds = ::testing::Types<SingleFullScreenClient, SingleBannerClient>;
// Instantiates the tests of this suite for both types in the list; a further client needs an entry
// there and a row above.
TYPED_TEST_SUITE(SingleClients, SingleKinds);

TYPED_TEST(SingleClients, AnswerLoadsOnceWatchersUntilStoppedAndKeepTheirAds) {
    using Row = SingleRow<TypeParam>;
    // The fixture is a dependent base inside a typed test, so its members need `this->`, and
    // `Make` also needs the `template` keyword to be parsed as a template.
    auto client = this->template Make<TypeParam>(Row::style, Core::Platform::Applovin);
    std::vector<std::string> log;
    auto first = std::make_shared<Listener>("a", &log);
    auto stopped = std::make_shared<Listener>("b", &log);
    client->SetLoadCallback("u1", first);
    client->SetLoadCallback("u1", stopped);
    client->StopLoad("u1", stopped);
    client->OnAdFailedToLoad("u1", std::string("{}"));
    client->OnAdFailedToLoad("u1", std::string("{}")); // the callbacks were answered already
    ASSERT_EQ(log.size(), 1u);
    // `rfind` with position 0 can match at the very start alone, so this is a prefix test. The
    // error JSON is empty, which leaves the rest of the message open.
    EXPECT_EQ(log[0].rfind("a:failed", 0), 0u) << log[0];

    log.clear();
    auto watcher = std::make_shared<Listener>("w", &log);
    client->StartWatch("u1", watcher);
    client->OnAdClicked("u1");
    client->OnAdImpression("u1");
    // Unlike a load callback, a watcher is not used up by an event; it hears the click and the
    // impression, and misses the second click because of this call.
    client->StopWatch("u1", watcher);
    client->OnAdClicked("u1");
    EXPECT_EQ(log, (std::vector<std::string>{"w:clicked", "w:impression"}));

    log.clear();
    client->SetLoadCallback("", std::make_shared<Listener>("l", &log));
    EXPECT_EQ(log, (std::vector<std::string>{Row::noUnit}));
    client->Destroy("u1");
    EXPECT_EQ(this->BridgeOf(*client).Calls().size(), 1u) << "a persistent client never destroys its network ads";
    // The empty unit id was answered through the listener, so it must not appear as a reported
    // failure too.
    EXPECT_TRUE(this->failures.empty());
}

// One row per per-request client: the shared template's events.
template <typename Client>
struct TimesRow;
template <>
struct TimesRow<TimesFullScreenClient> {
    static constexpr ADStyle style = ADStyle::Interstitial;
    static constexpr int biddingAnswers = 2; // its bidding handlers stay
};
template <>
struct TimesRow<TimesBannerClient> {
    static constexpr ADStyle style = ADStyle::Banner;
    static constexpr int biddingAnswers = 1; // a bidding result empties both bidding events
};

template <typename Client>
struct TimesClients : FormatsTest {};
using TimesKinds = ::testing::Types<TimesFullScreenClient, TimesBannerClient>;
TYPED_TEST_SUITE(TimesClients, TimesKinds);

// Sends success and failure for bidding and for loading, then the remaining callbacks twice.
// Counters of 2 at the end show handlers that stay, a counter of 1 shows events emptied by their
// first result, and only the bidding count differs between the two clients.
TYPED_TEST(TimesClients, EmptyTheLoadEventsAfterOneResultAndKeepTheOthers) {
    using Row = TimesRow<TypeParam>;
    auto client = this->template Make<TypeParam>(Row::style, Core::Platform::Admob);
    int bidding = 0;
    int loads = 0;
    int impressions = 0;
    int clicks = 0;
    int paidEvents = 0;
    client->OnAdBiddingSuccessEvent().Add([&](const PluginAdPtr&) { ++bidding; });
    client->OnAdBiddingFailureEvent().Add([&](const ErrorPtr&) { ++bidding; });
    client->OnAdLoadedEvent().Add([&](const PluginAdPtr&) { ++loads; });
    client->OnAdFailedToLoadEvent().Add([&](const ErrorPtr&) { ++loads; });
    client->OnAdImpressionEvent().Add([&] { ++impressions; });
    client->OnAdClickedEvent().Add([&] { ++clicks; });
    client->OnAdPaidEvent().Add([&](const AdValue&, const ExtraParamsPtr&) { ++paidEvents; });
    client->OnAdBiddingSuccess("u1", {});
    client->OnAdBiddingFailure("u1", std::string("{}"));
    client->OnAdLoaded("u1", {});
    client->OnAdFailedToLoad("u1", std::string("{}"));
    for (int i = 0; i < 2; ++i) {
        client->OnAdImpression("u1");
        client->OnAdClicked("u1");
        client->OnAdPaid("u1", 5, "USD", {});
    }
    EXPECT_EQ(bidding, Row::biddingAnswers);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(impressions, 2);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(paidEvents, 2);
    EXPECT_EQ(this->paid.size(), 2u) << "both raise the revenue of every paid callback";
    EXPECT_TRUE(this->failures.empty());
}

} // namespace
} // namespace formatstest
