/*
 * Keeps one process-wide on/off flag and a map of listeners by id. The constructor adds a listener
 * and the destructor removes it, both under the mutex, while the atomic flag is read without it. A
 * flip runs the listeners on a short-lived thread that SetTurnOn joins.
 */
#include "engine/platform/LogCaptureState.h"

#include "engine/core/ResetRegistry.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
struct CaptureState {
    std::mutex mutex;
    std::atomic<bool> on{false};
    std::map<int, LogCaptureState::Listener> listeners;
    int nextId = 1;
};

CaptureState& S() {
    static CaptureState state;
    static const ResetOnce reset{"engine::LogCaptureState", [] { state.on.store(false); }};
    return state;
}
} // namespace

LogCaptureState::LogCaptureState(Listener listener) {
    std::lock_guard lock(S().mutex);
    m_id = S().nextId++;
    S().listeners.emplace(m_id, std::move(listener));
}

LogCaptureState::~LogCaptureState() {
    std::lock_guard lock(S().mutex);
    S().listeners.erase(m_id);
}

bool LogCaptureState::IsTurnOn() const { return S().on.load(); }

void LogCaptureState::SetTurnOn(bool on) {
    // Swaps and compares in one step, so setting the current value again notifies nobody.
    if (S().on.exchange(on) == on) {
        return;
    }
    // Copied so that a listener runs without the mutex held.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(S().mutex);
        for (auto& [id, listener] : S().listeners) {
            listeners.push_back(listener);
        }
    }
    std::thread([&] {
        for (auto& listener : listeners) {
            listener(on);
        }
    }).join();
}

} // namespace engine
