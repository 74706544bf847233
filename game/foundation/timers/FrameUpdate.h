#pragma once

#include <functional>

namespace game {

class GUIHandler;

/// Steps that ride on the game manager's per-frame callback list (or the drawing relay's list),
/// each subscribed as a callback of its own, so it runs in subscription order among the others.
/// A step runs from the list's next run on, never inside the call that starts it, until it answers
/// true; it is then unsubscribed and `then` runs. A step that raises is logged and unsubscribed,
/// without `then`. Main thread only.
class FrameUpdate {
public:
    /// Answers true when finished.
    using Step = std::function<bool()>;

    /// On GameManager::UpdateEvent. False, and nothing subscribed, without a game manager.
    static bool Run(Step step, std::function<void()> then = {});
    /// On the drawing relay's OnGUIEvent. False, and nothing subscribed, without a relay.
    static bool RunOnGUI(GUIHandler* relay, Step step, std::function<void()> then = {});

    /// Steps subscribed and not finished, on lists that still exist.
    static int RunningCount();
};

} // namespace game
