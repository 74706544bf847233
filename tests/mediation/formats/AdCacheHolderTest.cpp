/*
 * Checks the ad cache that is shared per style: when it counts as ready, which ad it hands out and
 * when it drops one. Ads enter through Put, rise to the first level when their dispatch source
 * becomes Result, and leave by being taken, expiring or being removed. Clean-up happens on reads,
 * so a test has to read the cache before it checks for disposal. Reads belong to the main thread,
 * while a removal may be asked for from another thread and is then carried out on the main one.
 */
#include "AdRulesFixture.h"
#include "mediation/formats/TestSupport.h"

#include <stdexcept>
#include <thread>

namespace adrulestest {
namespace {

using CacheTest = AdRulesTest;

// Puts an ad into the cache and, if asked, makes it a first-level ad afterwards. The cache
// therefore has to follow a change that happens while it already holds the ad.
std::shared_ptr<FakeFullScreenAd> Put(AdCacheHolder& cache, ADStyle style, bool l1, double value = 1.0,
                                      Core::Platform platform = Core::Platform::Admob,
                                      const std::string& unit = "unit") {
    auto ad = MakeAd(style, value, platform, unit);
    cache.Put(ad);
    if (l1) {
        ad->SetDispatchSource(DispatchSource::Result);
    }
    return ad;
}

TEST_F(CacheTest, AnEmptyCacheIsNotReadyAndHandsOutNothing) {
    auto& cache = AdCacheHolder::GetInstance(ADStyle::Interstitial);
    EXPECT_FALSE(cache.IsReady());
    EXPECT_EQ(cache.CachedCount(), 0);
    // The info string gives the first-level count, an underscore and the second-level count.
    EXPECT_EQ(cache.GetCacheInfo(), "0_0");
    EXPECT_EQ(cache.TryGetAd(), nullptr);
    EXPECT_EQ(cache.TryGetL1CachedAd(), nullptr);
    // The same style gives the same object and another style a different one, so ads of the two
    // never mix.
    EXPECT_EQ(&AdCacheHolder::GetInstance(ADStyle::Interstitial), &cache);
    EXPECT_NE(&AdCacheHolder::GetInstance(ADStyle::Reward), &cache);
}

// Normally two first-level ads and three ads in total are needed: 2 and 1 are ready, 2 and 0 are
// not. For MAX-only rewards one first-level ad and a second ad will do, but 0 and 2 still fail for
// want of a winner.
TEST_F(CacheTest, ReadinessNeedsTwoWinnersAndAThirdReadyAdOrOneWinnerForMaxOnlyRewards) {
    struct Case {
        int l1;
        int l2;
        bool maxOnly;
        bool ready;
    };
    for (const Case c : {Case{1, 1, false, false}, Case{1, 1, true, true}, Case{2, 0, false, false},
                         Case{2, 1, false, true}, Case{0, 3, false, false}, Case{0, 2, true, false}}) {
        // The cache outlives a pass of the loop, so it is reset first and the reference is fetched
        // again afterwards.
        AdCacheHolder::ResetForTests();
        auto& cache = AdCacheHolder::GetInstance(ADStyle::Reward);
        if (c.maxOnly) {
            auto reqParam = MakeRequest(ADStyle::Reward, Core::Platform::Applovin, "m", 0, "")->ReqParam();
            std::vector<std::shared_ptr<AdParameter>> units{
                MakeRequest(ADStyle::Reward, Core::Platform::Applovin, "m", 0, "")->AdParam()};
            // The request's unit list sets the MAX-only state. The ads put in below are AdMob ads
            // in all rows, so the rule depends on what was requested and not on what is cached.
            cache.NotifyBeforeGroupRequestListStart(reqParam, &units);
        }
        for (int i = 0; i < c.l1; ++i) {
            Put(cache, ADStyle::Reward, true, 1.0, Core::Platform::Admob, "l1-" + std::to_string(i));
        }
        for (int i = 0; i < c.l2; ++i) {
            Put(cache, ADStyle::Reward, false, 1.0, Core::Platform::Admob, "l2-" + std::to_string(i));
        }
        EXPECT_EQ(cache.IsReady(), c.ready) << c.l1 << " L1, " << c.l2 << " L2, MAX only " << c.maxOnly;
        EXPECT_EQ(cache.GetCacheInfo(), std::to_string(c.l1) + "_" + std::to_string(c.l2));
    }
}

TEST_F(CacheTest, TakingAWinnerLeavesTheCacheNotReady) {
    auto& cache = AdCacheHolder::GetInstance(ADStyle::Interstitial);
    auto low = Put(cache, ADStyle::Interstitial, true, 1.0);
    auto high = Put(cache, ADStyle::Interstitial, true, 5.0);
    auto second = Put(cache, ADStyle::Interstitial, false, 9.0);
    ASSERT_TRUE(cache.IsReady());
    // Taking the 5.0 leaves one ad on each level, too few to be ready. TryGetAd still hands out
    // ads in that state and goes by value over both levels: first the 9.0, then the 1.0.
    EXPECT_EQ(cache.TryGetL1CachedAd(), high) << "the best first-level ad, not the best ad";
    EXPECT_FALSE(cache.IsReady());
    EXPECT_EQ(cache.GetCacheInfo(), "1_1");
    EXPECT_EQ(cache.TryGetAd(), second);
    EXPECT_EQ(cache.TryGetAd(), low);
    EXPECT_EQ(cache.TryGetAd(), nullptr);
    EXPECT_EQ(high->disposed + second->disposed + low->disposed, 0) << "taken ads belong to the caller";
}

TEST_F(CacheTest, AnAdExpiresAtThirtyMinutesAndIsDisposedAtTheNextRead) {
    auto& cache = AdCacheHolder::GetInstance(ADStyle::Interstitial);
    auto ad = Put(cache, ADStyle::Interstitial, true);
    // Thirty minutes are 1800000 ms, so this stops one millisecond short. The next step lands
    // exactly on the limit, which already counts as expired.
    engine.ManualWall()->Advance(1799999);
    EXPECT_EQ(cache.CachedCount(), 1);
    EXPECT_EQ(ad->disposed, 0);
    engine.ManualWall()->Advance(1);
    // This read is what disposes the ad; moving the clock alone does nothing to it.
    EXPECT_EQ(cache.L1CachedCount(), 0);
    EXPECT_EQ(ad->disposed, 1);
    EXPECT_TRUE(cache.Ads().empty());
}

// All three ads share the unit "max" and differ in the requested unit. The second "req" ad is
// dropped from the rewarded cache although it is worth more than the first, so the first one in
// stays.
TEST_F(CacheTest, OnlyTheRewardedCacheDropsASecondMaxAdOfTheSameRequestedUnit) {
    for (ADStyle style : {ADStyle::Reward, ADStyle::Interstitial}) {
        auto& cache = AdCacheHolder::GetInstance(style);
        cache.Put(MakeAd(style, 1.0, Core::Platform::Applovin, "max", 0, "req"));
        cache.Put(MakeAd(style, 2.0, Core::Platform::Applovin, "max", 0, "req"));
        cache.Put(MakeAd(style, 2.0, Core::Platform::Applovin, "max", 0, "other"));
        EXPECT_EQ(cache.CachedCount(), style == ADStyle::Reward ? 2 : 3) << ToString(style);
    }
}

TEST_F(CacheTest, AnAdThatIsNotReadyStaysUncountedButListedAsAnAdMobUnit) {
    auto& cache = AdCacheHolder::GetInstance(ADStyle::Interstitial);
    auto idle = Put(cache, ADStyle::Interstitial, true, 9.0, Core::Platform::Admob, "admob-1");
    Put(cache, ADStyle::Interstitial, true, 1.0, Core::Platform::Applovin, "max-1");
    idle->ready = false;
    EXPECT_EQ(cache.CachedCount(), 1);
    EXPECT_EQ(cache.GetCachedAdMobUnits(), (std::set<std::string>{"admob-1"}));
    // The idle ad is worth 9.0 but is passed over for the ready one at 1.0. It stays in the cache
    // undisposed and may become ready again.
    EXPECT_NE(cache.TryGetAd(), idle);
    EXPECT_EQ(cache.TryGetAd(), nullptr);
    EXPECT_EQ(idle->disposed, 0);

    // In the rewarded cache a MAX ad that stopped being ready is disposed.
    auto& rewards = AdCacheHolder::GetInstance(ADStyle::Reward);
    auto max = Put(rewards, ADStyle::Reward, true, 1.0, Core::Platform::Applovin, "max-2");
    max->ready = false;
    // The count is what triggers the disposal, so it has to come before the check on the ad.
    EXPECT_EQ(rewards.CachedCount(), 0);
    EXPECT_EQ(max->disposed, 1);
    EXPECT_TRUE(rewards.Ads().empty());
}

TEST_F(CacheTest, TheMaxOnlyFlagFollowsRewardedRequestsOnly) {
    auto& rewards = AdCacheHolder::GetInstance(ADStyle::Reward);
    auto maxUnit = MakeRequest(ADStyle::Reward, Core::Platform::Applovin, "m", 0, "")->AdParam();
    auto admobUnit = MakeRequest(ADStyle::Reward, Core::Platform::Admob, "a", 1, "")->AdParam();
    auto rewardRequest = MakeRequest(ADStyle::Reward, Core::Platform::Applovin, "m", 0, "")->ReqParam();
    auto interRequest = MakeRequest(ADStyle::Interstitial, Core::Platform::Applovin, "m", 0, "")->ReqParam();
    std::vector<std::shared_ptr<AdParameter>> onlyMax{maxUnit};
    std::vector<std::shared_ptr<AdParameter>> mixed{maxUnit, admobUnit};
    rewards.NotifyBeforeGroupRequestListStart(rewardRequest, &onlyMax);
    EXPECT_TRUE(rewards.RewardAndOnlyRequestApplovinMax());
    // The mixed list would clear the flag if it came with a rewarded request, so an unchanged flag
    // shows that the style is checked first.
    rewards.NotifyBeforeGroupRequestListStart(interRequest, &mixed);
    EXPECT_TRUE(rewards.RewardAndOnlyRequestApplovinMax()) << "another style leaves it";
    rewards.NotifyBeforeGroupRequestListStart(rewardRequest, &mixed);
    EXPECT_FALSE(rewards.RewardAndOnlyRequestApplovinMax());
    // A null list counts as MAX only. The flag was false just before, so the true below is set by
    // this call and not left over.
    rewards.NotifyBeforeGroupRequestListStart(rewardRequest, nullptr);
    EXPECT_TRUE(rewards.RewardAndOnlyRequestApplovinMax());
}

TEST_F(CacheTest, ReadsOffTheMainThreadThrowAndTestRemovalMovesToIt) {
    auto& cache = AdCacheHolder::GetInstance(ADStyle::Interstitial);
    Put(cache, ADStyle::Interstitial, true, 1.0, Core::Platform::Admob, "gone");
    Put(cache, ADStyle::Interstitial, true, 1.0, Core::Platform::Admob, "kept");
    std::string error;
    // The exception is caught inside the worker, because one that leaves a thread function ends
    // the process. The message is read after the join, so the two threads don't race for it.
    std::thread worker([&] {
        try {
            cache.CachedCount();
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Unlike the read above, this call is allowed off the main thread. It merely queues the
        // removal, and both ads are still there until the main queue is drained.
        cache.RemoveCachedAds({"gone"});
    });
    worker.join();
    EXPECT_EQ(error, "Current Execute Not On Orvan Thread!");
    EXPECT_EQ(cache.Ads().size(), 2u) << "the removal waits for the main thread";
    Drain();
    ASSERT_EQ(cache.Ads().size(), 1u);
    EXPECT_EQ(cache.Ads().front()->AdParam()->SdkUnitId(), "kept");
}

// Unit "a" is in both caches, and a single call has to clear it from each while "b" and "c" stay.
// The drain gives a queued removal the chance to run before the caches are read.
TEST_F(CacheTest, TestSupportTakesTheUnitsOutOfBothFullScreenCaches) {
    auto& interstitials = AdCacheHolder::GetInstance(ADStyle::Interstitial);
    auto& rewards = AdCacheHolder::GetInstance(ADStyle::Reward);
    Put(interstitials, ADStyle::Interstitial, true, 1.0, Core::Platform::Admob, "a");
    Put(interstitials, ADStyle::Interstitial, false, 1.0, Core::Platform::Admob, "b");
    Put(rewards, ADStyle::Reward, true, 1.0, Core::Platform::Admob, "a");
    Put(rewards, ADStyle::Reward, true, 1.0, Core::Platform::Admob, "c");
    OrvanMediation::TestSupport::RemoveCachedAds({"a"});
    Drain();
    ASSERT_EQ(interstitials.Ads().size(), 1u);
    EXPECT_EQ(interstitials.Ads().front()->AdParam()->SdkUnitId(), "b");
    ASSERT_EQ(rewards.Ads().size(), 1u);
    EXPECT_EQ(rewards.Ads().front()->AdParam()->SdkUnitId(), "c");
}

} // namespace
} // namespace adrulestest
