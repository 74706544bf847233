// Save archives: preference sets per second, reopening a 10,000-key preference file, and saving and
// loading a 1 MB object value. Files go to a temporary folder on the real disk (writes are flushed).
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "runtime/archives/Archives.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Keys(int count, const char* prefix) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        keys.push_back(prefix + std::to_string(i));
    }
    return keys;
}

std::shared_ptr<runtime::IPreferenceArchive> FreshPreferences(const std::string& name) {
    runtime::Archives::DeleteArchive<runtime::IPreferenceArchive>(name);
    return runtime::Archives::GetArchive<runtime::IPreferenceArchive>(name);
}

template <class T>
void Finish(engine::Engine& engine, engine::Task<T>& task) {
    engine.MainQueue().DrainUntil([&] { return task.IsDone(); });
}

/// Distinct new keys, as fast as the caller can set them: the time on the caller's thread only.
void BM_PreferenceDistinctIntSets(benchmark::State& state) {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    runtime::Archives::ResetForTests();
    const int perRound = static_cast<int>(state.range(0));
    const auto keys = Keys(perRound, "key_");
    for (auto _ : state) {
        state.PauseTiming();
        auto prefs = FreshPreferences("bench_sets");
        state.ResumeTiming();
        for (int i = 0; i < perRound; ++i) {
            prefs->SetInt(keys[static_cast<std::size_t>(i)], i);
        }
        state.PauseTiming();
        auto done = prefs->WaitForCompletion();
        Finish(engine, done);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * perRound);
}
BENCHMARK(BM_PreferenceDistinctIntSets)->Arg(10000)->Unit(benchmark::kMillisecond);

/// The same sets including the wait until the file holds them all.
void BM_PreferenceDistinctIntSetsUntilOnDisk(benchmark::State& state) {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    runtime::Archives::ResetForTests();
    const int perRound = static_cast<int>(state.range(0));
    const auto keys = Keys(perRound, "key_");
    for (auto _ : state) {
        state.PauseTiming();
        auto prefs = FreshPreferences("bench_flush");
        state.ResumeTiming();
        for (int i = 0; i < perRound; ++i) {
            prefs->SetInt(keys[static_cast<std::size_t>(i)], i);
        }
        auto done = prefs->WaitForCompletion();
        Finish(engine, done);
    }
    state.SetItemsProcessed(state.iterations() * perRound);
}
BENCHMARK(BM_PreferenceDistinctIntSetsUntilOnDisk)->Arg(10000)->Unit(benchmark::kMillisecond);

/// One existing key changed again and again (patched in place).
void BM_PreferenceSameKeySets(benchmark::State& state) {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    runtime::Archives::ResetForTests();
    auto prefs = FreshPreferences("bench_same");
    std::int32_t value = 0;
    for (auto _ : state) {
        prefs->SetInt("counter", ++value);
        if ((value & 0xFFFF) == 0) {
            engine.MainQueue().Drain(); // let the writer's control steps run now and then, as frames would
        }
    }
    state.SetItemsProcessed(state.iterations());
    auto done = prefs->WaitForCompletion();
    Finish(engine, done);
}
BENCHMARK(BM_PreferenceSameKeySets);

/// Reopening a compact file of 10,000 int keys: read, parse, install.
void BM_PreferenceReopen10kKeys(benchmark::State& state) {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    runtime::Archives::ResetForTests();
    {
        auto prefs = FreshPreferences("bench_open");
        const auto keys = Keys(10000, "key_");
        for (int i = 0; i < 10000; ++i) {
            prefs->SetInt(keys[static_cast<std::size_t>(i)], i);
        }
        auto done = prefs->WaitForCompletion();
        Finish(engine, done);
    }
    for (auto _ : state) {
        runtime::Archives::ReleaseArchive<runtime::IPreferenceArchive>("bench_open");
        auto prefs = runtime::Archives::GetArchive<runtime::IPreferenceArchive>("bench_open");
        if (prefs->GetInt("key_9999", 0) != 9999) {
            state.SkipWithError("keys missing");
        }
    }
}
BENCHMARK(BM_PreferenceReopen10kKeys)->Unit(benchmark::kMillisecond);

/// A 1 MB value in an object archive: the byte codec is the identity, so the cost is the archive's.
class RawDelegate final : public runtime::IObjectArchiveDelegate<runtime::Bytes> {
public:
    void ObjectSerialize(const std::string&, const runtime::Bytes&) override {}
    runtime::Bytes ObjectSerialize(const runtime::Bytes& data) override { return data; }
    std::optional<runtime::Bytes> DeserializeObject(const runtime::Bytes& data) override { return data; }
    std::optional<runtime::Bytes> DeserializeObject(const std::string&) override { return std::nullopt; }
};

/// Saves a 1 MB value again and again, one byte changed each round.
template <class Archive>
void Save1MB(benchmark::State& state, engine::Engine& engine, std::string_view name) {
    auto archive = runtime::Archives::GetArchive<Archive>(name);
    runtime::Bytes value(1 << 20, 0x5A);
    for (auto _ : state) {
        value[0]++;
        archive->SetValue(value);
        auto saved = archive->Save();
        Finish(engine, saved);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(value.size()));
}

/// Saves a 1 MB value once, then releases and reopens the archive each round.
template <class Archive>
void Load1MB(benchmark::State& state, engine::Engine& engine, std::string_view name) {
    {
        auto archive = runtime::Archives::GetArchive<Archive>(name);
        archive->SetValue(runtime::Bytes(1 << 20, 0x5A));
        auto saved = archive->Save();
        Finish(engine, saved);
    }
    for (auto _ : state) {
        runtime::Archives::ReleaseArchive<Archive>(name);
        auto archive = runtime::Archives::GetArchive<Archive>(name);
        if (archive->MemoryValue() == nullptr) {
            state.SkipWithError("nothing loaded");
        }
    }
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}

using RawObjectArchive = runtime::IObjectArchive<runtime::Bytes>;
using RawBinaryArchive = runtime::IBinaryArchive<runtime::Bytes>;

void BM_ObjectArchiveSave1MB(benchmark::State& state) {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    runtime::Archives::ResetForTests();
    runtime::Archives::RegisterObjectArchiveCreator<runtime::Bytes>(".raw", std::make_shared<RawDelegate>());
    Save1MB<RawObjectArchive>(state, engine, "bench_object");
}
BENCHMARK(BM_ObjectArchiveSave1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The caller's share of a 1 MB save: the copy handed to the worker.
void BM_ObjectArchiveSave1MBCallerThread(benchmark::State& state) {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    runtime::Archives::ResetForTests();
    runtime::Archives::RegisterObjectArchiveCreator<runtime::Bytes>(".raw", std::make_shared<RawDelegate>());
    auto archive = runtime::Archives::GetArchive<RawObjectArchive>("bench_object");
    runtime::Bytes value(1 << 20, 0x5A);
    for (auto _ : state) {
        state.PauseTiming();
        value[0]++;
        archive->SetValue(value);
        state.ResumeTiming();
        auto saved = archive->Save();
        state.PauseTiming();
        Finish(engine, saved);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ObjectArchiveSave1MBCallerThread)->Unit(benchmark::kMicrosecond);

void BM_ObjectArchiveLoad1MB(benchmark::State& state) {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    runtime::Archives::ResetForTests();
    runtime::Archives::RegisterObjectArchiveCreator<runtime::Bytes>(".raw", std::make_shared<RawDelegate>());
    Load1MB<RawObjectArchive>(state, engine, "bench_object");
}
BENCHMARK(BM_ObjectArchiveLoad1MB)->Unit(benchmark::kMillisecond);

/// The binary kind: a 1 MB byte[] written and read as an object graph.
void BM_BinaryArchiveSave1MB(benchmark::State& state) {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    runtime::Archives::ResetForTests();
    Save1MB<RawBinaryArchive>(state, engine, "bench_binary");
}
BENCHMARK(BM_BinaryArchiveSave1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BinaryArchiveLoad1MB(benchmark::State& state) {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    runtime::Archives::ResetForTests();
    Load1MB<RawBinaryArchive>(state, engine, "bench_binary");
}
BENCHMARK(BM_BinaryArchiveLoad1MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
