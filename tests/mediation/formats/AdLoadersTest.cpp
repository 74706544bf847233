/*
 * Runs the loaders against a simulated clock: tests step the engine, scripted loaders record when
 * each load was asked for, and `Answer` plays the network's result. The first group measures the
 * retry loop, meaning its growing waits, the offline rechecks and its end once the cache is ready.
 * The next group triggers ads from the cache and checks that each way out gives one report with
 * the right code, progress triggers and their cancelling included. The banner tests cover the
 * remembered show wish and a retry schedule of their own. Time passes only through stepping, so
 * long waits cost little real time.
 */
#include "AdRulesFixture.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/facade/MediationBehavior.h"

#include <cmath>

namespace adrulestest {
namespace {

struct LoaderTest : AdRulesTest {
    // Calling `Instance()` here has the behaviour object in place before the test body starts,
    // after the base fixture has been constructed.
    LoaderTest() { MediationBehavior::Instance(); }

    /// Steps until the loader asked for `count` loads (at most `limit` seconds).
    template <typename L>
    bool RunUntilLoads(L& loader, std::size_t count, double limit = 80) {
        // The limit counts from now on the simulated clock. The default of 80 s leaves ample room
        // for the longest full-screen wait of 32 s, and steps of 0.02 s keep the recorded times
        // well inside the 0.1 s tolerances.
        const double end = Now() + limit;
        while (loader.loads.size() < count && Now() < end) {
            engine.Step(0.02);
        }
        return loader.loads.size() >= count;
    }
    // Puts an ad into the shared cache of its style without any load, so a loader of that style
    // finds it at its next look. With `l1` the ad is marked as a bidding result, which makes it a
    // winner; without it, it stays a second-level ad.
    static std::shared_ptr<FakeFullScreenAd> PutReady(ADStyle style, bool l1, double value = 1.0) {
        auto ad = MakeAd(style, value);
        AdCacheHolder::GetInstance(style).Put(ad);
        if (l1) {
            ad->SetDispatchSource(DispatchSource::Result);
        }
        return ad;
    }
    void FocusAway() { engine.SetApplicationFocus(false); }
    void FocusBack() { engine.SetApplicationFocus(true); }
};

// The wait doubles after each failure and stops growing at 32 s. Every load is failed as soon as
// it is seen, so the distance between two loads is the wait itself; eight loads are needed to
// measure seven waits.
TEST_F(LoaderTest, FailingLoadsWaitTwoFourEightSixteenThenThirtyTwoSeconds) {
    auto loader = Make<ScriptedInterstitial>("27245");
    loader->Load("Init");
    const std::vector<double> waits{2, 4, 8, 16, 32, 32, 32};
    for (std::size_t i = 0; i <= waits.size(); ++i) {
        ASSERT_TRUE(RunUntilLoads(*loader, i + 1)) << "load " << i + 1;
        loader->Answer({}, false);
    }
    ASSERT_EQ(loader->loads.size(), waits.size() + 1);
    EXPECT_LT(loader->loads[0].at, 0.1) << "the first load starts at once";
    for (std::size_t i = 0; i < waits.size(); ++i) {
        EXPECT_NEAR(loader->loads[i + 1].at - loader->loads[i].at, waits[i], 0.1) << "wait " << i + 1;
        EXPECT_FALSE(loader->loads[i + 1].callByUser) << "only the first load of a loop is the user's";
    }
    EXPECT_TRUE(loader->loads[0].callByUser);
    EXPECT_TRUE(loader->IsAutoRetrying());
}

// While offline the loop keeps turning but asks for nothing, and the failure waits do not grow:
// after 9 s offline, the load still comes within one 2 s recheck plus a step or two.
TEST_F(LoaderTest, OfflineTheLoopRechecksEveryTwoSecondsAndLoadsOnceReachable) {
    engine::Network::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto loader = Make<ScriptedInterstitial>("27245");
    loader->Load("Init");
    Run(9.0);
    EXPECT_TRUE(loader->loads.empty());
    engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    const double online = Now();
    ASSERT_TRUE(RunUntilLoads(*loader, 1, 3));
    EXPECT_LE(loader->loads[0].at - online, 2.05);
    // The load that was put off still counts as the user's, because it is the first that the loop
    // really made.
    EXPECT_TRUE(loader->loads[0].callByUser);
}

TEST_F(LoaderTest, ALoadDuringTheWaitRunsAtOnceAndTheLoopStopsWhenItFilledTheCache) {
    auto loader = Make<ScriptedInterstitial>("27245");
    loader->Load("Init");
    ASSERT_TRUE(RunUntilLoads(*loader, 1));
    loader->Answer({}, false);
    // Half a second into the first wait of 2 s, so a load within the next 0.2 s can come only from
    // the new request.
    Run(0.5);
    loader->Load("Extra");
    ASSERT_TRUE(RunUntilLoads(*loader, 2, 0.2));
    EXPECT_EQ(loader->loads[1].scene, "Extra");
    EXPECT_TRUE(loader->loads[1].callByUser);
    auto first = MakeAd(ADStyle::Interstitial, 2.0);
    auto second = MakeAd(ADStyle::Interstitial, 1.0);
    auto third = MakeAd(ADStyle::Interstitial, 1.0);
    loader->Answer({first, second, third}, true);
    // One winner is enough to make the cache ready, and it need not be the ad with the highest
    // value.
    second->SetDispatchSource(DispatchSource::Result);
    ASSERT_TRUE(loader->IsReady());
    // Longer than the longest wait of 32 s, so a loop that was still alive would have loaded again
    // by then.
    Run(40);
    EXPECT_EQ(loader->loads.size(), 2u);
    EXPECT_FALSE(loader->IsAutoRetrying());
    EXPECT_FALSE(loader->IsAdRequesting());
    loader->Load("Again");
    Run(1);
    EXPECT_EQ(loader->loads.size(), 2u) << "a ready cache loads nothing";
}

// Drives each row from a cached ad to its end and compares the single report. A reward ad succeeds
// only when it was earned before the close; an interstitial needs just the close. When the close
// callback stays away, the return of the focus starts a fallback that ends the showing in its
// place.
TEST_F(LoaderTest, TriggerReportsTheOneOutcomeOfEachWayOut) {
    enum class Step { Close, EarnThenClose, Fail, FocusFallback };
    struct Case {
        const char* name;
        ADStyle style;
        Step step;
        double wait;
        bool success;
        std::int32_t code;
        std::string message;
    };
    const std::vector<Case> cases{
        {"interstitial closed", ADStyle::Interstitial, Step::Close, 0, true, 0, ""},
        {"interstitial fails to show", ADStyle::Interstitial, Step::Fail, 0, false, 7, "no show"},
        {"interstitial focus fallback", ADStyle::Interstitial, Step::FocusFallback, 0.6, true, 0, ""},
        {"reward closed unearned", ADStyle::Reward, Step::Close, 0, false, -1, "未等待到获取奖励"},
        {"reward earned", ADStyle::Reward, Step::EarnThenClose, 0, true, 0, ""},
        {"reward focus fallback unearned", ADStyle::Reward, Step::FocusFallback, 1.6, false, 50000,
         "DelayOrMissingCloseCallback"},
    };
    for (const Case& c : cases) {
        // The cache is shared between loaders, so an ad left from the previous row could be shown
        // instead of this one.
        AdCacheHolder::ResetForTests();
        auto interstitial = Make<ScriptedInterstitial>("27245");
        auto reward = Make<ScriptedReward>("27247");
        auto ad = PutReady(c.style, true);
        Reports reports;
        if (c.style == ADStyle::Interstitial) {
            interstitial->Trigger("s", reports.Callback());
        } else {
            reward->Trigger("s", reports.Callback());
        }
        EXPECT_EQ(ad->shown, 1) << c.name;
        switch (c.step) {
        case Step::Close: ad->Close(); break;
        case Step::EarnThenClose:
            ad->Earn();
            ad->Close();
            break;
        case Step::Fail: ad->FailToShow(7, "no show"); break;
        case Step::FocusFallback:
            FocusAway();
            FocusBack();
            // Brackets the fallback delay: for an interstitial nothing may be reported 0.4 s after
            // the focus returns and a report must be there at 0.6 s; for a reward ad the two times
            // are 1.4 s and 1.6 s.
            Run(c.wait - 0.2);
            EXPECT_TRUE(reports.list.empty()) << c.name << ": the fallback waits";
            Run(0.2);
            break;
        }
        ASSERT_EQ(reports.list.size(), 1u) << c.name;
        EXPECT_EQ(reports.list[0].success, c.success) << c.name;
        EXPECT_EQ(reports.list[0].code, c.code) << c.name;
        EXPECT_EQ(reports.list[0].message, c.message) << c.name;
        // What comes later only restarts loading.
        ad->Close();
        ad->FailToShow(3, "late");
        FocusAway();
        FocusBack();
        Run(2);
        EXPECT_EQ(reports.list.size(), 1u) << c.name;
        EXPECT_FALSE((c.style == ADStyle::Interstitial ? interstitial->loads : reward->loads).empty()) << c.name;
    }
}

// The close arrives 0.5 s after the return, before the reward fallback is due. Running 2 s more
// passes that moment and shows that the fallback was dropped, for it would have added a second
// report.
TEST_F(LoaderTest, ACloseBeforeTheFocusFallbackEndsIsTheOnlyReport) {
    auto reward = Make<ScriptedReward>("27247");
    auto ad = PutReady(ADStyle::Reward, true);
    Reports reports;
    reward->Trigger("s", reports.Callback());
    FocusAway();
    ad->Earn();
    FocusBack();
    Run(0.5);
    ad->Close();
    Run(2);
    ASSERT_EQ(reports.list.size(), 1u);
    EXPECT_TRUE(reports.list[0].success);
}

// Four triggers on an empty cache pass through the checks in turn: not initialised, 5 s after a
// resume, the same with the skip flag, and 6 s after a resume. The code shows where each one
// stopped; 30004 means that it got as far as the cache.
TEST_F(LoaderTest, TriggerChecksRefuseBeforeStartUpAndRightAfterAResume) {
    auto loader = Make<ScriptedInterstitial>("27245");
    std::vector<bool> preProcessed;
    // Returning no awaiter means that there is nothing to wait for. The callback also runs for the
    // refused triggers, which is why four entries are expected in `preProcessed`.
    auto pre = [&](bool hasAd) -> AwaiterPtr {
        preProcessed.push_back(hasAd);
        return nullptr;
    };
    Reports reports;
    loader->initialised = false;
    loader->Trigger("s", reports.Callback(), pre);
    loader->initialised = true;
    const std::int64_t nowMs = Utils::GameTime::GetTimeSeconds() * 1000;
    auto& plugin = PluginManagerHelper::PluginManager();
    // The resume time travels as text in milliseconds through the plug-in's extra parameters, so
    // the test can place it 5000 or 6000 ms in the past without a real focus change.
    plugin.SetExtraParameter(PluginManagerHelper::GroupId4Configuration, PluginManagerHelper::KeyAppResumedTime,
                             std::to_string(nowMs - 5000));
    loader->Trigger("s", reports.Callback(), pre);
    loader->Trigger("s", reports.Callback(), pre, TriggerParams{true});
    plugin.SetExtraParameter(PluginManagerHelper::GroupId4Configuration, PluginManagerHelper::KeyAppResumedTime,
                             std::to_string(nowMs - 6000));
    loader->Trigger("s", reports.Callback(), pre);
    ASSERT_EQ(reports.list.size(), 4u);
    EXPECT_EQ(reports.list[0].code, 40005);
    EXPECT_EQ(reports.list[0].message, "BySdkNotInitializedBecauseOfUmp");
    EXPECT_EQ(reports.list[1].code, 40004);
    EXPECT_EQ(reports.list[1].message, "The time to return to the foreground is too short and Trigger fails");
    EXPECT_EQ(reports.list[2].code, 30004) << "the skip flag passes the resume check";
    EXPECT_EQ(reports.list[3].code, 30004) << "6 s after the resume is allowed";
    EXPECT_EQ(reports.list[3].message, "ByNoCacheWhenTrigger");
    EXPECT_EQ(preProcessed, (std::vector<bool>{false, false, false, false}));
    Run(0.1);
    // The first empty-cache trigger starts the loop; the second adds one load beside it.
    ASSERT_EQ(loader->loads.size(), 2u) << "an empty cache at a trigger starts loading";
    EXPECT_TRUE(loader->loads[1].callByUser);
    EXPECT_TRUE(loader->IsAutoRetrying());
}

TEST_F(LoaderTest, APreProcessingAwaiterHoldsTheShowUntilItCompletes) {
    auto loader = Make<ScriptedInterstitial>("27245");
    auto ad = PutReady(ADStyle::Interstitial, true);
    auto awaiter = OMSyncContextAwaiter::Create();
    Reports reports;
    // The awaiter is returned only when `hasAd` is true, so the held-back show also proves that
    // the callback was told about the cached ad.
    loader->Trigger("s", reports.Callback(), [&](bool hasAd) { return hasAd ? awaiter : nullptr; });
    EXPECT_EQ(ad->shown, 0);
    EXPECT_THROW(awaiter->GetResult(), std::logic_error);
    // The join guarantees that the completion has been posted, so the ad still not being shown is
    // due to the missing `Drain()` and not to a slow thread.
    std::thread([awaiter] { awaiter->NotifyCompletion(); }).join();
    EXPECT_EQ(ad->shown, 0) << "completion happens on the main thread";
    Drain();
    EXPECT_EQ(ad->shown, 1);
    EXPECT_NO_THROW(awaiter->GetResult());
}

// The cache is looked at about once a second, so an ad that arrives at 2.5 s is found near 3.0 s,
// well before the 6 s time-out.
TEST_F(LoaderTest, AProgressTriggerFindsAWinnerAtTheNextPollAfterItArrived) {
    auto reward = Make<ScriptedReward>("27247");
    std::vector<float> progress;
    Reports reports;
    reward->TriggerWithProgress(
        "s", 6.0f, [&](float p) { progress.push_back(p); }, reports.Callback());
    ASSERT_FALSE(progress.empty()) << "the first progress comes in the frame of the call";
    Run(2.5);
    auto ad = PutReady(ADStyle::Reward, true);
    double shownAt = -1;
    // At most 120 frames, or 2 s. Without a show `shownAt` stays at -1 and the assertion below
    // fails, so the loop cannot hang.
    for (int i = 0; i < 120 && shownAt < 0; ++i) {
        engine.Step(1.0 / 60);
        if (ad->shown == 1) {
            shownAt = Now();
        }
    }
    ASSERT_GT(shownAt, 2.5);
    EXPECT_LT(shownAt, 3.2) << "polled about once a second";
    const std::size_t count = progress.size();
    for (std::size_t i = 1; i < count; ++i) {
        EXPECT_GE(progress[i], progress[i - 1]);
    }
    // The show came before the time-out, so the progress stops below its full value and does not
    // jump to 1.
    EXPECT_LT(progress.back(), 1.0f);
    Run(1);
    EXPECT_EQ(progress.size(), count) << "no progress after the show";
    ad->Earn();
    ad->Close();
    ASSERT_EQ(reports.list.size(), 1u);
    EXPECT_TRUE(reports.list[0].success);
}

TEST_F(LoaderTest, AtTheTimeOutAProgressTriggerShowsASecondLevelAdOrReportsNone) {
    for (bool withAd : {true, false}) {
        AdCacheHolder::ResetForTests();
        auto reward = Make<ScriptedReward>("27247");
        Reports reports;
        float last = 0;
        reward->TriggerWithProgress(
            "s", 6.0f, [&](float p) { last = p; }, reports.Callback());
        // Put in without the winner's mark, as the ad to fall back on when the time runs out. The
        // second round leaves the cache empty.
        auto ad = withAd ? PutReady(ADStyle::Reward, false) : nullptr;
        Run(5.9);
        EXPECT_TRUE(reports.list.empty());
        // Moves from 5.9 s to 6.1 s, across the time-out. The progress ends at 1 in both rounds;
        // with an ad there is no report yet, because the showing is still open.
        Run(0.2);
        EXPECT_FLOAT_EQ(last, 1.0f);
        if (withAd) {
            EXPECT_EQ(ad->shown, 1);
            EXPECT_TRUE(reports.list.empty());
        } else {
            ASSERT_EQ(reports.list.size(), 1u);
            EXPECT_EQ(reports.list[0].code, 30004);
        }
    }
}

TEST_F(LoaderTest, CancellingAProgressTriggerReportsOnceAndNothingAfterItCompleted) {
    auto reward = Make<ScriptedReward>("27247");
    Reports reports;
    int progressCalls = 0;
    auto token = reward->TriggerWithProgress(
        "s", 6.0f, [&](float) { ++progressCalls; }, reports.Callback());
    Run(1);
    token->Cancel();
    // A second cancel must be harmless: the caller's callback may run once per trigger, so one
    // report with code 40003 is expected.
    token->Cancel();
    const int calls = progressCalls;
    Run(1);
    EXPECT_EQ(progressCalls, calls);
    ASSERT_EQ(reports.list.size(), 1u);
    EXPECT_EQ(reports.list[0].code, 40003);
    EXPECT_TRUE(token->IsCancelled());

    auto ad = PutReady(ADStyle::Reward, true);
    Reports shown;
    auto done = reward->TriggerWithProgress("s", 6.0f, nullptr, shown.Callback());
    EXPECT_EQ(ad->shown, 1) << "a cached winner shows at once";
    // The trigger ended when the ad was shown, so this cancel finds nothing to stop: the token
    // stays uncancelled and no report is made while the ad is open.
    done->Cancel();
    EXPECT_FALSE(done->IsCancelled());
    EXPECT_TRUE(shown.list.empty());
}

// A show or hide made before there is a banner is kept as a wish and applied when the first one
// loads. With the wish on, `shown` goes from 1 to 2 and `hidden` becomes 1; with it off, hiding
// does nothing because the banner was not visible, and `shown` goes from 0 to 1.
TEST_F(LoaderTest, TheBannerKeepsTheLastWishForItsFirstBanner) {
    for (bool wish : {true, false}) {
        auto banner = std::make_shared<ScriptedBanner>();
        banner->ShowBanner("Play");
        if (!wish) {
            banner->HideBanner();
        }
        banner->Load("Init");
        ASSERT_EQ(banner->loadsAt.size(), 1u);
        banner->Answer(true);
        Run(0.1);
        ASSERT_NE(banner->Ad(), nullptr);
        EXPECT_EQ(banner->Ad()->shown, wish ? 1 : 0);
        EXPECT_EQ(banner->BannerShown(), wish);
        banner->HideBanner();
        banner->ShowBanner("Retry");
        EXPECT_EQ(banner->Ad()->hidden, wish ? 1 : 0);
        EXPECT_EQ(banner->Ad()->shown, wish ? 2 : 1);
    }
}

// The banner's schedule doubles like the full-screen one but goes on to 64 s before it levels off.
// Its first load is made inside `Load` itself, so the first check needs no step.
TEST_F(LoaderTest, FailingBannerLoadsWaitUpToSixtyFourSeconds) {
    auto banner = std::make_shared<ScriptedBanner>();
    banner->Load("Init");
    const std::vector<double> waits{2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < waits.size(); ++i) {
        ASSERT_EQ(banner->loadsAt.size(), i + 1);
        banner->Answer(false);
        // 70 s leaves room for the longest wait of 64 s and keeps a loader that stopped retrying
        // from hanging the test.
        const double end = Now() + 70;
        while (banner->loadsAt.size() == i + 1 && Now() < end) {
            engine.Step(0.02);
        }
    }
    for (std::size_t i = 0; i < waits.size(); ++i) {
        EXPECT_NEAR(banner->loadsAt[i + 1] - banner->loadsAt[i], waits[i], 0.1) << "wait " << i + 1;
    }
    // The eighth load has not been answered, so the routine is still busy and this call must not
    // start another beside it.
    banner->Load("Again");
    EXPECT_EQ(banner->loadsAt.size(), waits.size() + 1) << "one routine at a time";
}

} // namespace
} // namespace adrulestest
