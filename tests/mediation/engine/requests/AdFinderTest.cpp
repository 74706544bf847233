/*
 * Pins down which ad AdFinder picks from a plain list, from group results and from a cache. Value,
 * step, creation time and place in the list all take part, and each table row isolates one rule or
 * the order between two of them. Picking from a cache also removes the winner, considers only
 * ready ads and is refused off the main thread.
 */
#include "mediation/engine/requests/AdFinder.h"

#include "../LoadFixture.h"

#include <limits>

using namespace loadtest;

namespace {
struct AdFinderTest : LoadTest {
    struct Spec {
        // Zero and below both count as unvalued; the table uses 0 and -1 for this.
        double value;
        int step;
        std::int64_t created;
    };
    std::vector<AdPtr> Ads(std::initializer_list<Spec> specs) {
        std::vector<AdPtr> ads;
        for (const Spec& spec : specs) {
            ads.push_back(Ad(spec.value, spec.step, spec.created));
        }
        return ads;
    }
};
} // namespace

TEST_F(AdFinderTest, WinnerTable) {
    struct Case {
        const char* name;
        std::vector<Spec> ads;
        int winner; ///< index, -1 for none
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The row with three ads shows that the steps are not compared across the whole list. The best
    // valued ad is 1.0 at step 2; the unvalued ad at step 1 is lower than that and wins, although
    // the 0.5 ad sits at step 0.
    const Case cases[] = {
        {"unvalued at a lower step wins", {{2.0, 3, 0}, {0, 1, 0}}, 1},
        {"equal steps: the valued wins", {{2.0, 1, 0}, {0, 1, 0}}, 0},
        {"both unvalued: the lower step", {{0, 0, 0}, {-1, 2, 0}}, 0},
        {"equal value and step: the earlier creation", {{1.5, 4, 1000}, {1.5, 4, 900}}, 1},
        {"the value decides between valued ads", {{3.0, 5, 0}, {1.0, 0, 0}}, 0},
        {"unvalued beats the valued candidate, not the lowest valued step", {{1.0, 2, 0}, {0.5, 0, 0}, {0, 1, 0}}, 2},
        {"equal value: the lower step", {{2.0, 3, 0}, {2.0, 1, 0}}, 1},
        {"full tie: the earlier place", {{2.0, 1, 5}, {2.0, 1, 5}}, 0},
        {"NaN never wins", {{nan, 0, 0}, {0.1, 9, 0}}, 1},
        {"only NaN: nothing", {{nan, 0, 0}, {nan, 1, 0}}, -1},
        {"empty: nothing", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AdPtr> ads;
        for (const Spec& spec : c.ads) {
            ads.push_back(Ad(spec.value, spec.step, spec.created));
        }
        AdPtr winner = AdFinder::FindBestAd(ads);
        if (c.winner < 0) {
            EXPECT_EQ(winner, nullptr);
        } else {
            // Pointers are compared, so the full tie passes only if the first of two equal ads is
            // returned.
            EXPECT_EQ(winner, ads[static_cast<std::size_t>(c.winner)]);
        }
    }
}

TEST_F(AdFinderTest, AmongGroupResultsOnlySuccessesCount) {
    auto ads = Ads({{1.0, 3, 0}, {5.0, 4, 0}});
    std::vector<GroupResult> results = {GroupResult::WithFailed(MediationError::ByAllPlatformFailed),
                                        GroupResult::WithSuccess(ads[0]), GroupResult::WithSuccess(ads[1])};
    // The 5.0 ad wins although its step is higher, since both successes are valued.
    EXPECT_EQ(AdFinder::FindBestAd(results), ads[1]);
    EXPECT_EQ(AdFinder::FindBestAd(std::vector<GroupResult>{GroupResult::WithFailed(MediationError::ByEmptyGroup)}),
              nullptr);
}

TEST_F(AdFinderTest, TheCacheHandsOutTheBestReadyAdAndRemovesIt) {
    auto fresh = std::make_shared<FakeAd>(1.0, Param(Unit(50002, "a", 1, 0)), request);
    auto better = std::make_shared<FakeAd>(3.0, Param(Unit(50002, "b", 1, 1)), request);
    better->SetReady(false);
    std::vector<std::shared_ptr<FakeAd>> cache = {fresh, better};

    // Only the 3.0 ad passes this filter and it is not ready, so nothing is handed out and the
    // cache keeps both ads.
    auto refused = AdFinder::FindBestAd4Cache<FakeAd>(cache, [](const FakeAd& ad) { return ad.GetValue() > 2; });
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(cache.size(), 2u);

    // Without a filter the ready 1.0 ad is taken ahead of the 3.0 ad that is not ready, which
    // stays in the cache.
    auto taken = AdFinder::FindBestAd4Cache<FakeAd>(cache);
    EXPECT_EQ(taken, fresh);
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache[0], better);

    // The check sits inside the thread because an exception that leaves a thread function ends the
    // program.
    std::thread([&] { EXPECT_THROW(AdFinder::FindBestAd4Cache<FakeAd>(cache), std::runtime_error); }).join();
}
