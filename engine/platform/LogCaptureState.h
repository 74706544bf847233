#pragma once

#include <functional>

namespace engine {

/// The device's log-capture switch, which a tool outside the game turns on and off. A stand-in for
/// the platform's component: created with a listener, asked with IsTurnOn, and it calls the
/// listener on a thread of its own whenever the state changes.
class LogCaptureState {
public:
    using Listener = std::function<void(bool collected)>;
    explicit LogCaptureState(Listener listener);
    ~LogCaptureState();
    LogCaptureState(const LogCaptureState&) = delete;
    LogCaptureState& operator=(const LogCaptureState&) = delete;

    bool IsTurnOn() const;

    /// The outside tool: changes the state and tells every listener (off the calling thread; returns
    /// once they have run). The state outlives components (the --log-capture option sets it first).
    static void SetTurnOn(bool on);

private:
    int m_id;
};

} // namespace engine
