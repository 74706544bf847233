#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

/// A per-thread place to which work can be posted; posted work later runs on that context's thread.
class DispatchContext {
public:
    DispatchContext();
    virtual ~DispatchContext();
    DispatchContext(const DispatchContext&) = delete;
    DispatchContext& operator=(const DispatchContext&) = delete;

    /// May be called from any thread.
    virtual void Post(std::function<void()> work) = 0;

    /// Unique for the process: tells this context from a later one at the same address.
    std::uint64_t Serial() const noexcept { return m_serial; }
    /// Posts to a context that may have gone meanwhile (work finishing on a worker after its awaiter's
    /// engine ended). False, with the work dropped, when the context of that serial no longer lives.
    static bool PostIfAlive(DispatchContext* context, std::uint64_t serial, std::function<void()> work);

    /// The calling thread's context, or nullptr (a worker thread has none).
    static DispatchContext* Current() noexcept;
    static void SetCurrent(DispatchContext* context) noexcept;

protected:
    /// Stops PostIfAlive from reaching this context; waits for one in progress. A derived context calls
    /// it first in its destructor, before the members its Post uses are gone.
    void Retire() noexcept;

private:
    std::uint64_t m_serial;
};

/// Makes a context current on this thread for its lifetime, restoring the previous one after.
class ScopedDispatchContext {
public:
    explicit ScopedDispatchContext(DispatchContext* context) noexcept;
    ~ScopedDispatchContext();
    ScopedDispatchContext(const ScopedDispatchContext&) = delete;
    ScopedDispatchContext& operator=(const ScopedDispatchContext&) = delete;

private:
    DispatchContext* m_previous;
};

/// The main thread's context: a locked FIFO any thread may post to, drained by the frame.
class MainThreadQueue final : public DispatchContext {
public:
    MainThreadQueue() = default;
    ~MainThreadQueue() override;
    void Post(std::function<void()> work) override;

    /// Runs the work queued before the call; work posted meanwhile waits for the next drain.
    std::size_t Drain();
    /// Drains until nothing is queued (bounded, so work that reposts itself cannot spin forever).
    std::size_t DrainUntilIdle(std::size_t maxRounds = 10000);
    /// Blocks until work arrives or the predicate holds, then drains. For tests that wait on workers.
    /// Returns whether the predicate holds.
    bool DrainUntil(const std::function<bool()>& done, std::size_t maxWaits = 100000);

    std::size_t Pending() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_queue;
};

/// A small stable number for the calling thread (1 for the first thread that asks, and so on).
int CurrentThreadId() noexcept;

} // namespace engine
