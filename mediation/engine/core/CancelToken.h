#pragma once

#include "engine/core/Routine.h"

#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace OrvanMediation {

/// A cancellation flag with callbacks, linked to parent tokens: cancelling a parent cancels it.
/// Plain and unlocked: main thread only. Held by shared_ptr; parents hold their children weakly.
class CancelToken : public std::enable_shared_from_this<CancelToken> {
public:
    /// A token linked to each given parent (null parents are skipped). Born cancelled when a parent
    /// already is.
    static std::shared_ptr<CancelToken> Create(std::initializer_list<std::shared_ptr<CancelToken>> parents = {});

    /// Once: sets the flag, then runs the callbacks (kept, not cleared).
    void Cancel();
    /// Runs the callback at once on a cancelled token (keeping nothing), else keeps it.
    void Register(std::function<void()> callback);
    /// Drops every callback; the flag stays.
    void Dispose();
    bool IsCancellationRequested() const noexcept { return m_cancelled; }
    void SetCancellationRequested(bool cancelled) noexcept { m_cancelled = cancelled; }

private:
    CancelToken() = default;
    std::vector<std::function<void()>> m_callbacks;
    bool m_cancelled = false;
};

/// The armed timer of a request token.
class ITimerSeed {
public:
    virtual ~ITimerSeed() = default;
    virtual void CancelAfter(int milliseconds) = 0;
    virtual bool IsTimeout() const = 0;
    virtual void Dispose() = 0;
};

/// A timer on the engine's stepped routines, hosted by the mediation's behaviour object: real time,
/// not affected by the time scale. Main thread.
class TimerCoroutine final : public ITimerSeed {
public:
    explicit TimerCoroutine(std::function<void()> action);
    ~TimerCoroutine() override;
    void CancelAfter(int milliseconds) override;
    bool IsTimeout() const override;
    void Dispose() override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

/// A timer on its own thread whose expiry is posted to the main thread. For 30 minutes and more.
class TimerToken final : public ITimerSeed {
public:
    explicit TimerToken(std::function<void()> action);
    ~TimerToken() override;
    void CancelAfter(int milliseconds) override;
    bool IsTimeout() const override;
    void Dispose() override;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

/// A unit request's token: a child of the group's token plus an optional time-out.
class RequestToken {
public:
    explicit RequestToken(const std::shared_ptr<CancelToken>& outer);
    ~RequestToken();
    RequestToken(const RequestToken&) = delete;
    RequestToken& operator=(const RequestToken&) = delete;

    void Cancel() { m_mergeToken->Cancel(); }
    void Register(std::function<void()> callback) { m_mergeToken->Register(std::move(callback)); }
    bool IsCancellationRequested() const noexcept { return m_mergeToken->IsCancellationRequested(); }
    /// Replaces the armed timer: a TimerToken above 1799999 ms, else a TimerCoroutine.
    void CancelAfter(int milliseconds);
    bool IsTimeout() const;
    const ITimerSeed* Seed() const noexcept { return m_seed.get(); }
    void Dispose();

private:
    std::shared_ptr<CancelToken> m_mergeToken;
    std::unique_ptr<ITimerSeed> m_seed;
};

/// A wait of scaled game time that can be cut short. Its end is fixed at the first poll.
class CancellationWaitForSeconds {
public:
    explicit CancellationWaitForSeconds(float seconds);
    bool keepWaiting();
    void Cancel() noexcept;
    bool Canceled() const noexcept;
    /// Throws std::logic_error("Not Support Reset").
    [[noreturn]] void Reset();
    /// The wait as a routine yields it (shares this wait's state).
    engine::WaitWhile AsInstruction() const;

private:
    struct State {
        float waitSeconds;
        float waitUntilTime = -1;
        bool canceled = false;
    };
    std::shared_ptr<State> m_state;
};

/// A real-time wait of min(last unscaled frame, 0.05 s) times the frame count, fixed when made.
class WaitForFrames {
public:
    explicit WaitForFrames(int frameCount);
    float Seconds() const noexcept { return m_seconds; }
    engine::WaitForSecondsRealtime AsInstruction() const { return engine::WaitForSecondsRealtime{m_seconds}; }

private:
    float m_seconds;
};

class TaskIntervalConfiguration {
public:
    /// The pause between starting two units of a parallel group: one frame.
    static WaitForFrames Interval4ParallaxRequest() { return WaitForFrames(1); }
};

} // namespace OrvanMediation
