// The log capture behind the overlay's console: one captured logger line with its stack given (budget:
// under 1 µs), and one filtering pass over 10,000 captured lines (budget: under 2 ms) with no text, a
// substring and a pattern.
#include "runtime/log/LogCache.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using runtime::devtools::LogCache;
using runtime::devtools::LogEntry;

constexpr const char* Stack = "Bubble.Session:Shoot (Int32,Single) \nBubble.Shooter:Update () \n";

void Fresh() {
    LogCache::Clear();
    LogCache::SetIsEnable(true);
}

void BM_CaptureLoggerLineWithStack(benchmark::State& state) {
    Fresh();
    const std::optional<std::string> stack = std::string(Stack);
    for (auto _ : state) {
        LogCache::PushLog(4, "Session", "shot 12 hit bubble 87 at row 4", stack);
    }
    state.SetItemsProcessed(state.iterations());
    LogCache::Clear();
    LogCache::SetIsEnable(false);
}
BENCHMARK(BM_CaptureLoggerLineWithStack);

/// range(0): 0 no text filter, 1 a substring, 2 a pattern.
void BM_FilterTenThousandLines(benchmark::State& state) {
    Fresh();
    const char* tags[] = {"Session", "Ads", "Store", "Guide"};
    for (int i = 0; i < 10'000; ++i) {
        LogCache::PushLog(2 + i % 6, tags[i % 4],
                          "line " + std::to_string(i) + " of the run, bubble " + std::to_string(i % 97),
                          std::string(Stack));
    }
    const bool isRegex = state.range(0) == 2;
    const std::optional<std::string> filter = state.range(0) == 0   ? std::nullopt
                                              : state.range(0) == 1 ? std::optional<std::string>("bubble 42")
                                                                    : std::optional<std::string>("bubble 4[0-9]$");
    std::vector<LogEntry> shown;
    for (auto _ : state) {
        LogCache::GetLogEntries(shown, 63, isRegex, filter);
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["shown"] = static_cast<double>(shown.size());
    LogCache::Clear();
    LogCache::SetIsEnable(false);
}
BENCHMARK(BM_FilterTenThousandLines)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
