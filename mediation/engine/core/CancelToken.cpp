/*
 * Carries cancellation and time-outs for requests: a RequestToken merges an outer token with a
 * timer, and either one cancels the merged token, which then runs its registered callbacks.
 * CancelAfter chooses between an engine routine and a dedicated thread, and both run the expiry
 * action on the main thread because CancelToken has no lock. A generation number or a disposed
 * flag, kept in state shared with the routine or thread, stops a timer that was replaced or
 * disposed from firing. The waits at the end are separate helpers for routines.
 */
#include "mediation/engine/core/CancelToken.h"

#include "engine/core/Time.h"
#include "mediation/engine/facade/MediationBehavior.h"
#include "runtime/async/OrvanSyncContext.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

namespace OrvanMediation {

std::shared_ptr<CancelToken> CancelToken::Create(std::initializer_list<std::shared_ptr<CancelToken>> parents) {
    std::shared_ptr<CancelToken> token(new CancelToken());
    for (const auto& parent : parents) {
        if (parent) {
            // The callback stays in the parent's list after the child dies, so it holds the child
            // weakly and then does nothing. Register runs it at once on a cancelled parent, which
            // is how the child is born cancelled.
            parent->Register([weak = std::weak_ptr<CancelToken>(token)] {
                if (auto child = weak.lock()) {
                    child->Cancel();
                }
            });
        }
    }
    return token;
}

void CancelToken::Cancel() {
    if (m_cancelled) {
        return;
    }
    // Set before the callbacks run: a nested Cancel returns at once, and a callback registered
    // meanwhile runs immediately instead of being added to a list that has already been copied.
    m_cancelled = true;
    // A callback may dispose this token or register on it: run over a copy.
    auto callbacks = m_callbacks;
    // A callback may release the last outside reference to this token, so one is held until the
    // loop ends.
    auto keepAlive = weak_from_this().lock();
    for (auto& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
}

void CancelToken::Register(std::function<void()> callback) {
    if (m_cancelled) {
        if (callback) {
            callback();
        }
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

void CancelToken::Dispose() { m_callbacks.clear(); }

// TimerCoroutine ------------------------------------------------------------------------------------

struct TimerCoroutine::State {
    std::function<void()> action;
    bool timeout = false;
    engine::RoutineHandle routine;
    int generation = 0; ///< bumped on every stop, so a stopped routine never fires
};

namespace {
engine::Routine Expire(std::shared_ptr<TimerCoroutine::State> state, int generation, float seconds);
} // namespace

TimerCoroutine::TimerCoroutine(std::function<void()> action) : m_state(std::make_shared<State>()) {
    m_state->action = std::move(action);
}

TimerCoroutine::~TimerCoroutine() { Dispose(); }

namespace {
// The state is taken by value so that the coroutine frame shares ownership and can still read it
// after the TimerCoroutine is gone. The generation is the one current at the start; a later stop
// makes the two differ.
engine::Routine Expire(std::shared_ptr<TimerCoroutine::State> state, int generation, float seconds) {
    co_yield engine::WaitForSecondsRealtime{seconds};
    if (state->generation != generation) {
        co_return;
    }
    state->timeout = true;
    // Cleared before the action, which may dispose or rearm this timer while the routine is still
    // executing.
    state->routine = {};
    auto action = state->action;
    if (action) {
        action();
    }
}

// The generation is bumped first, so even a routine that cannot be stopped because the host object
// is gone ends without firing.
void StopRoutine(TimerCoroutine::State& state) {
    ++state.generation;
    if (state.routine.IsRunning()) {
        if (MediationBehavior* host = MediationBehavior::Instance()) {
            host->StopCoroutine(state.routine);
        }
    }
    state.routine = {};
}
} // namespace

void TimerCoroutine::CancelAfter(int milliseconds) {
    StopRoutine(*m_state);
    // The generation is read after StopRoutine has bumped it, so only the newest routine matches.
    // 1500 ms becomes a wait of 1.5 s.
    m_state->routine = MediationBehavior::Instance()->StartCoroutine(
        Expire(m_state, m_state->generation, static_cast<float>(milliseconds) * 0.001f));
}

bool TimerCoroutine::IsTimeout() const { return m_state->timeout; }

void TimerCoroutine::Dispose() { StopRoutine(*m_state); }

// TimerToken ----------------------------------------------------------------------------------------

struct TimerToken::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool disposed = false;
    bool armed = false;
    std::chrono::steady_clock::time_point deadline;
    std::atomic<bool> cancelled{false};
    std::function<void()> action;
};

TimerToken::TimerToken(std::function<void()> action) : m_state(std::make_shared<State>()) {
    m_state->action = std::move(action);
    // The thread captures the shared state and not this object. It sleeps without a deadline until
    // armed, and the mutex is released while it waits.
    m_thread = std::thread([state = m_state] {
        std::unique_lock lock(state->mutex);
        while (!state->disposed) {
            if (!state->armed) {
                state->changed.wait(lock);
                continue;
            }
            // A wake-up by notify just loops and waits again with the current deadline. The clock
            // is compared once more because CancelAfter may have moved the deadline while the wait
            // was timing out.
            if (state->changed.wait_until(lock, state->deadline) == std::cv_status::timeout && !state->disposed &&
                state->armed && std::chrono::steady_clock::now() >= state->deadline) {
                state->cancelled.store(true);
                state->armed = false;
                auto action = state->action;
                // Posting happens without the mutex, which the posted callback takes itself.
                lock.unlock();
                // The expiry runs on the main thread.
                runtime::OrvanSyncContext::Post([state, action] {
                    // Disposal can happen between the post and its run, so the flag is read again
                    // on the main thread. The action runs after the lock is released, so it may
                    // call back into the timer.
                    bool disposed = false;
                    {
                        std::lock_guard inner(state->mutex);
                        disposed = state->disposed;
                    }
                    if (!disposed && action) {
                        action();
                    }
                });
                lock.lock();
            }
        }
    });
}

TimerToken::~TimerToken() {
    // Dispose wakes the thread so that it leaves its loop; without that, join would wait for as
    // long as the timer is unarmed.
    Dispose();
    m_thread.join();
}

void TimerToken::CancelAfter(int milliseconds) {
    std::lock_guard lock(m_state->mutex);
    if (m_state->disposed) {
        return;
    }
    m_state->armed = true;
    m_state->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    m_state->changed.notify_all();
}

bool TimerToken::IsTimeout() const { return m_state->cancelled.load(); }

void TimerToken::Dispose() {
    std::lock_guard lock(m_state->mutex);
    m_state->disposed = true;
    m_state->changed.notify_all();
}

// RequestToken --------------------------------------------------------------------------------------

RequestToken::RequestToken(const std::shared_ptr<CancelToken>& outer)
    : m_mergeToken(outer ? CancelToken::Create({outer}) : CancelToken::Create()) {}

RequestToken::~RequestToken() { Dispose(); }

void RequestToken::CancelAfter(int milliseconds) {
    if (m_seed) {
        m_seed->Dispose();
    }
    // The timer's action holds the merged token weakly, so an armed timer does not prolong its
    // life.
    std::weak_ptr<CancelToken> token = m_mergeToken;
    auto expire = [token] {
        if (auto live = token.lock()) {
            live->Cancel();
        }
    };
    // 1799999 ms still runs as a routine; 1800000 ms, which is 30 minutes, gets its own thread.
    if (milliseconds > 1799999) {
        m_seed = std::make_unique<TimerToken>(expire);
    } else {
        m_seed = std::make_unique<TimerCoroutine>(expire);
    }
    m_seed->CancelAfter(milliseconds);
}

bool RequestToken::IsTimeout() const { return m_seed != nullptr && m_seed->IsTimeout(); }

void RequestToken::Dispose() {
    m_mergeToken->Dispose();
    if (m_seed) {
        m_seed->Dispose();
    }
}

// Waits ---------------------------------------------------------------------------------------------

CancellationWaitForSeconds::CancellationWaitForSeconds(float seconds) : m_state(std::make_shared<State>()) {
    m_state->waitSeconds = seconds;
}

bool CancellationWaitForSeconds::keepWaiting() {
    if (m_state->canceled) {
        return false;
    }
    // The initial -1 marks a wait not yet polled. With 2 seconds first polled at time 10, the end
    // is 12: a poll at 11.9 keeps waiting and one at 12 does not.
    if (m_state->waitUntilTime < 0) {
        m_state->waitUntilTime = engine::Time::time() + m_state->waitSeconds;
    }
    return engine::Time::time() < m_state->waitUntilTime;
}

void CancellationWaitForSeconds::Cancel() noexcept { m_state->canceled = true; }

bool CancellationWaitForSeconds::Canceled() const noexcept { return m_state->canceled; }

void CancellationWaitForSeconds::Reset() { throw std::logic_error("Not Support Reset"); }

engine::WaitWhile CancellationWaitForSeconds::AsInstruction() const {
    // The copy shares m_state, so Cancel on the original also ends the yielded wait.
    return engine::WaitWhile{[copy = *this]() mutable { return copy.keepWaiting(); }};
}

// Three frames at 0.016 s give 0.048 s; after a 0.2 s hitch the cap makes it 0.15 s.
WaitForFrames::WaitForFrames(int frameCount)
    : m_seconds(std::min(engine::Time::unscaledDeltaTime(), 0.05f) * static_cast<float>(frameCount)) {}

} // namespace OrvanMediation
