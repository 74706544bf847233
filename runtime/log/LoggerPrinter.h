#pragma once

#include "runtime/log/ILogAdapter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::IO {

/// Delivers formatted lines to outputs.
class IPrinter {
public:
    virtual ~IPrinter() = default;
    virtual void Printf(std::int32_t priority, std::string_view tag, std::string_view message,
                        const std::optional<std::string>& stackTrace) noexcept = 0;
    /// Lines below this priority are dropped.
    virtual std::int32_t LoggableLevel() const noexcept = 0;
    virtual bool RequiredStacktrace() const noexcept = 0;
};

/// Hands each line to every adapter that accepts it, in the order given. An adapter that throws gets
/// the line written raw to the engine console instead; the caller, maybe an SDK thread, never sees
/// the error and the later adapters still get the line.
class LoggerPrinter final : public IPrinter {
public:
    using Adapters = std::vector<std::shared_ptr<ILogAdapter>>;

    /// In asynchronous mode lines are delivered on the logger thread, which this prepares.
    LoggerPrinter(Adapters adapters, bool asyncMode);

    void Printf(std::int32_t priority, std::string_view tag, std::string_view message,
                const std::optional<std::string>& stackTrace) noexcept override;
    std::int32_t LoggableLevel() const noexcept override { return m_loggableLevel.load(std::memory_order_relaxed); }
    bool RequiredStacktrace() const noexcept override { return m_requiredStacktrace; }
    void SetLogPriority(std::int32_t priority) noexcept { m_loggableLevel.store(priority, std::memory_order_relaxed); }

private:
    static void Deliver(const Adapters& adapters, std::int32_t priority, std::string_view tag, std::string_view message,
                        const std::optional<std::string>& stackTrace, std::optional<int> thread) noexcept;

    // Shared with lines still queued for the logger thread.
    std::shared_ptr<const Adapters> _logAdapters;
    std::atomic<std::int32_t> m_loggableLevel{2};
    bool m_requiredStacktrace = false;
    bool _requiredThreadInfo = false;
    bool _asyncMode = false;
};

/// Writes a line that could not go through its output to the engine console, so it is not lost.
void PrintRaw(std::int32_t priority, std::string_view tag, std::string_view message, std::string_view failure) noexcept;

} // namespace runtime::IO
