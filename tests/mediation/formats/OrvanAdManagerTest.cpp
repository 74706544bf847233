/*
 * Checks the rules that decide when the game shows an interstitial, a banner or a rewarded ad, and
 * that the game's continuation runs once whatever becomes of the ad. The manager is static and
 * reads its surroundings through global services, so the fixture installs scripted loaders,
 * in-memory level records and hooks before each test. A typical test sets the player's level,
 * caches a fake ad, triggers it and then plays the ad's callbacks by hand. The experiment group,
 * the first-ad flag and the start of the cool-down are shared state that steers later decisions,
 * which is why tests set them explicitly or check them after an ad.
 */
#include "mediation/formats/OrvanAdManager.h"

#include "AdRulesFixture.h"
#include "engine/core/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidPlayerStandIn.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/levels/SavesArchive.h"
#include "game/play/PlayServices.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/facade/MediationBehavior.h"
#include "mediation/formats/ActivityLifeObserver.h"
#include "mediation/formats/AdRulesServices.h"

namespace adrulestest {
namespace {

using game::ExperimentGroup;
using game::ExperimentModule;
using game::ads::AdRulesServices;
using game::ads::OrvanAdManager;

/// The analytics events the rules send.
struct SentEvents final : game::IGameAnalytics {
    std::vector<std::string> events;
    void SendEvent(std::string_view name, std::string_view key, std::string_view value) override {
        // Flattens each event to "name key=value", for example "RewardTwice
        // arg=TriggerWithProgress", so that order and content are compared together.
        events.push_back(std::string(name) + " " + std::string(key) + "=" + std::string(value));
    }
    void SendMotivateEvent(int where, int level) override {
        events.push_back("motivate_success " + std::to_string(where) + " " + std::to_string(level));
    }
};

/// Level records held in memory.
class MemoryRecords final : public runtime::IObjectArchive<game::SavesArchive> {
public:
    // The live record, which the fixture also edits directly. `MemoryValue` points at it, while
    // `Value` hands out a copy.
    game::SavesArchive value;
    void Dispose() override {}
    std::string FilePath() const override { return {}; }
    std::string ArchiveName() const override { return "levelRecord"; }
    engine::Task<void> WriteAllAsync(runtime::Bytes) override { co_return; }
    engine::Task<runtime::Bytes> ReadAllAsync() override { co_return runtime::Bytes{}; }
    // Reports success without writing anything, so a save can neither fail nor touch the disk in
    // these tests.
    engine::Task<bool> Save() override { co_return true; }
    void Clear() override { value = {}; }
    std::optional<game::SavesArchive> Value() const override { return value; }
    // An empty optional becomes a default record, so `Value` never returns an empty one.
    void SetValue(std::optional<game::SavesArchive> v) override { value = v.value_or(game::SavesArchive{}); }
    game::SavesArchive* MemoryValue() override { return &value; }
    bool IsTempFileExist() const override { return false; }
    std::optional<std::string> LastSaveError() const override { return std::nullopt; }
};

// Fixture with experiment group B, no purchase and no level records as the starting point. Its
// hooks read the fields below at call time, so a test can change an answer after construction by
// assigning the field.
struct RulesTest : AdRulesTest {
    engine::ScopedTempDataDir dataDir;
    // Not owned: `Analytics` receives the object, and this pointer only gives the tests a way to
    // read the recorded events.
    SentEvents* analytics = nullptr;
    std::shared_ptr<ScriptedBanner> banner = std::make_shared<ScriptedBanner>();
    std::shared_ptr<ScriptedInterstitial> interstitial =
        Make<ScriptedInterstitial>(OrvanAdManager::InterstitialPlacement);
    std::shared_ptr<ScriptedReward> reward = Make<ScriptedReward>(OrvanAdManager::RewardPlacement);
    std::vector<std::string> opened;
    std::vector<std::string> closed;
    bool freeAd = false;
    // Starts at -1 and becomes 1 when the manager asks for a ranking; `ranked` counts those
    // requests, so a second one would show.
    int valueRank = -1;
    int ranked = 0;
    // Stands for the no-ads offer made after an interstitial closes. Returning true means that the
    // offer has taken over the continuation and will run it itself.
    std::function<bool(std::function<void()>)> offer;
    std::shared_ptr<MemoryRecords> records = std::make_shared<MemoryRecords>();

    RulesTest() {
        MediationBehavior::Instance();
        auto sink = std::make_unique<SentEvents>();
        // The raw pointer must be taken before the move, which leaves `sink` null.
        analytics = sink.get();
        game::Analytics::Install(std::move(sink));
        // The hub is created before any test uses `Role()`, which dereferences the manager's role
        // without a check.
        game::GameManager::CreateHub();
        game::LevelResources::Assets().LevelRecord = records;
        OrvanAdManager::UseLoadersForTests(banner, interstitial, reward);
        game::AdRulesDoor::isFirst = true;
        ExperimentModule::ADExperiment = ExperimentGroup::B;
        auto& rules = AdRulesServices::Get();
        rules.HaveFreeAD = [this] { return freeAd; };
        rules.ValueRank = [this] { return valueRank; };
        rules.InitValueRank = [this] {
            ++ranked;
            valueRank = 1;
        };
        auto& windows = game::FoundationServices::Get();
        windows.OpenWindow = [this](const std::string& name, auto&&...) { opened.push_back(name); };
        windows.CloseWindow = [this](std::string_view name) { closed.emplace_back(name); };
        game::FoundationServices::Get().OnCloseInterAD = [this](std::function<void()> continuation) {
            // The test for an empty `offer` comes first because calling an empty `std::function`
            // throws. Without an offer the hook answers false, and the continuation stays with the
            // manager.
            return offer && offer(continuation);
        };
        // The group and its cool-down are set separately: assigning `ADExperiment` alone does not
        // call this, so a test that changes the group and depends on the interval has to configure
        // it too.
        OrvanAdManager::ConfigAdCD(ExperimentGroup::B);
    }
    // The group and the first-ad flag are static and would carry over into the next test, so both
    // return to their defaults. The close hook is dropped because its lambda captures this
    // fixture.
    ~RulesTest() override {
        AdRulesServices::Get().Clear();
        game::FoundationServices::Get().OnCloseInterAD = nullptr;
        ExperimentModule::ADExperiment = ExperimentGroup::Invalidate;
        game::AdRulesDoor::isFirst = true;
        game::Analytics::Install(nullptr);
    }
    game::RoleComponent& Role() { return *game::GameManager::Role(); }
    void Player(int topest, int current) {
        Role().SetTopestLevel(topest);
        Role().CurrentLevel = current;
    }
    /// Stars for the level indices up to `level` (0 = none).
    void Stars(int level, int stars) {
        // Fills the gap with records of zero stars before the wanted one is set: `Stars(3, 2)` on
        // an empty archive adds three blank records, then gives index 3 two stars.
        while (records->value.Count() < level) {
            records->value.Add(game::LevelMeta(0, 0, 0, 0));
        }
        records->value.Set(level, game::LevelMeta(static_cast<std::uint8_t>(stars), 100, 0, 0));
    }
    // Places an interstitial in the shared cache for its style, where a trigger can find it. The
    // returned pointer lets the test count shows and play the ad's close or failure.
    std::shared_ptr<FakeFullScreenAd> CacheInterstitial() {
        auto ad = MakeAd(ADStyle::Interstitial, 1.0);
        AdCacheHolder::GetInstance(ADStyle::Interstitial).Put(ad);
        ad->SetDispatchSource(DispatchSource::Result);
        return ad;
    }
    void Focus(bool focused) { game::GameManager::Instance()->OnApplicationFocus(focused); }
};

// Each row changes the group, the levels, the stars, the first-ad argument or the elapsed time,
// and the pairs of 59 and 60 seconds pin the limit as inclusive. A failing row prints its name and
// the manager's own reason.
TEST_F(RulesTest, TheGateFollowsThePurchaseTheGroupTheLevelTheStarsAndTheCoolDown) {
    struct Case {
        const char* name;
        ExperimentGroup group;
        int topest;
        int current;
        int gateStars; ///< stars of the gate level's record; -1: no record
        bool isFore;
        std::int64_t sinceBegin; ///< seconds since the cool-down began
        bool due;
    };
    const std::vector<Case> cases{
        {"B below the gate", ExperimentGroup::B, 2, 2, -1, true, 100, false},
        {"B at the gate level without a record", ExperimentGroup::B, 3, 3, -1, true, 100, false},
        {"B at the gate level without stars", ExperimentGroup::B, 3, 3, 0, true, 100, false},
        {"B at the gate level with stars, first", ExperimentGroup::B, 3, 3, 2, true, 0, true},
        {"B at the gate level with stars, cooling", ExperimentGroup::B, 3, 3, 2, false, 59, false},
        {"B beyond the gate, cool-down equal", ExperimentGroup::B, 7, 7, -1, false, 60, true},
        {"B beyond the gate, cool-down short", ExperimentGroup::B, 7, 7, -1, false, 59, false},
        {"B beyond the gate, first of the run", ExperimentGroup::B, 7, 7, -1, true, 1, true},
        {"A cool-down 30", ExperimentGroup::A, 7, 7, -1, false, 30, true},
        {"C below its gate of 5", ExperimentGroup::C, 4, 4, -1, true, 100, false},
        {"C at 5", ExperimentGroup::C, 5, 6, -1, true, 100, true},
    };
    for (const Case& c : cases) {
        // Stars written for one row would open the gate for the next, so every row starts from an
        // empty archive.
        records->value = {};
        ExperimentModule::ADExperiment = c.group;
        OrvanAdManager::ConfigAdCD(c.group);
        Player(c.topest, c.current);
        // A value of -1 writes nothing, which differs from 0: the first leaves no record at the
        // gate level, the second a record without stars. Both keep the gate shut.
        if (c.gateStars >= 0) {
            Stars(c.group == ExperimentGroup::C ? 5 : 3, c.gateStars);
        }
        // The cool-down starts now and the wall clock then moves on in milliseconds, so a row with
        // 59 advances it by 59000. Reversing the two calls would leave every row at zero elapsed
        // seconds.
        OrvanAdManager::BeginInterstitial();
        engine.ManualWall()->Advance(c.sinceBegin * 1000);
        EXPECT_EQ(OrvanAdManager::ShouldInterstitial(c.isFore), c.due)
            << c.name << ": " << OrvanAdManager::LastGateReason();
    }
    // The last row has just been found due, and nothing else changes, so the refusal can come only
    // from the purchase.
    freeAd = true;
    EXPECT_FALSE(OrvanAdManager::ShouldInterstitial(true));
    EXPECT_EQ(OrvanAdManager::LastGateReason(), "no-ads purchase");
}

// Level 6 is above group C's gate of 5, so the level does not explain the first refusal; the first
// app open together with an active role does. The successful check in between sets a flag on the
// role and stores it in the preferences, and that flag is what lets the final check pass under the
// same conditions as the first.
TEST_F(RulesTest, GroupCSparesTheNewPlayerUntilTheGateIsPassedOnce) {
    ExperimentModule::ADExperiment = ExperimentGroup::C;
    Player(6, 6);
    Role().SetAppOpenCount(1);
    Role().IsActive = true;
    EXPECT_FALSE(OrvanAdManager::ShouldInterstitial(true));
    EXPECT_FALSE(Role().ExperimentCShowAD());
    Role().IsActive = false;
    EXPECT_TRUE(OrvanAdManager::ShouldInterstitial(true));
    EXPECT_TRUE(Role().ExperimentCShowAD());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("experimentCShowAD"), 1);
    Role().IsActive = true;
    EXPECT_TRUE(OrvanAdManager::ShouldInterstitial(true)) << "once passed, the fresh-user gate is gone";
}

// Runs the same trigger through four endings. Focus regained and the ad's close can both resume
// the game, so whichever comes second must find the continuation already used.
TEST_F(RulesTest, TheVictoryContinuationRunsExactlyOnceInEveryOutcome) {
    enum class Outcome { NoAd, ShowFails, FocusBeforeClose, CloseThenFocus };
    for (Outcome outcome : {Outcome::NoAd, Outcome::ShowFails, Outcome::FocusBeforeClose, Outcome::CloseThenFocus}) {
        // Without these resets an ad left over from one round could serve the next, and a first-ad
        // flag cleared by a shown ad would spoil the check at the end.
        AdCacheHolder::ResetForTests();
        opened.clear();
        closed.clear();
        game::AdRulesDoor::isFirst = true;
        Player(7, 7);
        int victories = 0;
        auto ad = outcome == Outcome::NoAd ? nullptr : CacheInterstitial();
        // With no cached ad the continuation runs before this call returns and no loading window
        // opens. Otherwise the window opens at once and the ad follows later.
        OrvanAdManager::LoadingTriggerInterstitial(
            "BeforeSuccess", [&] { ++victories; }, true);
        if (outcome == Outcome::NoAd) {
            EXPECT_EQ(victories, 1);
            EXPECT_TRUE(opened.empty());
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{"UI-AD-Loading"});
            // The two runs bracket the delay: at 1.0 s the ad must still be waiting, and at 1.15 s
            // it must have been shown.
            Run(1.0);
            EXPECT_EQ(ad->shown, 0) << "the ad waits 1.1 s behind the loading window";
            Run(0.15);
            EXPECT_EQ(ad->shown, 1);
        }
        switch (outcome) {
        case Outcome::NoAd: break;
        // A failed show has no close to follow it, so the failure itself has to release the
        // continuation.
        case Outcome::ShowFails: ad->FailToShow(3, "no show"); break;
        case Outcome::FocusBeforeClose:
            Focus(false);
            Focus(true);
            EXPECT_EQ(victories, 1) << "the game goes on as soon as it has the focus again";
            // The late close arrives after focus has already resumed the game; the count below
            // must stay at 1.
            ad->Close();
            break;
        case Outcome::CloseThenFocus:
            ad->Close();
            EXPECT_EQ(victories, 1);
            Focus(false);
            Focus(true);
            break;
        }
        // Two more seconds give any timer still pending the chance to run the continuation a
        // second time before the count is checked.
        Run(2);
        EXPECT_EQ(victories, 1) << static_cast<int>(outcome);
        EXPECT_FALSE(OrvanAdManager::WaitingForResult());
        // This holds for the round without an ad as well, so a close request is sent even though
        // no window was opened.
        EXPECT_FALSE(closed.empty()) << "the loading window closes";
        const bool shown = outcome == Outcome::FocusBeforeClose || outcome == Outcome::CloseThenFocus;
        // Only an ad that was really shown uses up the first-ad flag. With no ad or a failed show
        // it stays true, so the next ad still counts as the first.
        EXPECT_EQ(*game::AdRulesDoor::isFirst, !shown);
    }
}

// When the offer answers true, the manager must not run the continuation itself, or it would run
// once at the close and again when the offer window is done.
TEST_F(RulesTest, APlainTriggerLetsTheNoAdsOfferRunTheContinuation) {
    Player(7, 7);
    auto ad = CacheInterstitial();
    std::function<void()> handedOver;
    offer = [&](std::function<void()> continuation) {
        handedOver = std::move(continuation);
        return true;
    };
    int runs = 0;
    OrvanAdManager::TriggerInterstitial(
        "OutOfMoves", [&] { ++runs; }, false);
    EXPECT_EQ(ad->shown, 1) << "no loading window: the ad shows at once";
    ad->Close();
    EXPECT_EQ(runs, 0) << "the offer window holds the continuation";
    // Stops the test if nothing was handed over, since the call below would throw on an empty
    // function.
    ASSERT_TRUE(handedOver);
    handedOver();
    EXPECT_EQ(runs, 1);
    // The clock has not moved since the close, so the start of the cool-down equals the current
    // time exactly.
    EXPECT_EQ(OrvanAdManager::IntersBegin(), Utils::GameTime::GetTimeSeconds());
    EXPECT_FALSE(OrvanAdManager::ShouldInterstitial(false)) << "the cool-down began";
}

// The manager listens to the same focus event while an ad is up. Exactly one call to the other
// listener shows that the manager's clean-up removed no one else's subscription.
TEST_F(RulesTest, TheAdManagerLeavesOtherFocusListenersAlone) {
    Player(7, 7);
    auto ad = CacheInterstitial();
    int others = 0;
    game::GameManager::Instance()->FocusEvent.Add(game::EventCallback<bool>::From([&](const bool&) { ++others; }));
    OrvanAdManager::TriggerInterstitial(
        "pauseRetry", [] {}, false);
    ad->Close();
    Focus(true);
    EXPECT_EQ(others, 1);
}

// The first report settles the result, so the game sees `true` even though the second says false.
// The repeat is not passed on, but it leaves a "RewardTwice" event behind.
TEST_F(RulesTest, ARewardReportedTwiceReachesTheGameOnceAndIsSentAsRewardTwice) {
    // A rewarded loader whose trigger reports twice.
    struct Twice final : RewardLoader {
        Twice() : RewardLoader("27247") {}
        std::shared_ptr<ICancelToken> TriggerWithProgress(const std::string&, float, std::function<void(float)>,
                                                          TriggerCallback result) override {
            // Both reports come synchronously, before the trigger returns, so the guard against
            // repeats has to work before the caller holds any token.
            result(true, nullptr);
            result(false, nullptr);
            return nullptr;
        }

    protected:
        void LoadAdImpl(const std::string&, FullScreenAdCallback, SessionCallback,
                        const BaseMediation::ExtraParamsMap&) override {}
    };
    // Replaces the rewarded loader alone; the banner and interstitial are passed again because the
    // call sets all three.
    OrvanAdManager::UseLoadersForTests(banner, interstitial, std::make_shared<Twice>());
    std::vector<bool> results;
    OrvanAdManager::RewardProgress(
        "DefeatFreeOn", 6.0f, nullptr, [&](bool earned) { results.push_back(earned); }, 3, 4);
    EXPECT_EQ(results, std::vector<bool>{true});
    // The last two arguments, 3 and 4, arrive unchanged in the success event, which is sent before
    // the repeat is noticed.
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"motivate_success 3 4", "RewardTwice arg=TriggerWithProgress"}));
    EXPECT_FALSE(*game::AdRulesDoor::isFirst);
    // Level 7 lies beyond group B's gate, so the level cannot be the cause of the refusal that
    // follows.
    Player(7, 7);
    EXPECT_FALSE(OrvanAdManager::ShouldInterstitial(false)) << "an earned reward restarts the cool-down";
}

// Closing the ad without earning gives exactly one `false`. The first-ad flag and the start of the
// cool-down stay untouched, so giving up a rewarded ad does not delay the next interstitial.
TEST_F(RulesTest, AnUnearnedRewardIsFalseAndLeavesTheFlags) {
    auto ad = MakeAd(ADStyle::Reward, 1.0);
    AdCacheHolder::GetInstance(ADStyle::Reward).Put(ad);
    ad->SetDispatchSource(DispatchSource::Result);
    std::vector<bool> results;
    OrvanAdManager::TriggerReward(
        "VictoryBox", 6.0f, nullptr, [&](bool earned) { results.push_back(earned); }, true);
    ad->Close();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(*game::AdRulesDoor::isFirst);
    EXPECT_EQ(OrvanAdManager::IntersBegin(), 0);
}

// The stored sum counts whole thousandths of the currency unit and drops the rest: 2500 micros
// adds 2, and a further 4200 brings the sum to 6. The report line shows the exact amounts instead,
// 0.0025 and 0.0042.
TEST_F(RulesTest, TheValueRecorderSumsTheFirstTwoWinnersAndRanksAtTheThird) {
    auto winner = [](std::int64_t micros) {
        AdValue value;
        value.Value = micros;
        value.CurrencyCode = "USD";
        return AdInfo(ADStyle::Interstitial, Core::Platform::Admob, "u", value);
    };
    std::vector<std::string> lines;
    AdRulesServices::Get().Report = [&](const std::string& line) { lines.push_back(line); };
    OrvanAdManager::Instance_OnAdLoadedEvent(winner(0));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AdValueCount")) << "a winner without value changes nothing";
    OrvanAdManager::Instance_OnAdLoadedEvent(winner(2500));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AdAllValue"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AdValueCount"), 1);
    OrvanAdManager::Instance_OnAdLoadedEvent(winner(4200));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AdAllValue"), 6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AdValueCount"), 2);
    // The money in its currency for the reader, the stored keys as they are kept.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"ad value 0.0025 USD of Interstitial Admob: AdAllValue 2, AdValueCount 1",
                                        "ad value 0.0042 USD of Interstitial Admob: AdAllValue 6, AdValueCount 2"}));
    // The third winner asks for the ranking and is not added, so the sum stays 6 and the count 2.
    // The hook then sets the rank to 1, which makes the fourth winner a no-op.
    OrvanAdManager::Instance_OnAdLoadedEvent(winner(900));
    EXPECT_EQ(ranked, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AdAllValue"), 6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AdValueCount"), 2);
    OrvanAdManager::Instance_OnAdLoadedEvent(winner(900));
    EXPECT_EQ(ranked, 1) << "once ranked, winners are ignored";
}

// Clears one obstacle at a time: the level rises from 9 to 10, the loading screen goes, then the
// purchase is withdrawn. The banner may appear only after the last one, so each refusal has a
// single cause.
TEST_F(RulesTest, TheBannerRuleHoldsBackForGroupCTheLoadingScreenAndTheNoAdsPurchase) {
    bool loading = false;
    game::play::PlayServices::Get().IsLoadUIShown = [&] { return loading; };
    ExperimentModule::ADExperiment = ExperimentGroup::C;
    Player(9, 9);
    OrvanAdManager::ShowBanner("Play");
    EXPECT_FALSE(banner->MeanBannerShown());
    Player(10, 10);
    loading = true;
    OrvanAdManager::ShowBanner("Play");
    EXPECT_FALSE(banner->MeanBannerShown());
    loading = false;
    freeAd = true;
    OrvanAdManager::ShowBanner("Play");
    EXPECT_FALSE(banner->MeanBannerShown());
    freeAd = false;
    OrvanAdManager::ShowBanner("Play");
    EXPECT_TRUE(banner->MeanBannerShown());
    OrvanAdManager::DisableBanner();
    EXPECT_FALSE(banner->MeanBannerShown());
    // A negative level stands for being outside any level and gives "outside"; a real one is
    // prefixed, so 12 gives "rid_12".
    OrvanAdManager::BannerWithExtraLocalParams(-1);
    EXPECT_EQ(banner->ExtraLocalParams()->GetCurrentLid(), "outside");
    OrvanAdManager::BannerWithExtraLocalParams(12);
    EXPECT_EQ(banner->ExtraLocalParams()->GetCurrentLid(), "rid_12");
}

// Only group A has the short interval. An invalid group gets 60 seconds like B and C, so a player
// without an assigned group is not shown ads more often.
TEST_F(RulesTest, TheCoolDownIsThirtySecondsInGroupAAndSixtyElsewhere) {
    for (auto [group, seconds] : {std::pair{ExperimentGroup::A, 30}, std::pair{ExperimentGroup::B, 60},
                                  std::pair{ExperimentGroup::C, 60}, std::pair{ExperimentGroup::Invalidate, 60}}) {
        OrvanAdManager::ConfigAdCD(group);
        EXPECT_EQ(OrvanAdManager::InterstitialInterval(), seconds);
    }
}

// Neither has a caller in the game; both reach the engine player's current activity.
TEST_F(RulesTest, ThePlayerActivityIsFinishedOnlyWhenThereIsOneAndTheObserverNamesIt) {
    OrvanAdManager::ClosePlayerActivity(); // no player class at all: logged, nothing thrown
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "ClosePlayerActivity: "));

    engine::AndroidPlayerStandIn::Register();
    OrvanAdManager::ClosePlayerActivity();
    // The earlier call without a player class must not have reached `finish`, so exactly one call
    // is recorded.
    EXPECT_EQ(engine::JavaRuntime::CallsTo("android.app.Activity", "finish").size(), 1u);
    EXPECT_EQ(OrvanMediation::ActivityLifeObserver().GetId(), "android.app.Activity");
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "GetId android.app.Activity"));

    // Covers the case between the other two: the player class exists but has no current activity.
    engine::JavaRuntime::RegisterClass(engine::AndroidPlayerStandIn::kClass)->StaticField("currentActivity", nullptr);
    // The `finish` call from above is still in the log and would make the emptiness check below
    // fail.
    engine::JavaRuntime::ClearCalls();
    OrvanAdManager::ClosePlayerActivity();
    EXPECT_TRUE(engine::JavaRuntime::CallsTo("android.app.Activity", "finish").empty());
    // A missing activity is reported as the text "null" and not as an empty string or an
    // exception.
    EXPECT_EQ(OrvanMediation::ActivityLifeObserver().GetId(), "null");
}

} // namespace
} // namespace adrulestest
