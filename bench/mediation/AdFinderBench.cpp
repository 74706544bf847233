// The winner rule over 10, 100 and 1,000 loaded ads from many networks.
#include "mediation/engine/requests/AdFinder.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace OrvanMediation;

// A loaded ad with fixed answers, so the benchmark times the finder's rule and not an SDK. It
// always reports ready, and its request parameter is never set, so ReqParam() returns an empty
// pointer.
class BenchAd final : public IMediationAd {
public:
    BenchAd(double value, std::shared_ptr<AdParameter> unit, std::int64_t created)
        : m_value(value), m_unit(std::move(unit)), m_created(created) {}
    double GetValue() const override { return m_value; }
    const std::shared_ptr<AdParameter>& AdParam() const override { return m_unit; }
    const std::shared_ptr<RequestParameter>& ReqParam() const override { return m_request; }
    std::int64_t GetCreatedTime() const override { return m_created; }
    bool IsReady() const override { return true; }

private:
    double m_value;
    std::shared_ptr<AdParameter> m_unit;
    std::shared_ptr<RequestParameter> m_request;
    std::int64_t m_created;
};

// The fixed seed gives every run of one size the same ads. About a quarter get the value 0.0, the
// others 0.00 to 99.99 in steps of 0.01. Index has 50 possible values and the creation time 1,000,
// so at 1,000 ads many share an Index.
void BM_FindBestAd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int networks[] = {50001, 50002, 50025, 50027, 50030};
    std::mt19937 random(7);
    std::vector<AdPtr> ads;
    for (int i = 0; i < count; ++i) {
        PlatformMedium unit;
        unit.platform_id = networks[i % 5];
        unit.placement_id = "unit-" + std::to_string(i);
        unit.Index = static_cast<int>(random() % 50);
        double value = (random() % 4 == 0) ? 0.0 : (random() % 10000) / 100.0;
        ads.push_back(std::make_shared<BenchAd>(value, std::make_shared<AdParameter>(nullptr, unit.placement_id, unit),
                                                static_cast<std::int64_t>(random() % 1000)));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(AdFinder::FindBestAd(ads));
    }
    // Hands the ad count to the linear fit that Complexity(oN) reports across the three sizes.
    state.SetComplexityN(count);
}
BENCHMARK(BM_FindBestAd)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
