/*
 * Runs whole load sessions against scripted requests. A RequestParameter goes into a logic, which
 * sorts its units into request groups, reports single ads as they load and ends with one
 * SessionResult. The tests play the networks: they look up a started request by placement id and
 * call Load or Fail on it, stepping frames or draining where a group starts later or a query must
 * answer first. Request() has to come before the logic is built, since it also gives the
 * parameters to the shared transformer.
 */
#include "mediation/engine/requests/ControllerLogics.h"

#include "../LoadFixture.h"

#include <set>
#include <stdexcept>
#include <thread>

using namespace loadtest;

namespace {

// A power of two, so the frame time and small multiples of it are exact in binary floating point.
constexpr double kFrame = 1.0 / 64;

struct LogicTest : LoadTest {
    std::vector<SessionResult> results;
    std::vector<AdPtr> singles;
    // Read through the fixture at each check, so a test can narrow the set after setup to make
    // units unusable.
    std::set<std::int32_t> validNetworks{50001, 50002, 50025, 50027};

    LogicTest() {
        LogicServices& services = LogicServices::Get();
        services.PlatformValid = [this](std::int32_t id) { return validNetworks.count(id) > 0; };
    }
    ~LogicTest() override { LogicServices::ResetForTests(); } // the check above captures this fixture

    // Builds the parameters for one load and gives them to the transformer as well. Each unit's
    // Index is overwritten with its place in the list, so whatever Index the caller set is lost.
    std::shared_ptr<RequestParameter> Request(std::int32_t code, std::vector<PlatformMedium> units,
                                              std::string adxSwitch = "") {
        auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", api);
        req->Controller.concurrent = code;
        for (std::size_t i = 0; i < units.size(); ++i) {
            units[i].Index = static_cast<std::int32_t>(i);
        }
        req->Controller.ad = std::move(units);
        req->AdsGlobalConfig.adx_switch = std::move(adxSwitch);
        transformer->reqParam = req;
        return req;
    }
    template <typename Logic = BnbLogic>
    std::shared_ptr<Logic> Run(const std::shared_ptr<RequestParameter>& req) {
        auto made = std::make_shared<Logic>(req, transformer);
        made->OnSingleLoadedEvent.Add([this](const AdPtr& ad) { singles.push_back(ad); });
        made->OnResultEvent.Add([this](const SessionResult& result) { results.push_back(result); });
        made->Start();
        return made;
    }
    // Null means that the unit has not been started, which the tests use to check timing. The
    // first match wins, so a test that looks up requests in more than one load clears
    // transformer->made in between; Adx copies also share the placement id of their AdMob unit.
    std::shared_ptr<ScriptedRequest> Req(const std::string& id) {
        for (const auto& made : transformer->made) {
            if (made->AdParam()->Medium().placement_id == id) {
                return made;
            }
        }
        return nullptr;
    }
    // Gives 0 for a result without an error, so a comparison with an expected code fails cleanly
    // instead of dereferencing null.
    std::int32_t Code(const SessionResult& result) const {
        return result.GetError() ? result.GetError()->GetCode() : 0;
    }
};

/// A 1026 logic whose fill history answers as the test says.
class FloorLogic final : public CsV10Logic {
public:
    FloorLogic(std::shared_ptr<RequestParameter> req, std::shared_ptr<IRequestTransformer> transformer)
        : CsV10Logic(std::move(req), std::move(transformer)) {}
    // Must be set before Start(): calling an empty std::function throws std::bad_function_call.
    std::function<engine::Task<double>()> query;

protected:
    engine::Task<double> QueryFloorPrice() override { return query(); }
};

engine::Task<double> Throwing() {
    throw std::runtime_error("database is locked");
    // Never reached, but it makes the function a coroutine, so the throw happens in the coroutine
    // body and not in an ordinary call.
    co_return 0;
}

} // namespace

TEST_F(LogicTest, TheConcurrencyCodeChoosesTheLogic) {
    struct Case {
        std::int32_t code;
        const char* kind;
    };
    // The codes 0 and 77 stand for values without a logic of their own and get the bnb logic, like
    // 1024 and 1031.
    for (const Case& c : {Case{1024, "bnb"}, Case{1031, "bnb"}, Case{0, "bnb"}, Case{77, "bnb"}, Case{1025, "tier"},
                          Case{1030, "tier"}, Case{1032, "tier"}, Case{1026, "v10"}, Case{1028, "v11"}}) {
        SCOPED_TRACE(c.code);
        auto made = LogicProducers::ProvideLogic(Request(c.code, {}), transformer);
        ASSERT_NE(made, nullptr);
        const bool v11 = dynamic_cast<CsV11Logic*>(made.get()) != nullptr;
        // v11 is ruled out first, so an object that casts to both types counts as v11 only. A tier
        // row is checked by elimination: none of the three flags may be set.
        const bool v10 = !v11 && dynamic_cast<CsV10Logic*>(made.get()) != nullptr;
        const bool bnb = dynamic_cast<BnbLogic*>(made.get()) != nullptr;
        EXPECT_EQ(std::string(c.kind) == "bnb", bnb);
        EXPECT_EQ(std::string(c.kind) == "v10", v10);
        EXPECT_EQ(std::string(c.kind) == "v11", v11);
    }
}

TEST_F(LogicTest, NoUsableUnitEndsWith30003AndRequestsNothing) {
    // Neither 50002 nor 50027 is in the narrowed set, so the load ends with the same code as one
    // with an empty unit list.
    validNetworks = {50001};
    Run(Request(1024, {Unit(50002, "a", 2), Unit(50027, "c", 3)}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].Success);
    EXPECT_EQ(Code(results[0]), 30003);
    EXPECT_TRUE(transformer->made.empty());

    results.clear();
    Run(Request(1024, {}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Code(results[0]), 30003);
}

TEST_F(LogicTest, OffTheMainThreadStartThrowsAndStartsNothing) {
    auto made = std::make_shared<BnbLogic>(Request(1024, {Unit(50002, "a", 2)}), transformer);
    std::string message;
    std::thread([&] {
        try {
            made->Start();
        } catch (const std::exception& e) {
            message = e.what();
        }
    }).join();
    EXPECT_EQ(message, "Current Execute Not On Orvan Thread!");
    // The thread check comes before any group is built, so a refused start leaves no groups
    // behind.
    EXPECT_TRUE(made->GetGroupRequestList().empty());
}

TEST_F(LogicTest, BiddingRunsInParallelAndTheRestAsAWaterfallTheBestAdWins) {
    auto made = Run(Request(1024, {Unit(50002, "a", 5), Unit(50001, "f", 1), Unit(50027, "c", 3)}));
    // The 50001 unit goes into the parallel group and the other two into the serial one. The
    // parameter list follows the groups, which puts "f" first although it was second in the
    // request.
    ASSERT_EQ(made->GetGroupRequestList().size(), 2u);
    EXPECT_NE(dynamic_cast<ParallaxRequest*>(made->GetGroupRequestList()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<SerialRequest*>(made->GetGroupRequestList()[1].get()), nullptr);
    ASSERT_EQ(made->GetAdParameterList().size(), 3u);
    EXPECT_EQ(made->GetAdParameterList()[0]->Medium().placement_id, "f");
    EXPECT_DOUBLE_EQ(made->ReqParam()->FloorPrice, 0); // no floor query for 1024

    ASSERT_NE(Req("a"), nullptr); // the waterfall starts at once, its best unit first
    engine.Step(kFrame);
    ASSERT_NE(Req("f"), nullptr);
    Req("f")->Load(2.0);
    // The 2.0 ad does not end the load while the waterfall is running. The failure of "a" starts
    // "c" at once, without a frame in between; when "c" loads, both groups are done and 4.0 beats
    // 2.0.
    Req("a")->Fail();
    ASSERT_NE(Req("c"), nullptr);
    Req("c")->Load(4.0);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Success);
    EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), 4.0);
    EXPECT_EQ(singles.size(), 2u);
    EXPECT_EQ(results[0].ReqParam, made->ReqParam());
}

TEST_F(LogicTest, AParallelAdAheadOfTheRunningWaterfallUnitCutsTheWaterfall) {
    auto made = Run(Request(1024, {Unit(50002, "w0", 9), Unit(50002, "w1", 8), Unit(50002, "w2", 7),
                                   Unit(50002, "w3", 6), Unit(50001, "f", 1)}));
    Req("w0")->Fail();
    Req("w1")->Fail();
    Req("w2")->Fail();
    // Three failures have moved the waterfall on to index 3, so an ad that ranks at index 2 is
    // ahead of the running unit.
    auto running = Req("w3");
    ASSERT_NE(running, nullptr);
    std::vector<std::int32_t> codes;
    running->OnAdFailToLoadEvent.Add([&](const ErrorPtr& error) { codes.push_back(error->GetCode()); });
    engine.Step(kFrame);
    ASSERT_NE(Req("f"), nullptr);
    Req("f")->Load(7.5); // takes position 2 of the waterfall's order: 9, 8, 7.5, 7, 6
    // The unit that was cut off hears of it through its own failure event, with code 40000.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{40000}));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Success);
    EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), 7.5);
    ASSERT_EQ(singles.size(), 1u);
    EXPECT_EQ(singles[0], results[0].GetResult());
}

TEST_F(LogicTest, AParallelAdBehindTheRunningUnitLetsTheWaterfallGoOn) {
    Run(Request(1024, {Unit(50002, "w0", 9), Unit(50002, "w1", 8), Unit(50001, "f", 1)}));
    engine.Step(kFrame);
    Req("f")->Load(2.0); // position 2: after every waterfall unit
    // The waterfall is still at index 0, ahead of position 2, so the 2.0 ad is held and the load
    // stays open. It loses to 8.0 once "w1" loads.
    ASSERT_TRUE(results.empty());
    Req("w0")->Fail();
    ASSERT_NE(Req("w1"), nullptr);
    Req("w1")->Load(8.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), 8.0);
}

TEST_F(LogicTest, EveryGroupFailingEndsWith30000AndStopBeforeAnyReportWith30001) {
    Run(Request(1024, {Unit(50002, "a", 2), Unit(50001, "f", 1)}));
    Req("a")->Fail();
    engine.Step(kFrame);
    Req("f")->Fail();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Code(results[0]), 30000);

    // Both lists are cleared so that the counts below belong to the second load alone.
    results.clear();
    transformer->made.clear();
    auto stopped = Run(Request(1024, {Unit(50002, "a", 2), Unit(50001, "f", 1)}));
    stopped->Stop();
    stopped->Stop(); // a second stop changes nothing
    // Frames and a drain after the stop give late work the chance to report; the result count must
    // still be 1.
    engine.StepFrames(3, kFrame);
    Drain();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].Success);
    EXPECT_EQ(Code(results[0]), 30001);
}

TEST_F(LogicTest, AdxCopiesOfAdMobUnitsRunInParallelOnlyWhenTheSwitchIsOn) {
    for (const char* value : {"on", "ON", "", "off"}) {
        SCOPED_TRACE(value);
        transformer->made.clear();
        auto req = Request(1026, {Unit(50002, "a", 5), Unit(50001, "f", 1), Unit(50002, "b", 3)}, value);
        // Only the exact text "on" adds copies; "ON" takes the else branch with the other values.
        auto made = Run<CsV10Logic>(req);
        const auto& groups = made->GetGroupRequestList();
        if (std::string(value) == "on") {
            // The logic appends to the request's own unit list: three units and one Adx copy for
            // each of the two 50002 units make 5. The 50001 unit gets no copy.
            ASSERT_EQ(req->Controller.ad.size(), 5u);
            ASSERT_EQ(groups.size(), 2u);
            EXPECT_NE(dynamic_cast<ParallaxRequest*>(groups[1].get()), nullptr);
            ASSERT_EQ(groups[1]->Count(), 2);
            for (const auto& unit : groups[1]->GetRequests()) {
                EXPECT_EQ(unit->Platform(), Core::Platform::Adx);
                EXPECT_EQ(unit->AdStep, 0);
            }
            EXPECT_EQ(groups[1]->GetRequests()[0]->Medium().placement_id, "a");
            EXPECT_EQ(groups[1]->GetRequests()[1]->Medium().placement_id, "b");
            // The AdMob units stay in the value-tiered group.
            EXPECT_EQ(groups[0]->Count(), 3);
            for (const auto& unit : groups[0]->GetRequests()) {
                EXPECT_NE(unit->Platform(), Core::Platform::Adx);
            }
        } else {
            EXPECT_EQ(req->Controller.ad.size(), 3u);
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_EQ(groups[0]->Count(), 3);
        }
        // Each load is stopped and its pending work run off before the next switch value, so that
        // nothing left over reaches the next round.
        made->Stop();
        engine.StepFrames(3, kFrame);
        Drain();
    }
}

TEST_F(LogicTest, AFailingFloorQueryStillEndsTheLoadWithFloorZero) {
    struct Case {
        const char* name;
        std::function<engine::Task<double>()> query;
        double floor;
    };
    // A query that throws and one that answers -1 both leave the floor at 0, while 2.5 is taken as
    // it is.
    for (const Case& c : {Case{"throws", [] { return Throwing(); }, 0.0},
                          Case{"failed history", [] { return engine::FromResult(-1.0); }, 0.0},
                          Case{"answers", [] { return engine::FromResult(2.5); }, 2.5}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        transformer->made.clear();
        auto req = Request(1026, {Unit(50027, "c", 3)});
        // Built by hand instead of through Run, because query has to be set between construction
        // and Start().
        auto made = std::make_shared<FloorLogic>(req, transformer);
        made->query = c.query;
        made->OnResultEvent.Add([this](const SessionResult& result) { results.push_back(result); });
        made->Start();
        // The floor is set only after the query's answer has been handled, so FloorPrice is read
        // after the drain.
        Drain();
        EXPECT_DOUBLE_EQ(req->FloorPrice, c.floor);
        engine.StepFrames(2, kFrame); // the value-tiered group starts its unit a frame later
        ASSERT_NE(Req("c"), nullptr);
        Req("c")->Fail();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(Code(results[0]), 30000);
    }
}
