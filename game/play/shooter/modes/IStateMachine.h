#pragma once

namespace game {

/// A machine that holds one mode of T at a time.
template <typename T>
class IStateMachine {
public:
    virtual ~IStateMachine() = default;
    virtual T CurrentMode() const = 0;
    virtual void EnterState(T mode) = 0;
    virtual void QuitState(T mode) = 0;
};

} // namespace game
