// Level events from the game's analytics facade through the analytics module and its analytics
// backend service into the SDK call log "sdk_calls.jsonl" (its writer thread does the disk work).
//
// BM_FacadeEventMainThread: main-thread time of one facade call (the event built with its level
// block, the module's standard parameters, each backend, the line queued). The writer is let
// drain outside the timing every batch, so the log's bounded queue never drops a line.
// BM_CallLogWriter: lines per second from the first facade call of a batch to the batch's last
// line on disk (the main thread queueing and the writer appending together).
#include "analytics/framework/AnalyticsFramework.h"
#include "analytics/game/GameAnalytics.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ThreadPool.h"
#include "engine/platform/AndroidPlayerStandIn.h"
#include "engine/platform/AppUsageStandIns.h"
#include "engine/platform/SdkCallLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"
#include "runtime/services/IAnalysis.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr int Batch = 2000; ///< well below the call log's queue bound

/// The analytics as the booted game has it, in a data folder of its own.
struct Booted {
    engine::ScopedTempDataDir dataDir;
    engine::ConsoleCapture console{true};
    engine::Engine engine;
    bool ready = false;

    Booted() {
        runtime::SyncContextUtil::Install();
        runtime::OrvanSyncContext::Install();
        engine::AppUsageStandIns::Register();
        engine::AndroidPlayerStandIn::Register();
        Kelvra::K::Reset(Kelvra::AnalyticsFramework::Table());
        game::GameAnalytics::Install();
        game::GameManager::CreateHub();
        auto* analysis = Kelvra::K::Resolve<Kelvra::IAnalysis>();
        if (analysis == nullptr) {
            return;
        }
        for (int i = 0; i < 100000 && analysis->CurrentStatus() != Kelvra::ModuleStatus::Initialized; ++i) {
            engine.MainQueue().DrainUntilIdle();
            engine::ThreadPool::Shared().WaitForProgress(std::chrono::milliseconds(1));
        }
        Settle();
        ready = analysis->CurrentStatus() == Kelvra::ModuleStatus::Initialized;
    }
    void Settle() {
        for (int i = 0; i < 200; ++i) {
            engine.MainQueue().DrainUntilIdle();
            if (engine::ThreadPool::Shared().Idle() && engine.MainQueue().Pending() == 0) {
                break;
            }
            engine::ThreadPool::Shared().WaitForProgress(std::chrono::milliseconds(1));
        }
    }
    static void Send(int i) { game::Analytics::Get().OnVictoryEvent(i % 500 + 1, 3, 3012, 40, 12, 0, false); }
};

/// Lines in the current call log file.
std::int64_t LogLines() {
    std::ifstream file(engine::SdkCallLog::CurrentFile(), std::ios::binary);
    return std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n');
}

Booted& Game() {
    static Booted booted;
    return booted;
}

void BM_FacadeEventMainThread(benchmark::State& state) {
    Booted& game = Game();
    if (!game.ready) {
        state.SkipWithError("the analytics module did not start");
        return;
    }
    const std::size_t droppedBefore = engine::SdkCallLog::DroppedCount();
    std::int64_t events = 0;
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i) {
            Booted::Send(i);
        }
        events += Batch;
        state.PauseTiming();
        engine::SdkCallLog::WaitIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(events);
    state.counters["dropped"] =
        benchmark::Counter(static_cast<double>(engine::SdkCallLog::DroppedCount() - droppedBefore));
}
BENCHMARK(BM_FacadeEventMainThread)->Unit(benchmark::kMillisecond);

/// The facade's own share: the victory event's six parameters and its level block, not sent.
void BM_FacadeBuildsLevelEvent(benchmark::State& state) {
    Booted& game = Game();
    if (!game.ready) {
        state.SkipWithError("the analytics module did not start");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        auto parameters = game::Analytics::Get().AppendEvent(++i % 500 + 1, {{"star", std::int64_t{3}},
                                                                             {"score", std::int64_t{3012}},
                                                                             {"duration_in_sec", std::int64_t{40}},
                                                                             {"bullet_use", std::int64_t{12}},
                                                                             {"tool_use", std::int64_t{0}},
                                                                             {"scene", std::string("start")}});
        benchmark::DoNotOptimize(parameters);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FacadeBuildsLevelEvent);

void BM_CallLogWriter(benchmark::State& state) {
    Booted& game = Game();
    if (!game.ready) {
        state.SkipWithError("the analytics module did not start");
        return;
    }
    engine::SdkCallLog::WaitIdle();
    const std::int64_t before = LogLines();
    std::int64_t events = 0;
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i) {
            Booted::Send(i);
        }
        engine::SdkCallLog::WaitIdle();
        events += Batch;
    }
    // Each event reaches every backend that logs it: items are lines written.
    const std::int64_t lines = LogLines() - before;
    state.SetItemsProcessed(lines);
    state.counters["lines/event"] = benchmark::Counter(static_cast<double>(lines) / std::max<std::int64_t>(events, 1));
}
BENCHMARK(BM_CallLogWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
