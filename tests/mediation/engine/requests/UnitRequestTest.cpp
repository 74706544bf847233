/*
 * Checks the life of a single unit request: a start is followed by exactly one outcome, whether it
 * comes from the network, a time-out or a cancellation, and later reports are dropped. Most tests
 * start a scripted request, move the engine's clock and compare the recorded events and codes.
 * Reports from other threads are drained before the counters are read. The cancel tokens, timers
 * and waits beneath the requests are tested on their own at the end.
 */
#include "../LoadFixture.h"

#include <atomic>
#include <barrier>
#include <stdexcept>
#include <thread>

using namespace loadtest;

namespace {

/// What a unit request reported, in order.
struct Outcomes {
    std::vector<std::string> events;
    std::vector<std::int32_t> codes;
    void Watch(BaseRequest& request) {
        request.OnAdRequestEvent.Add([this] { events.push_back("request"); });
        request.OnAdLoadedEvent.Add(
            [this](const AdPtr& ad) { events.push_back("loaded " + std::to_string(ad->GetValue())); });
        request.OnAdFailToLoadEvent.Add([this](const ErrorPtr& error) {
            events.push_back("failed");
            codes.push_back(error->GetCode());
        });
        request.OnCompletedEvent.Add([this] { events.push_back("completed"); });
    }
};

struct UnitRequestTest : LoadTest {};

} // namespace

TEST_F(UnitRequestTest, TimeOutsAre30SecondsAnd10MinutesForMax) {
    struct Case {
        std::int32_t platform;
        double before;
        double after;
    };
    // Each pair stops just short of the limit and then passes it: 29.9 + 0.2 = 30.1 seconds, and
    // 599.9 + 0.2 = 600.1 seconds.
    const Case cases[] = {{50002, 29.9, 0.2}, {50027, 599.9, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        auto unit = MakeRequest(Unit(c.platform, "t", 1.0f));
        Outcomes seen;
        seen.Watch(*unit);
        unit->Start();
        EXPECT_EQ(unit->started, 1);
        engine.Step(c.before);
        EXPECT_EQ(seen.events, (std::vector<std::string>{"request"}));
        engine.Step(c.after);
        EXPECT_EQ(seen.events, (std::vector<std::string>{"request", "failed", "completed"}));
        // A time-out has its own code and does not count as cancelled, unlike Stop, which gives
        // 40000 and sets IsCanceled.
        EXPECT_EQ(seen.codes, (std::vector<std::int32_t>{40001}));
        EXPECT_FALSE(unit->IsCanceled());
        EXPECT_TRUE(unit->IsFinished());
    }
}

TEST_F(UnitRequestTest, ALoadAfterTheTimeOutIsDroppedSilently) {
    // The log is checked below, and an empty log proves something only if logging is switched on.
    L::ForceShowLog();
    auto unit = MakeRequest(Unit(50002, "t", 1.0f));
    Outcomes seen;
    seen.Watch(*unit);
    unit->Start();
    engine.Step(31);
    // Drops the lines written by the start and the time-out, so whatever is found later comes from
    // the late loads.
    log.Clear();
    unit->Load(2.0);
    // The late load is tried on the main thread and on a second one, since network callbacks can
    // come from either. The drain gives anything queued by the second thread its chance to run
    // before the check.
    std::thread([&] { unit->Load(3.0); }).join();
    Drain();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"request", "failed", "completed"}));
    EXPECT_TRUE(log.MediationLines().empty());
}

TEST_F(UnitRequestTest, ATimeOutWithAReadyAdIsALoad) {
    auto unit = MakeRequest(Unit(50002, "t", 1.0f));
    // The ad is ready but was never reported. When time runs out the request looks for such an ad
    // first, and fails only if there is none.
    unit->readyAd = unit->MakeAd(4.0);
    Outcomes seen;
    seen.Watch(*unit);
    unit->Start();
    engine.Step(31);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"request", "loaded 4.000000", "completed"}));
}

TEST_F(UnitRequestTest, StopCancelsOnlyARunningRequest) {
    auto unit = MakeRequest(Unit(50002, "t", 1.0f));
    Outcomes seen;
    seen.Watch(*unit);
    unit->Stop(); // not started: nothing
    EXPECT_TRUE(seen.events.empty());
    unit->Start();
    unit->Stop();
    EXPECT_EQ(seen.codes, (std::vector<std::int32_t>{40000}));
    EXPECT_TRUE(unit->IsCanceled());
    unit->Stop(); // after the outcome: nothing
    // Going past the 30 seconds shows that the time-out of a stopped request adds no second
    // outcome.
    engine.Step(31);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"request", "failed", "completed"}));

    auto loaded = MakeRequest(Unit(50002, "t", 1.0f));
    Outcomes after;
    after.Watch(*loaded);
    loaded->Start();
    loaded->Load(1.5);
    // The load has already ended the request, so Stop must not turn a success into a failure.
    loaded->Stop();
    EXPECT_EQ(after.events, (std::vector<std::string>{"request", "loaded 1.500000", "completed"}));
}

TEST_F(UnitRequestTest, AnOuterTokenCancelledBeforeStartFailsWithoutAskingTheNetwork) {
    auto outer = CancelToken::Create();
    outer->Cancel();
    auto unit = MakeRequest(Unit(50002, "t", 1.0f), outer);
    Outcomes seen;
    seen.Watch(*unit);
    unit->Start();
    // The network is never asked and no merged token is built, but the request still reports a
    // failure, so that a group waiting for it can go on.
    EXPECT_EQ(unit->started, 0);
    EXPECT_EQ(unit->MergedToken(), nullptr);
    EXPECT_EQ(seen.codes, (std::vector<std::int32_t>{40000}));
    EXPECT_TRUE(unit->IsCanceled());
}

TEST_F(UnitRequestTest, AnEmptyRequestFailsOnceAndItsLaterTimeOutOnlyCleansUp) {
    auto unit = std::make_shared<EmptyRequest>(nullptr, request, Param(Unit(50027, "t", 1.0f)), nullptr);
    std::vector<std::string> messages;
    int completed = 0;
    unit->OnAdFailToLoadEvent.Add([&](const ErrorPtr& error) {
        messages.push_back(std::to_string(error->GetCode()) + " " + error->GetMessage());
    });
    unit->OnCompletedEvent.Add([&] { ++completed; });
    unit->Start();
    // This platform has the 10 minute limit, so 601 seconds take the request past its time-out.
    // The single message and the single completion show that the time-out reported nothing more.
    engine.Step(601);
    EXPECT_EQ(messages, (std::vector<std::string>{"-1 Interstitial Applovin is not support."}));
    EXPECT_EQ(completed, 1);
}

TEST_F(UnitRequestTest, StartChecksAndTheProxyRule) {
    auto unit = MakeRequest(Unit(50002, "t", 1.0f));
    unit->Start();
    try {
        unit->Start();
        ADD_FAILURE();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Request had already started!");
    }
    auto other = MakeRequest(Unit(50002, "t", 1.0f));
    std::string offMain;
    // The exception is caught inside the thread, because one that leaves a thread function ends
    // the process. The join makes the string ready to be read afterwards.
    std::thread([&] {
        try {
            other->Start();
        } catch (const std::exception& error) {
            offMain = error.what();
        }
    }).join();
    EXPECT_EQ(offMain, "Current Execute Not On Orvan Thread!");

    // Has the basic client interface but not the proxy one, so the constructor must refuse it. The
    // error text begins with the client's ToString.
    class PlainClient final : public IAccessProtocol {
    public:
        void SetExtraParameter(const std::string&, const std::string&, const std::string&) override {}
        std::string ToString() const override { return "PlainClient"; }
    };
    try {
        ScriptedRequest bad(std::make_shared<PlainClient>(), request, Param(Unit(50002, "t", 1.0f)), nullptr);
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "PlainClient must be Implement the interface of IProxyClient!");
    }
}

TEST_F(UnitRequestTest, MaxUnitsGetTheirApsIdsAndTheDynamicFloor) {
    // One unit may be mapped more than once. Both entries for "c" are passed on in list order, and
    // the entry for "other" is left out.
    request->AdsGlobalConfig.applovin_2_aps_mapping = {{"c", "aps-1"}, {"other", "aps-x"}, {"c", "aps-2"}};
    request->Controller.concurrent = 1026;
    request->FloorPrice = 2.4;
    int cached = 1;
    FormatServices& services = FormatServices::Get();
    // The lambda reads `cached` by reference, so changing the variable later changes what the
    // second request sees.
    services.CachedCount = [&](ADStyle style) { return style == ADStyle::Interstitial ? cached : 0; };

    auto client = std::make_shared<RecordingClient>();
    auto unit = std::make_shared<ScriptedRequest>(client, request, Param(Unit(50027, "c", 3.0f)), nullptr);
    // The mapped ids are set in the constructor, before Start, whereas the floor is added only by
    // Start.
    EXPECT_EQ(client->extras, (std::vector<std::string>{"c|aps_unit_id|aps-1", "c|aps_unit_id|aps-2"}));
    unit->Start();
    EXPECT_EQ(client->extras.back(), "c|jC7Fp|2.4");

    cached = 0; // no ready ad in the cache: no floor
    auto second = std::make_shared<ScriptedRequest>(client, request, Param(Unit(50027, "c", 3.0f)), nullptr);
    // Building the second request has recorded its mapped ids again. They are removed so that the
    // list shows only what Start adds.
    client->extras.clear();
    second->Start();
    EXPECT_TRUE(client->extras.empty());
}

// Run under ThreadSanitizer: a success and a failure reported at once give exactly one outcome.
TEST_F(UnitRequestTest, TwoThreadsReportingAtOnceGiveOneOutcome) {
    // One round may miss the moment when both reports collide, so the race is repeated with a new
    // request each time.
    for (int round = 0; round < 100; ++round) {
        auto unit = MakeRequest(Unit(50002, "t", 1.0f));
        int loaded = 0;
        int failed = 0;
        int completed = 0;
        unit->OnAdLoadedEvent.Add([&](const AdPtr&) { ++loaded; });
        unit->OnAdFailToLoadEvent.Add([&](const ErrorPtr&) { ++failed; });
        unit->OnCompletedEvent.Add([&] { ++completed; });
        unit->Start();
        auto ad = unit->MakeAd(1.0);
        auto error = std::make_shared<SimpleErrorClient>(3, "no fill");
        // Holds both threads until each has arrived, so that the two reports start as close
        // together as possible. The ad and the error are made beforehand to keep the gap small.
        std::barrier together(2);
        std::thread a([&] {
            together.arrive_and_wait();
            unit->OnSuccess(ad);
        });
        std::thread b([&] {
            together.arrive_and_wait();
            unit->OnFailed(error);
        });
        a.join();
        b.join();
        Drain();
        // Either side may win, so only the sum is fixed.
        EXPECT_EQ(loaded + failed, 1);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(UnitRequestTest, ALateCallbackThroughAHandleAfterTheRequestIsGoneIsDropped) {
    std::weak_ptr<BaseRequest> handle;
    {
        // The block ends the test's only strong reference. If a timer or an event still owned the
        // stopped request, the handle would not expire and the last check would fail.
        auto unit = MakeRequest(Unit(50002, "t", 1.0f));
        handle = unit->Handle();
        unit->Start();
        unit->Stop();
    }
    std::thread([&] {
        // A callback must hold the weak handle and lock it for each use. Once the request is gone,
        // lock gives null and the report is skipped.
        if (auto live = handle.lock()) {
            live->OnSuccess(nullptr);
        }
    }).join();
    Drain();
    EXPECT_TRUE(handle.expired());
}

TEST(CancelToken, RegistrationDisposalAndParents) {
    auto parent = CancelToken::Create();
    auto child = CancelToken::Create({parent});
    int childRuns = 0;
    child->Register([&] { ++childRuns; });
    // Cancelling the parent runs the child's callbacks before Cancel returns, and cancelling again
    // does not repeat them.
    parent->Cancel();
    EXPECT_TRUE(child->IsCancellationRequested());
    EXPECT_EQ(childRuns, 1);
    parent->Cancel();
    EXPECT_EQ(childRuns, 1);

    int late = 0;
    child->Register([&] { ++late; });
    EXPECT_EQ(late, 1); // a cancelled token runs it at once and keeps nothing

    auto disposed = CancelToken::Create();
    int dropped = 0;
    disposed->Register([&] { ++dropped; });
    // Dispose drops the registered callbacks but leaves the token usable as a flag: a later Cancel
    // still marks it, though nothing runs.
    disposed->Dispose();
    disposed->Cancel();
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(disposed->IsCancellationRequested());
    EXPECT_TRUE(CancelToken::Create({disposed})->IsCancellationRequested()); // born cancelled
}

TEST_F(UnitRequestTest, RequestTokensPickTheirTimerByLength) {
    RequestToken shortToken(nullptr);
    // The two lengths lie on either side of the limit: 1799999 still gets the coroutine timer, and
    // 1800000 itself already gets the other kind.
    shortToken.CancelAfter(1799999);
    EXPECT_NE(dynamic_cast<const TimerCoroutine*>(shortToken.Seed()), nullptr);
    RequestToken longToken(nullptr);
    longToken.CancelAfter(1800000);
    EXPECT_NE(dynamic_cast<const TimerToken*>(longToken.Seed()), nullptr);
    EXPECT_FALSE(longToken.IsTimeout());
}

TEST_F(UnitRequestTest, WaitsOnScaledTimeAndFrames) {
    CancellationWaitForSeconds wait(0.5f);
    EXPECT_TRUE(wait.keepWaiting());
    // Two steps of 0.3 add up to 0.6, so the wait of 0.5 is still open after the first and over
    // after the second.
    engine.Step(0.3);
    EXPECT_TRUE(wait.keepWaiting());
    engine.Step(0.3);
    EXPECT_FALSE(wait.keepWaiting());
    CancellationWaitForSeconds cancelled(10);
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.keepWaiting());
    try {
        cancelled.Reset();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Not Support Reset");
    }
    engine.Step(0.02);
    // The length comes from the last frame: 2 frames of 0.02 give 0.04.
    EXPECT_FLOAT_EQ(WaitForFrames(2).Seconds(), 0.04f);
    engine.Step(0.2);
    // The last frame took 0.2, but one frame is counted as only 0.05, so a long frame does not
    // stretch the wait to its full length.
    EXPECT_FLOAT_EQ(WaitForFrames(1).Seconds(), 0.05f);
}
