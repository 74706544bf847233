/*
 * Runs the ad-request logics against a scripted transformer and checks which units are asked, in
 * what order, and which ad wins. The request's concurrency code goes with a logic class; Run
 * starts that logic, and Load or Fail then answer the units by hand, so a test walks a load one
 * answer at a time. The level tests call CsConfProvider and its updater directly and read the
 * stored level and pending preference back from AdPrefs, which is how one load affects the next.
 * The bidding tests feed bids into BiddingWinRateOptimization and move time in fixed frames. A
 * request has to exist before it can be answered, so queues are drained or frames stepped between
 * the steps.
 */
#include "../LoadFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AdsPrefsStandIn.h"
#include "engine/platform/AndroidBridge.h"
#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/requests/BiddingWinRateOptimization.h"
#include "mediation/engine/requests/ControllerLogics.h"
#include "mediation/engine/requests/CsConfProvider.h"
#include "mediation/engine/requests/CsRequests.h"

#include <stdexcept>

using namespace loadtest;

namespace {

// 1/64 has an exact binary value, so 64 frames add up to exactly one second and the 3 s and 7 s
// marks don't drift through rounding.
constexpr double kFrame = 1.0 / 64;

/// An ad that carries the ladder's tag and plays the bidding network's side.
class TieredAd final : public IMediationAd, public ICsMaxTaggedAd, public IBiddingAdController {
public:
    TieredAd(double value, std::shared_ptr<AdParameter> unit, std::shared_ptr<RequestParameter> request)
        : m_value(value), m_unit(std::move(unit)), m_request(std::move(request)) {}
    double GetValue() const override { return m_value; }
    const std::shared_ptr<AdParameter>& AdParam() const override { return m_unit; }
    const std::shared_ptr<RequestParameter>& ReqParam() const override { return m_request; }
    std::int64_t GetCreatedTime() const override { return 0; }
    bool IsReady() const override { return true; }
    void SetMaxAdImpressionType4CsMax(MaxAdImpressionType4CsMax type) override { tag = type; }
    MaxAdImpressionType4CsMax GetMaxAdImpressionType4CsMax() const override { return tag; }
    // True keeps the ad open to a creative decision. A test that wants the opposite must clear the
    // flag before it reports the bid, because a decision can come within that very call.
    bool IsInterceptAdCreativeRequest() override { return intercept; }
    void NotifyLoadAdCreative(RequestFacebookCreativeReason reason) override {
        decisions.push_back(static_cast<int>(reason));
    }
    // -1 lies outside the reasons recorded above, so both outcomes share one ordered list and a
    // repeated decision would show up as an extra entry.
    void NotifyNotLoadAdCreative() override { decisions.push_back(-1); }

    // This is also the starting value, so an expected NotUpwardBecauseTime holds for an ad that no
    // ladder has tagged.
    MaxAdImpressionType4CsMax tag = MaxAdImpressionType4CsMax::NotUpwardBecauseTime;
    bool intercept = true;
    std::vector<int> decisions; ///< 0 WinBeforeWaiting, 1 AfterWaiting, -1 not to load

private:
    double m_value;
    std::shared_ptr<AdParameter> m_unit;
    std::shared_ptr<RequestParameter> m_request;
};

// Base of the tier and level tests. The list of results grows over all loads of one test, so the
// second load's result is at index 1 unless the test clears the list.
struct TierTest : LoadTest {
    std::vector<SessionResult> results;

    TierTest() {
        engine::AdsPrefsStandIn::Register();
        engine::PlayerPrefs::Reload();
        LogicServices& services = LogicServices::Get();
        // Accepts every platform code, so no unit drops out of a load through this check and the
        // expected lists depend on the selection rules alone.
        services.PlatformValid = [](std::int32_t) { return true; };
    }
    ~TierTest() override { engine::PlayerPrefs::Reload(); }

    // Builds a request whose concurrency code and unit list steer the logic. The order of the
    // units matters: the MAX ladder tests list the tiers from high to low and put the default unit
    // last.
    std::shared_ptr<RequestParameter> Request(std::int32_t code, std::vector<PlatformMedium> units,
                                              std::vector<CsIdValue> presets = {},
                                              ADStyle style = ADStyle::Interstitial) {
        auto req = std::make_shared<RequestParameter>(style, "victory", "27245", api);
        req->Controller.concurrent = code;
        for (std::size_t i = 0; i < units.size(); ++i) {
            // Overwrites whatever index the unit came with by its position, so {"A", "B", "D"}
            // become 0, 1 and 2.
            units[i].Index = static_cast<std::int32_t>(i);
        }
        req->Controller.ad = std::move(units);
        req->AdsGlobalConfig.cs_id_value = std::move(presets);
        // The transformer holds one request at a time, so the latest one built here is the one it
        // works with.
        transformer->reqParam = req;
        return req;
    }
    // Starts a load and drains the queue, so the first unit requests that need no further waiting
    // exist on return. Callers may drop the returned pointer and still answer the load, as the V5
    // and V7 tests do.
    template <typename Logic>
    std::shared_ptr<Logic> Run(const std::shared_ptr<RequestParameter>& req) {
        // Forgets the requests of earlier loads; otherwise Asked would list them too and Req could
        // hand back a request that has already been answered.
        transformer->made.clear();
        auto made = std::make_shared<Logic>(req, transformer);
        // Subscribed before Start, so a result raised during the start is caught as well.
        made->OnResultEvent.Add([this](const SessionResult& result) { results.push_back(result); });
        made->Start();
        Drain();
        return made;
    }
    /// The latest unit request of the unit.
    std::shared_ptr<ScriptedRequest> Req(const std::string& id) {
        // Searches from the newest request back, so when a unit was asked more than once the
        // answer goes to the open request and not to an old one. A unit that was never asked gives
        // null.
        for (auto made = transformer->made.rbegin(); made != transformer->made.rend(); ++made) {
            if ((*made)->AdParam()->SdkUnitId() == id) {
                return *made;
            }
        }
        return nullptr;
    }
    // Answers a unit with an ad of the given value that carries the request's own parameters. It
    // reports a missing request with EXPECT and returns null, because GoogleTest's ASSERT macros
    // need a function that returns void.
    std::shared_ptr<TieredAd> Load(const std::string& id, double value) {
        auto request = Req(id);
        EXPECT_NE(request, nullptr) << id;
        if (!request) {
            return nullptr;
        }
        auto ad = std::make_shared<TieredAd>(value, request->AdParam(), request->ReqParam());
        request->OnSuccess(ad);
        // The drain lets the logic react, for example by asking the next tier, before the test
        // looks that tier up.
        Drain();
        return ad;
    }
    // Answers a unit with a failure. The ASSERT leaves this helper only, not the calling test.
    void Fail(const std::string& id) {
        ASSERT_NE(Req(id), nullptr) << id;
        Req(id)->Fail();
        Drain();
    }
    // Lists the requests in the order they were made as "id:type", such as "M1:0_1". A request
    // without a type ends in a bare colon.
    std::vector<std::string> Asked() const {
        std::vector<std::string> ids;
        for (const auto& made : transformer->made) {
            ids.push_back(made->AdParam()->SdkUnitId() + ":" + made->AdParam()->RequestType.value_or(""));
        }
        return ids;
    }
    // Gives 0 for a result that carries no error.
    std::int32_t Code(const SessionResult& result) const {
        return result.GetError() ? result.GetError()->GetCode() : 0;
    }
    // Puts one fill into the history and waits for the insert, so the row is there before a load
    // queries it. The row holds the style and the same "27245" that Request uses; a test that
    // loads two styles adds one row for each.
    void Fill(ADStyle style, const std::string& unitId) {
        auto task = DatabaseHandler::GetInstance().InsertAsync(
            AdFillRecord{0, "k", static_cast<int>(style), "27245", 50027, unitId, 1.0, 1});
        EXPECT_EQ(Await(task), 1);
    }
};

// Units of the MAX platform with a value of 0. Tests that need tier values pass them separately as
// presets, matched by unit id.
std::vector<PlatformMedium> MaxUnits(std::initializer_list<const char*> ids) {
    std::vector<PlatformMedium> units;
    for (const char* id : ids) {
        units.push_back(Unit(50027, id, 0));
    }
    return units;
}

} // namespace

// Checks the mapping from code to class without starting a load. Only null or not null is
// compared, so the temporary logic may die at the end of each line. A dynamic_cast also accepts a
// subclass of the named logic.
TEST_F(TierTest, EveryConcurrencyCodeGetsItsLogic) {
    EXPECT_NE(dynamic_cast<BnbCsLogic*>(LogicProducers::ProvideLogic(Request(1025, {}), transformer).get()), nullptr);
    EXPECT_NE(dynamic_cast<CsMaxV5Logic*>(LogicProducers::ProvideLogic(Request(1030, {}), transformer).get()), nullptr);
    EXPECT_NE(dynamic_cast<CsMaxV7Logic*>(LogicProducers::ProvideLogic(Request(1032, {}), transformer).get()), nullptr);
    EXPECT_NE(dynamic_cast<BnbLogic*>(LogicProducers::ProvideLogic(Request(1031, {}), transformer).get()), nullptr);
}

// A has tier 5, B has tier 2 and D, without a preset, is the default unit. An ad of 1.0 from D
// makes B the lowest tier above it; an ad of 6.0 has no tier above it, so nothing more is asked.
// This logic climbs one step: even after B returns 2.5, A with its 5 is left alone.
TEST_F(TierTest, TheMaxLadderAsksTheDefaultUnitThenTheLowestTierAboveItsAd) {
    using T = MaxAdImpressionType4CsMax;
    struct Case {
        const char* name;
        double d;      ///< the default unit's ad, < 0 for a failure
        double b;      ///< B's ad, < 0 for a failure, 0 when B must not be asked
        double winner; ///< 0 for a failed load
        T dTag;
        T bTag;
    };
    // B has to be strictly better to win, so equal values leave D the winner. D's tag tells how
    // the climb went, and B's tag is compared only in rows where B delivers an ad.
    const Case cases[] = {
        {"B better wins", 1.0, 2.5, 2.5, T::Upwarding, T::UpwardSuccess},
        {"B worse leaves D", 1.0, 0.8, 1.0, T::Upwarding, T::UpwardSuccess},
        {"B equal leaves D", 1.0, 1.0, 1.0, T::Upwarding, T::UpwardSuccess},
        {"B fails", 1.0, -1, 1.0, T::UpwardFailure, T::NotUpwardBecauseTime},
        {"D above every tier", 6.0, 0, 6.0, T::NotUpwardBecauseValue, T::NotUpwardBecauseTime},
        {"D fails", -1, 0, 0, T::NotUpwardBecauseTime, T::NotUpwardBecauseTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // The preset for X names no unit of the request and its value is no number. It must leave
        // no trace, so the prefab values below are just 5 and 2.
        auto logic = Run<BnbCsLogic>(Request(1025, MaxUnits({"A", "B", "D"}), {{"A", "5"}, {"B", "2"}, {"X", "oops"}}));
        ASSERT_EQ(logic->GetGroupRequestList().size(), 1u);
        auto* group = dynamic_cast<MaxCsRequest*>(logic->GetGroupRequestList()[0].get());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->PrefabValues(), (std::vector<double>{5.0, 2.0}));
        ASSERT_EQ(transformer->made.size(), 1u); // the default unit first, alone
        std::shared_ptr<TieredAd> d;
        std::shared_ptr<TieredAd> b;
        if (c.d < 0) {
            Fail("D");
        } else {
            d = Load("D", c.d);
        }
        if (c.b > 0) {
            b = Load("B", c.b);
        } else if (c.b < 0) {
            Fail("B");
        }
        const std::size_t expectedAsked = c.b == 0 ? 1u : 2u;
        EXPECT_EQ(transformer->made.size(), expectedAsked); // A is never asked
        ASSERT_EQ(results.size(), 1u);
        if (c.winner == 0) {
            EXPECT_EQ(Code(results[0]), 30000); // the group failed with 40002
            // No ad exists in this row, so the checks below, which dereference d, have to be
            // skipped.
            continue;
        }
        ASSERT_TRUE(results[0].Success);
        EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), c.winner);
        EXPECT_EQ(d->tag, c.dTag);
        if (b) {
            EXPECT_EQ(b->tag, c.bTag);
        }
    }
}

TEST_F(TierTest, CsMaxV5StartsAtTheDefaultUnitUntilItsFormatFirstClimbs) {
    auto units = MaxUnits({"M0", "M1", "D"});
    std::vector<CsIdValue> presets{{"M0", "5"}, {"M1", "3"}};
    // First load: the climb fails, so the flag stays.
    Run<CsMaxV5Logic>(Request(1030, units, presets));
    Load("D", 1.0);
    Fail("M1");
    EXPECT_EQ(Asked(), (std::vector<std::string>{"D:0_0", "M1:0_1"}));
    ASSERT_EQ(results.size(), 1u);
    // Storage is settled between loads because the next one reads what this one leaves behind.
    SettleDatabase();

    // Second load: from the default unit again; the climb succeeds once and stops (limit 1).
    Run<CsMaxV5Logic>(Request(1030, units, presets));
    Load("D", 1.0);
    Load("M1", 3.5);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"D:0_0", "M1:0_1"}));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_DOUBLE_EQ(results[1].GetResult()->GetValue(), 3.5);
    // The fill of M1 that the third load picks comes from this second load, so it has to be stored
    // before the history is queried.
    SettleDatabase();

    // Third load: the fill history's best MAX fill picks the first unit; a rewarded load of the
    // same process still starts at its own default unit.
    Run<CsMaxV5Logic>(Request(1030, units, presets));
    // The history query is asynchronous, so the first unit request may not exist yet when Run
    // returns. Waiting for it keeps the following lookup from finding nothing.
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return !transformer->made.empty(); }));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"M1:1_0"}));
    Load("M1", 6.0);
    ASSERT_EQ(results.size(), 3u);
    // The climb above was made by interstitials. The rewarded style has had none, so it begins at
    // D despite the stored history.
    Run<CsMaxV5Logic>(Request(1030, units, presets, ADStyle::Reward));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"D:0_0"}));
    Fail("D");
    SettleDatabase();
}

// The history picks M2, and its failure sends the ladder to D. From D's 2.0 the next tier is M1
// with 6, from M1's 7.0 it is M0 with 9, and after 10.0 no tier is left. Unlike V5, which stops
// after one successful climb, this ladder goes on. The type changes from "1_0" to "2_0" at the
// fallback and its second number then counts the steps.
TEST_F(TierTest, CsMaxV7ClimbsWhileItImprovesAndAFailedPickFallsBackToTheDefaultUnit) {
    Fill(ADStyle::Interstitial, "M2");
    auto units = MaxUnits({"M0", "M1", "M2", "D"});
    std::vector<CsIdValue> presets{{"M0", "9"}, {"M1", "6"}, {"M2", "1.5"}};
    Run<CsMaxV7Logic>(Request(1032, units, presets));
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return !transformer->made.empty(); }));
    Fail("M2");
    Load("D", 2.0);
    Load("M1", 7.0);
    Load("M0", 10.0);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"M2:1_0", "D:2_0", "M1:2_1", "M0:2_2"}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), 10.0);
    SettleDatabase();
}

// Both styles start at M0 and get the same 5.0, so the style alone makes the difference. The
// rewarded ladder goes on downwards past the failed M1 until M2 gives it a second ad, and leaves
// M3 and D unasked; the better of the two ads wins. The interstitial ladder ends with its first
// ad.
TEST_F(TierTest, OnlyARewardedLadderWithOneAdWalksDownAndStopsAtTheSecondAd) {
    Fill(ADStyle::Reward, "M0");
    Fill(ADStyle::Interstitial, "M0");
    auto units = MaxUnits({"M0", "M1", "M2", "M3", "D"});
    // Without presets there is no tier value above an ad, which rules out a climb and leaves the
    // walk down as the one way on.
    Run<CsMaxV7Logic>(Request(1032, units, {}, ADStyle::Reward));
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return !transformer->made.empty(); }));
    Load("M0", 5.0);
    Fail("M1");
    Load("M2", 6.0);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"M0:1_0", "M1:3_1", "M2:3_2"}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), 6.0);

    Run<CsMaxV7Logic>(Request(1032, units, {}, ADStyle::Interstitial));
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return !transformer->made.empty(); }));
    Load("M0", 5.0);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"M0:1_0"}));
    ASSERT_EQ(results.size(), 2u);
    SettleDatabase();
}

namespace {
/// A ladder whose fill history breaks.
class BrokenHistoryRequest final : public CsMaxV7Request {
public:
    using CsMaxV7Request::CsMaxV7Request;

protected:
    // The co_return is never reached, but it makes this function a coroutine. The exception is
    // therefore raised inside the coroutine body and goes to the Task's promise, as a failing
    // query's would, instead of leaving a plain function call.
    engine::Task<std::vector<AdFillRecord>> QueryLatestMaxFills() override {
        throw std::runtime_error("database disk image is malformed");
        co_return std::vector<AdFillRecord>{};
    }
};
} // namespace

TEST_F(TierTest, ABrokenFillHistoryStartsTheLadderAtItsDefaultUnit) {
    MediationSwitches::SetDebugMode(true);
    auto req = Request(1032, MaxUnits({"M0", "D"}));
    // The group takes the logic by reference, so the fixture member keeps it alive for longer than
    // the local group.
    logic = std::make_shared<FakeLogic>(req, transformer);
    auto group = std::make_shared<BrokenHistoryRequest>(
        *logic, std::vector<AdParameterPtr>{Param(req->Controller.ad[0]), Param(req->Controller.ad[1])}, nullptr);
    std::vector<GroupResult> got;
    group->OnResultEvent.Add([&](const GroupResult& result) { got.push_back(result); });
    group->Start();
    Drain();
    // The type is "0_0", the same as for an ordinary start at the default unit, and not the "2_0"
    // that follows a failed pick.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"D:0_0"}));
    EXPECT_TRUE(log.Contains("database disk image is malformed"));
    Load("D", 1.0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].Ok);
    SettleDatabase();
}

// CS levels -------------------------------------------------------------------------------------------

namespace {
// Makes units a0 to a(n-1), indexed from 0 among themselves, and puts any units passed in ahead of
// them. All have the same value, so a selection can only rest on their position.
std::vector<AdParameterPtr> CsUnits(int n, std::vector<AdParameterPtr> others = {}) {
    std::vector<AdParameterPtr> units = std::move(others);
    for (int i = 0; i < n; ++i) {
        auto unit = Unit(50002, "a" + std::to_string(i), 1.0f, i);
        units.push_back(std::make_shared<AdParameter>(nullptr, unit.placement_id, unit));
    }
    return units;
}
} // namespace

// Pins the tables that the level logic builds on. For n units there are n - 2 levels; the last one
// covers the last three units, and level -1 stands for the default window. Ten units give levels 0
// to 7 and the default window {3, 5, 9}.
TEST_F(TierTest, TheDefaultWindowAndTheLevels) {
    const std::vector<std::vector<int>> windows = {{0, 1, 3}, {1, 2, 4}, {1, 3, 5},  {1, 3, 6}, {2, 4, 7},
                                                   {2, 5, 8}, {3, 5, 9}, {3, 6, 10}, {3, 7, 11}};
    for (int n = 4; n <= 12; ++n) {
        SCOPED_TRACE(n);
        auto [defaults, levels] = CsConfProvider::GenerateLevels(n);
        EXPECT_EQ(defaults, windows[static_cast<std::size_t>(n - 4)]);
        ASSERT_EQ(levels.size(), static_cast<std::size_t>(n - 2));
        EXPECT_EQ(levels.back(), (std::vector<int>{n - 3, n - 2, n - 1}));
        EXPECT_EQ(CsConfProvider::GetLevelIndexes(-1, n), defaults);
    }
    // The three results fit the index minus one, kept within levels 0 to 7: index 0 stays at 0,
    // index 9 would give 8 and is held at 7, and index 3 gives 2.
    EXPECT_EQ(CsConfProvider::GenerateNewLevel(10, 0), 0);
    EXPECT_EQ(CsConfProvider::GenerateNewLevel(10, 9), 7);
    EXPECT_EQ(CsConfProvider::GenerateNewLevel(10, 3), 2);
    // Levels and preferences are stored under a key of this kind, so a change in how it is formed
    // would lose touch with the values already stored.
    EXPECT_EQ(CsConfProvider::LevelKeyOf({"a", "b", "c", "d"}), "6B2C3772E956BD7D191E4E9417C49700");
}

// Follows one key through its states. A decision is first stored as pending together with the
// level it was made at, and moves the level only if the next decision at that level agrees.
TEST_F(TierTest, ALevelMovesOnlyWhenTheSamePreferenceComesTwiceAtTheSameLevel) {
    auto req = Request(1026, {});
    auto units = CsUnits(10);
    auto conf = CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob);
    EXPECT_EQ(conf.Level, -1);
    EXPECT_EQ(conf.NormalSelectCsPlatformUnits, (std::vector<std::string>{"a3", "a5", "a9"}));
    ASSERT_EQ(conf.SelectedRequests.size(), 3u);
    const std::string key = conf.LevelKey;

    // Plays one load: a new updater gets a single result for the unit at the given position of the
    // selection. The updater is returned so that further results can be reported to the same
    // group.
    auto hit = [&](const CsConfProvider::Conf& c, int finalIndex, bool success) {
        auto updater = AbsCsLevelUpdateCore::Create(c);
        const auto& unit = c.OptimizedSelectCsPlatformRequests[static_cast<std::size_t>(finalIndex)];
        if (success) {
            updater->NotifyAdLoadSuccess(std::make_shared<FakeAd>(1.0, unit, req));
        } else {
            updater->NotifyAdLoadFailure(req, unit, std::make_shared<SimpleErrorClient>(3, "no fill"));
        }
        return updater;
    };
    // A success of a3, the first unit of the default window, asks for an upgrade. The level is
    // still -1 because this is the first such decision.
    hit(conf, 0, true);
    EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel(key), "-1_PreferUpgrade");
    EXPECT_EQ(AdPrefs::GetCsLevel(key), -1);
    // The second equal decision moves the level to 2, which follows from a3's index 3, and clears
    // the pending preference. The configuration is generated anew, as a real next load would do.
    hit(CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob), 0, true);
    EXPECT_EQ(AdPrefs::GetCsLevel(key), 2);
    EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel(key), "");
    auto level2 = CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob);
    EXPECT_EQ(level2.NormalSelectCsPlatformUnits, (std::vector<std::string>{"a2", "a3", "a4"}));

    // Different decisions at one level change nothing; the latest one is pending.
    hit(level2, 0, false)->NotifyAdLoadFailure(req, level2.OptimizedSelectCsPlatformRequests[1], nullptr);
    // The first two units of the window have failed, which is what makes the group prefer a
    // downgrade.
    EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel(key), "2_PreferDowngrade");
    {
        auto updater = hit(level2, 0, false);
        updater->NotifyAdLoadSuccess(std::make_shared<FakeAd>(1.0, level2.OptimizedSelectCsPlatformRequests[1], req));
        // The group decided: a later result of the same group decides nothing.
        updater->NotifyAdLoadFailure(req, level2.OptimizedSelectCsPlatformRequests[2], nullptr);
    }
    EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel(key), "2_PreferMiddleMapping");
    EXPECT_EQ(AdPrefs::GetCsLevel(key), 2);

    // Level 0 upgraded twice stays 0, and the pending preference stays.
    AdPrefs::UpdateCsLevel(key, 0);
    hit(CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob), 0, true);
    hit(CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob), 0, true);
    EXPECT_EQ(AdPrefs::GetCsLevel(key), 0);
    // The preference was cleared when the level moved from -1 to 2. Here the level has nowhere to
    // go, so nothing is cleared.
    EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel(key), "0_PreferUpgrade");

    // A stored level past the unit list reads as no level.
    AdPrefs::UpdateCsLevel(key, 8);
    // Ten units have levels 0 to 7, so the stored 8 is the first value out of range and the
    // default window is used instead.
    auto repaired = CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob);
    EXPECT_EQ(repaired.Level, -1);
    EXPECT_EQ(repaired.NormalSelectCsPlatformUnits, (std::vector<std::string>{"a3", "a5", "a9"}));
}

// Four units have just the levels 0 and 1. Failures of a0 and a1 in two rounds agree on a
// downgrade, which ends at level 1, the window of the last three units. Both rounds still see the
// default window, since the level moves at the end of the second.
TEST_F(TierTest, FourUnitsDowngradeToTheLastLevelAndFewerAreAllAsked) {
    auto req = Request(1026, {});
    auto units = CsUnits(4);
    for (int round = 0; round < 2; ++round) {
        auto conf = CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob);
        EXPECT_EQ(conf.NormalSelectCsPlatformUnits, (std::vector<std::string>{"a0", "a1", "a3"}));
        auto updater = AbsCsLevelUpdateCore::Create(conf);
        updater->NotifyAdLoadFailure(req, conf.OptimizedSelectCsPlatformRequests[0], nullptr);
        updater->NotifyAdLoadFailure(req, conf.OptimizedSelectCsPlatformRequests[1], nullptr);
        EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel(conf.LevelKey), round == 0 ? "-1_PreferDowngrade" : "");
    }
    auto conf = CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob);
    EXPECT_EQ(conf.Level, 1);
    EXPECT_EQ(conf.NormalSelectCsPlatformUnits, (std::vector<std::string>{"a1", "a2", "a3"}));

    // Three CS units and a Facebook unit: everything is asked, nothing is stored.
    auto facebook = Unit(50001, "f", 1.0f);
    auto few = CsUnits(3, {std::make_shared<AdParameter>(nullptr, "f", facebook)});
    auto small = CsConfProvider::GenerateCsConf(req, few, Core::Platform::Admob);
    // Compares the shared pointers, so the same objects must come back in the same order.
    EXPECT_EQ(small.SelectedRequests, few);
    EXPECT_EQ(small.Level, -1);
    // few[1] is a0, because the Facebook unit was put in front. The updater accepts the result but
    // leaves no preference behind.
    AbsCsLevelUpdateCore::Create(small)->NotifyAdLoadSuccess(std::make_shared<FakeAd>(1.0, few[1], req));
    EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel(small.LevelKey), "");
}

// The rows follow one pattern for the normal window {3, 4, 5}. Upgrade units are the chosen ones
// at or before its first unit, 3; downgrade units are the chosen ones among its first two, 3 and
// 4. For {2, 3, 5} that gives {2, 3} and {3}. A choice such as {0, 1, 2} has no downgrade unit and
// therefore can't downgrade.
TEST_F(TierTest, TheOptimisedChoiceDecidesOnItsOwnUnits) {
    std::vector<std::string> origin;
    for (int i = 0; i < 10; ++i) {
        origin.push_back(std::to_string(i));
    }
    const std::vector<std::string> normal{"3", "4", "5"};
    struct Row {
        std::vector<std::string> optimized, upgrade, downgrade;
    };
    const Row rows[] = {
        {{"0", "1", "2"}, {"0", "1", "2"}, {}},    {{"1", "2", "3"}, {"1", "2", "3"}, {"3"}},
        {{"1", "2", "4"}, {"1", "2"}, {"4"}},      {{"1", "2", "5"}, {"1", "2"}, {}},
        {{"2", "3", "4"}, {"2", "3"}, {"3", "4"}}, {{"2", "3", "5"}, {"2", "3"}, {"3"}},
        {{"2", "4", "5"}, {"2"}, {"4"}},           {{"3", "4", "5"}, {"3"}, {"3", "4"}},
    };
    for (const Row& row : rows) {
        OptimizedCsLevelDecisionMaker maker(origin, normal, row.optimized);
        EXPECT_EQ(maker.DetermineUpgradeUnits, row.upgrade);
        EXPECT_EQ(maker.DetermineDowngradeUnits, row.downgrade);
        EXPECT_EQ(maker.CanDowngrade, !row.downgrade.empty());
    }
}

TEST_F(TierTest, CsV11SteersAroundCachedAdMobUnitsAndItsUpdaterConfirmsOnThem) {
    LogicServices& services = LogicServices::Get();
    // One first-level ad is reported as cached, and the next line names a4 as its unit. Together
    // they give the selection something to steer around.
    services.L1CachedCount = [](ADStyle) { return 1; };
    services.CachedUnitIds = [](ADStyle, Core::Platform) { return std::vector<std::string>{"a4"}; };
    auto req = Request(1028, {});
    auto units = CsUnits(10);
    // The first configuration is generated just for its key, under which level 3 is then stored.
    // That level covers a3 to a5, and because a4 is cached, a2 takes its place.
    AdPrefs::UpdateCsLevel(CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob).LevelKey, 3);
    auto conf = CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob);
    EXPECT_EQ(conf.NormalSelectCsPlatformUnits, (std::vector<std::string>{"a3", "a4", "a5"}));
    EXPECT_EQ(conf.OptimizedSelectCsPlatformUnits, (std::vector<std::string>{"a2", "a3", "a5"}));
    EXPECT_TRUE(conf.ChosenCsV11OptimizeStrategy);
    EXPECT_EQ(conf.GetOptimizedLevelIndexes(), (std::vector<int>{2, 3, 5}));
    // The first chosen unit is a2, which lies above the normal window, so its success counts as an
    // upgrade. Two rounds are needed to confirm it, and the level goes from 3 to 2.
    for (int round = 0; round < 2; ++round) {
        auto c = CsConfProvider::GenerateCsConf(req, units, Core::Platform::Admob);
        AbsCsLevelUpdateCore::Create(c)->NotifyAdLoadSuccess(
            std::make_shared<FakeAd>(1.0, c.OptimizedSelectCsPlatformRequests[0], req));
    }
    EXPECT_EQ(AdPrefs::GetCsLevel(conf.LevelKey), 2);
    // 1026 never optimises.
    auto v10 = CsConfProvider::GenerateCsConf(Request(1026, {}), units, Core::Platform::Admob);
    EXPECT_FALSE(v10.ChosenCsV11OptimizeStrategy);
}

// Five CS units have the default window {1, 2, 4}, so a0 and a3 are not asked. The Facebook unit
// joins the CS group, while p forms the second group.
TEST_F(TierTest, ACsV10LoadAsksTheOtherNetworksAndTheWindowInParallel) {
    std::vector<PlatformMedium> units;
    for (int i = 0; i < 5; ++i) {
        units.push_back(Unit(50002, "a" + std::to_string(i), 1.0f));
    }
    units.push_back(Unit(50001, "f", 1.0f));
    units.push_back(Unit(50030, "p", 1.0f)); // falls to the waterfall
    auto logic = Run<CsV10Logic>(Request(1026, units));
    ASSERT_EQ(logic->GetGroupRequestList().size(), 2u);
    auto* cs = dynamic_cast<CsRequest*>(logic->GetGroupRequestList()[0].get());
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(cs->GetCsConf().NormalSelectCsPlatformUnits, (std::vector<std::string>{"a1", "a2", "a4"}));
    // The CS group doesn't ask all its units in one go: p of the other group comes between a1 and
    // a2. Frames are stepped first so that the list is complete when it is read.
    engine.StepFrames(5, kFrame);
    Drain();
    std::vector<std::string> asked;
    for (const auto& made : transformer->made) {
        asked.push_back(made->AdParam()->SdkUnitId());
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"a1", "p", "a2", "a4", "f"})); // in the order they were made
    Load("a1", 2.0);
    Fail("a2");
    Fail("a4");
    Fail("f");
    Fail("p");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), 2.0);
    // The success of a1, the first unit of the window, is recorded as in the direct level tests,
    // which shows that a whole load feeds the updater.
    EXPECT_EQ(AdPrefs::GetCsPreferFlagWithLevel(cs->GetCsConf().LevelKey), "-1_PreferUpgrade");
    SettleDatabase();
}

// Bidding win-rate optimisation -------------------------------------------------------------------

namespace {
// Drives the bidding optimiser directly, with no logic running, so a test alone decides when a
// bid, a loaded ad or a tick of time arrives.
struct BidTest : TierTest {
    std::shared_ptr<RequestParameter> req;
    std::vector<AdParameterPtr> units;
    std::shared_ptr<BiddingWinRateOptimization> opt;

    // Builds the units and starts the optimiser, from which point Seconds counts. Units are
    // appended, so a test that calls this twice has to empty the list in between, or the old units
    // would count as bidders again.
    void Make(std::vector<PlatformMedium> mediums, double floor = 0) {
        req = Request(1026, mediums);
        req->FloorPrice = floor;
        for (const auto& medium : req->Controller.ad) {
            units.push_back(Param(medium));
        }
        opt = std::make_shared<BiddingWinRateOptimization>(req, units);
        opt->Start();
    }
    AdParameterPtr U(const std::string& id) {
        for (const auto& unit : units) {
            if (unit->SdkUnitId() == id) {
                return unit;
            }
        }
        return nullptr;
    }
    // Reports a bid that has been won but whose creative is not loaded yet. The ad is returned so
    // that the test can read the decisions made on it; Loaded, in contrast, reports a finished ad.
    std::shared_ptr<TieredAd> Bid(const std::string& id, double value) {
        auto ad = std::make_shared<TieredAd>(value, U(id), req);
        opt->OnSingleAdBiddingSuccess(ad);
        return ad;
    }
    void Loaded(const std::string& id, double value) {
        opt->OnSingleAdLoaded(std::make_shared<TieredAd>(value, U(id), req));
    }
    // Cuts off to whole frames: 1.9 s become 121 frames and 0.2 s become 12. The tests keep enough
    // distance from the 3 s and 7 s marks for this not to matter.
    void Seconds(double seconds) { engine.StepFrames(static_cast<int>(seconds * 64), kFrame); }
};
using Decisions = std::vector<int>;
} // namespace

TEST_F(BidTest, ALoneBidWithNothingToCompareLoadsAtOnce) {
    Make({Unit(50001, "f", 1)});
    auto bid = Bid("f", 1.0);
    EXPECT_EQ(bid->decisions, Decisions{0});
    // Runs past both the 3 s and the 7 s mark to show that a bid already decided isn't notified
    // again.
    Seconds(8);
    EXPECT_EQ(bid->decisions, Decisions{0});

    // A bid whose client no longer holds its creative is never decided, not even at 7 s.
    units.clear();
    Make({Unit(50001, "f", 1)});
    auto dropped = std::make_shared<TieredAd>(1.0, U("f"), req);
    dropped->intercept = false;
    opt->OnSingleAdBiddingSuccess(dropped);
    Seconds(8);
    EXPECT_TRUE(dropped->decisions.empty());
}

// The bid arrives at 1 s. After 185 frames, about 2.89 s, it is still open, and after 197 frames,
// about 3.08 s, it is told to load. The time runs from the start of the optimiser and not from the
// bid, and the reason is still WinBeforeWaiting.
TEST_F(BidTest, WithASecondBidderSilentNothingIsDecidedBeforeThreeSeconds) {
    Make({Unit(50001, "f1", 1), Unit(50001, "f2", 1)});
    Seconds(1);
    auto bid = Bid("f1", 1.0);
    EXPECT_TRUE(bid->decisions.empty());
    Seconds(1.9);
    EXPECT_TRUE(bid->decisions.empty());
    Seconds(0.2);
    EXPECT_EQ(bid->decisions, Decisions{0});
}

// The MAX ad has to be reported first. The bid of 1.5 then meets a known 2.0 and is turned down
// within the call, without any time passing.
TEST_F(BidTest, ALoadedMaxAdWorthMoreTellsTheBidNotToLoad) {
    Make({Unit(50001, "f", 1), Unit(50027, "m", 0)});
    Loaded("m", 2.0);
    auto bid = Bid("f", 1.5);
    EXPECT_EQ(bid->decisions, Decisions{-1});
}

// The MAX unit has no value of its own, so while it is open the request's floor of 2.0 stands in
// for it and outweighs 1.5. The 3 s mark doesn't release the bid; at 7 s, or 448 frames, it loads
// with the reason AfterWaiting.
TEST_F(BidTest, AnOutstandingMaxUnitsFloorHoldsTheBidUntilSevenSeconds) {
    Make({Unit(50001, "f", 1), Unit(50027, "m", 0)}, 2.0);
    auto bid = Bid("f", 1.5);
    Seconds(6.9);
    EXPECT_TRUE(bid->decisions.empty());
    Seconds(0.2);
    EXPECT_EQ(bid->decisions, Decisions{1});
}

// Nothing is ever reported for unit a, yet its 3.0 counts against the bid of 2.0. The bid stays
// open after 3 s and loads shortly after 7 s.
TEST_F(BidTest, UnitsNeverAskedStillCountTheirEcpmUntilSevenSeconds) {
    Make({Unit(50001, "f", 1), Unit(50002, "a", 3.0f)});
    auto bid = Bid("f", 2.0);
    Seconds(3.1);
    EXPECT_TRUE(bid->decisions.empty());
    Seconds(4);
    EXPECT_EQ(bid->decisions, Decisions{1});
}

// The second bid of 1.0 doesn't beat the first and is refused at once, while the first waits for
// f3. When f3 bids 2.0 all bidders are known, so both remaining decisions fall without waiting.
TEST_F(BidTest, OfEqualBidsTheFirstIsBestAndAHigherLaterBidLoadsToo) {
    Make({Unit(50001, "f1", 1), Unit(50001, "f2", 1), Unit(50001, "f3", 1)});
    auto first = Bid("f1", 1.0);
    auto second = Bid("f2", 1.0);
    EXPECT_EQ(second->decisions, Decisions{-1});
    EXPECT_TRUE(first->decisions.empty()); // f3 has not bid yet
    auto third = Bid("f3", 2.0);
    EXPECT_EQ(first->decisions, Decisions{-1});
    EXPECT_EQ(third->decisions, Decisions{0});

    BiddingWinRateOptimization::BiddingAdDelegate delegate(first);
    // The inner catch checks the message and throws again, so that EXPECT_THROW can check the type
    // as well.
    EXPECT_THROW(
        {
            try {
                delegate.TryNotifyLoadAdCreative(static_cast<RequestFacebookCreativeReason>(7));
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Unknown reason: 7");
                throw;
            }
        },
        std::invalid_argument);
}

// Plays a whole load to show that the optimiser runs beside the normal requests without changing
// the outcome: a's ad wins although the Facebook unit fails.
TEST_F(TierTest, A1026LoadWithAFacebookUnitRunsTheBiddingOptimisation) {
    auto made = std::make_shared<CsV10Logic>(Request(1026, {Unit(50001, "f", 1), Unit(50002, "a", 1)}), transformer);
    made->OnResultEvent.Add([this](const SessionResult& result) { results.push_back(result); });
    made->Start();
    Drain();
    // The requests of the group are made over several steps, so both units have to be asked before
    // Load and Fail look them up.
    engine.StepFrames(3, kFrame);
    Drain();
    Load("a", 2.0);
    Fail("f");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].Success);
    engine.StepFrames(8 * 64, kFrame); // the window routine runs to its end after the load
    SettleDatabase();
}
