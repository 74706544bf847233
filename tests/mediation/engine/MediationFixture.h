#pragma once

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/core/MediationSwitches.h"
#include "mediation/engine/facade/MediationBehavior.h"
#include "mediation/engine/facade/PlatformExtension.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/log/LogCat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

/// One line the library wrote to the Android log.
struct LoggedLine {
    std::int32_t priority;
    std::string tag;
    std::string message;
};

/// Collects every Android log line while alive. Lines may come from any thread.
class LogRecorder {
public:
    LogRecorder() {
        m_hook = runtime::IO::LogHandler::LogMessageReceived().Add(
            [this](std::int32_t priority, std::string_view tag, std::string_view message) {
                std::lock_guard lock(m_mutex);
                m_lines.push_back({priority, std::string(tag), std::string(message)});
            });
    }
    ~LogRecorder() { runtime::IO::LogHandler::LogMessageReceived().Remove(m_hook); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<LoggedLine> Lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    /// Lines whose tag starts with "Mediation".
    std::vector<LoggedLine> MediationLines() const {
        std::vector<LoggedLine> found;
        for (const auto& line : Lines()) {
            if (line.tag.rfind("Mediation", 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }
    bool Contains(std::string_view fragment) const {
        for (const auto& line : Lines()) {
            if (line.message.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<LoggedLine> m_lines;
    int m_hook = 0;
};

/// An engine on a manual clock with the main context installed; the format services are emptied
/// after (the registry resets the library's process-wide state before each test).
struct MediationTest : ::testing::Test {
    engine::ConsoleCapture console; ///< silences the raw log output and keeps error lines
    engine::Engine engine;
    LogRecorder log;

    MediationTest() {
        runtime::SyncContextUtil::Install();
        runtime::OrvanSyncContext::Install();
    }
    ~MediationTest() override {
        // The services the tests fill capture their fixtures: nothing left behind may call into them.
        OrvanMediation::FormatServices::Get().Clear();
        runtime::OrvanSyncContext::Reset();
        runtime::SyncContextUtil::Reset();
    }
    void Drain() { engine.MainQueue().DrainUntilIdle(); }
    /// Runs the main queue until the task is done, then gives its result (rethrowing its error).
    template <typename T>
    decltype(auto) Await(engine::Task<T>& task) {
        EXPECT_TRUE(engine.MainQueue().DrainUntil([&] { return task.IsDone(); }));
        return task.Result();
    }
};
