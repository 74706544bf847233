#pragma once

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Task.h"
#include "runtime/Archives.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace archive_test {

/// A main thread (the engine's queue), a fresh persistent data folder and an empty registry.
struct ArchiveTest : ::testing::Test {
    void SetUp() override { runtime::Archives::ResetForTests(); }
    void TearDown() override {
        Settle();
        runtime::Archives::ResetForTests();
    }

    /// Runs the main queue until the task is done, then gives its result.
    template <class T>
    T Await(engine::Task<T>& task) {
        EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return task.IsDone(); })) << "task never finished";
        return task.Result();
    }
    template <class T>
    T Await(engine::Task<T>&& task) {
        return Await(task);
    }

    /// Lets posted work and finished workers run out.
    void Settle() { engine.MainQueue().DrainUntilIdle(); }

    std::string ObjectFile(const std::string& name) const { return (data.Path() / "ObjectFiles" / name).string(); }
    std::string PrefsFile(const std::string& name) const { return (data.Path() / "Preferences" / name).string(); }

    engine::Engine engine;
    engine::ScopedTempDataDir data;
};

/// The same, with every file operation going through a FaultyFileSystem kept in memory.
struct FaultyArchiveTest : ArchiveTest {
    engine::FaultyFileSystem faulty;
    engine::ScopedFileSystemOverride useFaulty{faulty};

    runtime::Bytes Read(const std::string& path) { return faulty.Inner().ReadAll(path).value_or(runtime::Bytes{}); }
    bool Exists(const std::string& path) { return faulty.Inner().Exists(path); }
    void Write(const std::string& path, const runtime::Bytes& bytes) {
        faulty.Inner().CreateDirectories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(faulty.Inner().WriteAll(path, bytes));
    }
    void Write(const std::string& path, std::string_view text) { Write(path, runtime::Bytes(text.begin(), text.end())); }
};

} // namespace archive_test
