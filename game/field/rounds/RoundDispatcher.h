#pragma once

#include "game/field/rounds/IRoundDispatcher.h"

#include <functional>
#include <string>

namespace game {

/// A stage callback answering the stage with a completion signal.
using LifecycleObserver = std::function<SemaphorePtr(RoundLifecycle stage)>;

/// A named dispatcher around a callback, as the special kinds own one while their object is
/// enabled. Registered by address: it is neither copied nor moved, and it forgets its
/// registrations when destroyed.
class RoundDispatcher : public IRoundDispatcher {
public:
    RoundDispatcher(std::string name, LifecycleObserver observer);
    ~RoundDispatcher() override;
    RoundDispatcher(const RoundDispatcher&) = delete;
    RoundDispatcher& operator=(const RoundDispatcher&) = delete;

    /// Calls the callback; without one, or when it answers nothing, the stage is not held.
    SemaphorePtr Dispatch(RoundLifecycle stage) override;
    std::string GetName() const override { return _name; }
    void SaveNode(RoundDispatcherNode node) override { _node = std::move(node); }
    RoundDispatcherNode FetchNode() const override { return _node; }

private:
    std::string _name;
    LifecycleObserver _delegate;
    RoundDispatcherNode _node;
};

} // namespace game
