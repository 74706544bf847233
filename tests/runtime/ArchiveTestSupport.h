#pragma once

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/io/Files.h"
#include "runtime/archives/Archives.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace archive_test {

/// A main thread (the engine's queue), a fresh persistent data folder and an empty registry.
struct ArchiveTest : ::testing::Test {
    void TearDown() override { Settle(); }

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
        EXPECT_TRUE(faulty.Inner().CreateDirectories(std::filesystem::path(path).parent_path()));
        ASSERT_TRUE(faulty.Inner().WriteAll(path, bytes));
    }
    void Write(const std::string& path, std::string_view text) {
        Write(path, runtime::Bytes(text.begin(), text.end()));
    }
};

/// Forwards to another file layer; while armed, the first whole-file write whose path contains a
/// fragment waits until the test opens the gate, so a test can act while a worker is mid-write.
class GatedFileSystem final : public engine::ForwardingFileSystem {
public:
    explicit GatedFileSystem(engine::FileSystem& inner) : ForwardingFileSystem(inner) {}

    /// Holds the next write whose path contains `fragment`.
    void Arm(std::string fragment) {
        std::lock_guard lock(m_mutex);
        m_fragment = std::move(fragment);
        m_held = false;
        m_open = false;
    }
    void WaitHeld() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_fragment.clear();
        m_changed.notify_all();
    }

    engine::FileResult WriteAll(const std::filesystem::path& p, std::span<const std::uint8_t> b) override {
        {
            std::unique_lock lock(m_mutex);
            if (!m_fragment.empty() && !m_held && p.string().find(m_fragment) != std::string::npos) {
                m_held = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_open; });
            }
        }
        return Inner().WriteAll(p, b);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_fragment;
    bool m_held = false;
    bool m_open = true;
};

} // namespace archive_test
