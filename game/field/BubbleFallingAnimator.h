#pragma once

#include "engine/Object.h"
#include "engine/Vector.h"
#include "game/field/FallingMonitor.h"
#include "game/field/Semaphore.h"
#include "game/foundation/CallbackList.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class BubbleComponent;
class IFallingReLocator;
class Session;

/// Drops groups of cut-off bubbles: canary bubbles fly to new cells (at the end of a round only),
/// the others fall on the monitor, and some of them fly as a trail into the bomb button. Main thread.
class BubbleFallingAnimator {
public:
    using FallingReLocator = std::pair<BubbleComponent*, IFallingReLocator*>;

    /// What the falling reads of the layers above (input lock, pools, sounds, the shooter, the
    /// guides, telemetry). Each hook is optional; a missing one does nothing or answers the default.
    struct Hooks {
        std::function<void()> LockInput;
        std::function<void()> UnlockInput;
        std::function<void(int)> CountFalls;                 ///< telemetry: bubbles of a group
        std::function<float()> BulletSwitchY;                ///< the shooter's bullet-switch target y
        std::function<bool()> FirstBombCollected;            ///< the first-bomb guide's one-time flag
        std::function<int&()> GuideCounter;                  ///< the level play's bomb-guide counter
        std::function<engine::SceneObject*()> RetrieveTrail; ///< from the play's pool
        std::function<void(engine::SceneObject*)> RecycleTrail;
        std::function<void(engine::Vector3)> PlayCollected; ///< the collected effect at the button
        std::function<void(int)> PlayBombCharge;            ///< the charge sound with its index
    };
    static Hooks& Callbacks();

    /// Drops a group; the list is changed in place. Answers the shared complete signal: the caller
    /// does not wait for the fall (re-locations hold the input lock instead).
    static SemaphorePtr DropBubbleGroup(Session* session, std::vector<BubbleComponent*>* bubbles, bool needCollected,
                                        bool allowRelocate);

    static bool IsFalling() noexcept { return s_isFalling; }
    /// Raised once when a falling group ends; subscribers are dropped after each raise.
    static CallbackList<>& OnFallingOnceTimeCompleted() noexcept { return s_onceCompleted; }
    static void ResetOnFallingOnceTime() noexcept;
    /// Destroys the trails in flight (a retry) and logs their count.
    static void RecycleTrail();
    static const std::vector<engine::Handle<engine::SceneObject>>& trailObjects() noexcept { return s_trails; }

    /// A full bomb in the first-bomb guide.
    static constexpr int GuideFullCount = 20;

private:
    static void StartFallingBubbles(std::vector<BubbleComponent*> bubbles, bool needCollected);

    static inline bool s_isFalling = false;
    static inline CallbackList<> s_onceCompleted;
    static inline std::vector<engine::Handle<engine::SceneObject>> s_trails;
};

} // namespace game
