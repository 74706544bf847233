#pragma once

#include <cstddef>
#include <vector>

namespace game {

/// Something the back key can close or leave.
class IBackDispatcher {
public:
    virtual ~IBackDispatcher() = default;
    /// True when the back key was consumed.
    virtual bool HandleBackDispatch() = 0;
};

/// The back-key chain: the last registered is asked first. Main thread only.
/// A dispatcher registers while it is shown and must unregister before it dies.
class BackDispatchers {
public:
    static BackDispatchers& Instance();

    void RegisterDispatcher(IBackDispatcher* dispatcher);
    /// Removes the first equal entry.
    void UnregisterDispatcher(IBackDispatcher* dispatcher);
    std::size_t Count() const noexcept { return _dispatchers.size(); }
    /// Asks the dispatchers from the last registered to the first; stops at the first that consumes
    /// the key. One unregistered during the walk is not asked.
    bool Handled();

private:
    std::vector<IBackDispatcher*> _dispatchers;
};

} // namespace game
