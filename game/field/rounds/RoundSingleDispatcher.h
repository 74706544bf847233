#pragma once

#include "game/field/rounds/RoundDispatcherImpl.h"

#include <string>
#include <vector>

namespace game {

/// A dispatcher bound to one stage and shared by every object that needs it: it is registered while
/// at least one user has started it. Each one is listed in SingleDispatchers from construction to
/// destruction, so a level reset can detach them all.
class RoundSingleDispatcher : public RoundDispatcherImpl {
public:
    RoundSingleDispatcher(std::string name, RoundLifecycle stage);
    ~RoundSingleDispatcher() override;

    /// One more user; the first registers the dispatcher for its stage.
    void Start();
    /// One user fewer (never below 0); at 0 the dispatcher is unregistered.
    void Stop();
    /// Unregisters when registered and forgets every user. Kinds with state of their own add to it.
    virtual void Reset();

    /// Resets every single-stage dispatcher (a new play starts with none registered).
    static void DetachAllDispatchers();
    /// The live single-stage dispatchers, in construction order.
    static const std::vector<RoundSingleDispatcher*>& SingleDispatchers();

    RoundLifecycle Stage() const noexcept { return m_stage; }
    int UserCount() const noexcept { return m_count; }
    /// Registered with the round manager for its stage.
    bool IsRegistered() const noexcept { return m_registered; }

private:
    static std::vector<RoundSingleDispatcher*>& List();
    void Unregister();

    RoundLifecycle m_stage;
    int m_count = 0;
    bool m_registered = false;
};

} // namespace game
