#pragma once

#include <functional>

namespace game {

/// A mode's presentation when it is entered and left. Each callback (it may be empty) runs once the
/// presentation is done.
class IState {
public:
    virtual ~IState() = default;
    virtual void Enter(std::function<void()> onEnterCompleted) = 0;
    virtual void Quit(std::function<void()> onQuitCompleted) = 0;
};

} // namespace game
