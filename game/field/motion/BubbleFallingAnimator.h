#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/field/motion/FallingMonitor.h"
#include "game/foundation/signals/Semaphore.h"

#include <functional>
#include <memory>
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

    /// Drops a group; the list is changed in place. Answers the shared complete signal: the caller
    /// does not wait for the fall (re-locations hold the input lock instead).
    static SemaphorePtr DropBubbleGroup(Session* session, std::vector<BubbleComponent*>* bubbles, bool needCollected,
                                        bool allowRelocate);

    static bool IsFalling() noexcept { return s_isFalling; }
    /// Posts ID_FALLING_ONCE_COMPLETED once when a falling group ends; its listeners are dropped
    /// after each post.
    static void ResetOnFallingOnceTime() noexcept;
    /// Destroys the trails in flight (a retry) and logs their count.
    static void RecycleTrail();
    static const std::vector<engine::Handle<engine::SceneObject>>& trailObjects() noexcept { return s_trails; }
    /// Falling groups not yet ended. Unlike IsFalling, the victory's reset leaves it: bubbles that
    /// land after the victory still score.
    static int GroupsInFlight() noexcept { return s_groupsInFlight; }
    /// Bubbles still falling whose landing will score.
    static int ScoringBubblesInFlight();

    /// A full bomb in the first-bomb guide.
    static constexpr int GuideFullCount = 20;

private:
    static void StartFallingBubbles(std::vector<BubbleComponent*> bubbles, bool needCollected);

    static inline bool s_isFalling = false;
    static inline std::vector<engine::Handle<engine::SceneObject>> s_trails;
    static inline int s_groupsInFlight = 0;
    static inline std::vector<std::weak_ptr<FallingGroup>> s_groups;
    friend struct FallingGroupCount;
};

} // namespace game
