// The dynamic floor's query over a fill history of 100,000 rows: on the connection itself, and as the
// controller logic awaits it (database thread and back to the main thread).
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "mediation/engine/requests/DatabaseHandler.h"
#include "runtime/async/OrvanSyncContext.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using OrvanMediation::AdFillRecord;

// The inner SELECT takes the newest rows of one style by Id, and only then does the outer one sort
// them by value. The first row is therefore the highest of the recent fills, not of the whole
// history. The parameters bind as style, then row limit.
constexpr const char* kFloorQuery =
    "SELECT * FROM (SELECT * FROM AdFillRecord WHERE style = ? ORDER BY Id DESC LIMIT ?) ORDER BY value DESC";

// One transaction spans all the inserts, so the rows are not committed one by one.
void Fill(runtime::DBConnectionImpl& db, int rows) {
    db.CreateTable<AdFillRecord>();
    db.Execute("BEGIN");
    for (int i = 0; i < rows; ++i) {
        AdFillRecord record;
        record.Key = "0123456789ABCDEF0123456789ABCDEF";
        record.AdStyle = i % 3;
        record.PlacementId = "27245";
        record.Platform = i % 2 == 0 ? 50027 : 50002;
        record.UnitId = "unit";
        // Spreads values over 0.00 to 9.99 out of order: i = 1 gives 919, so 9.19, and i = 2 gives
        // 838, so 8.38. The product is an int and stays in range up to i = 271181.
        record.Value = (i * 7919) % 1000 / 100.0;
        record.Timestamp = 1767225600000 + i;
        db.Insert(record);
    }
    db.Execute("COMMIT");
}

void BM_FloorQueryOnTheConnection(benchmark::State& state) {
    engine::ScopedTempDataDir dir;
    runtime::DBConnectionImpl db((dir.Path() / "lib_ad_mediation_v2.db").string());
    Fill(db, 100000);
    for (auto _ : state) {
        auto rows = db.Query<AdFillRecord>(kFloorQuery, {std::int64_t{1}, std::int64_t{20}});
        // front() needs at least one row; 33,333 of the 100,000 rows have style 1.
        benchmark::DoNotOptimize(rows.front().Value);
    }
}
BENCHMARK(BM_FloorQueryOnTheConnection)->Unit(benchmark::kMicrosecond);

void BM_FloorQueryAwaitedFromTheMainThread(benchmark::State& state) {
    engine::ScopedTempDataDir dir;
    {
        // The filling connection lives only in this block, so it is closed before the handler is
        // initialised.
        runtime::DBConnectionImpl db((dir.Path() / "lib_ad_mediation_v2.db").string());
        Fill(db, 100000);
    }
    engine::Engine engine;
    runtime::OrvanSyncContext::Install();
    OrvanMediation::DatabaseHandler::ResetForTests();
    auto& handler = OrvanMediation::DatabaseHandler::GetInstance();
    handler.Init();
    for (auto _ : state) {
        auto task = handler.FindHighestValueAdFillRecordFromRecentNAsync(OrvanMediation::ADStyle::Interstitial, 20);
        // The await finishes on the main thread, so its queue has to be pumped here until the task
        // is done.
        engine.MainQueue().DrainUntil([&] { return task.IsDone(); });
        benchmark::DoNotOptimize(task.Result());
    }
    // Both resets run before the engine and the temporary folder leave scope.
    OrvanMediation::DatabaseHandler::ResetForTests();
    runtime::OrvanSyncContext::Reset();
}
BENCHMARK(BM_FloorQueryAwaitedFromTheMainThread)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
