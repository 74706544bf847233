#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class BubbleComponent;

/// A bubble held by a falling group: the group keeps a bare pointer and checks the bubble's handle
/// before touching it.
struct FallingBubble {
    FallingBubble(BubbleComponent* bubble); // NOLINT: a bubble converts to its reference
    BubbleComponent* Bubble = nullptr;
    engine::Handle<BubbleComponent> Alive;
    /// The bubble is still allocated and its object not gone.
    bool Exists() const;
    bool operator==(const FallingBubble& other) const noexcept { return Bubble == other.Bubble; }
};

using FallingGroup = std::vector<FallingBubble>;

/// Moves falling bubbles frame by frame on their own random parabolas, bouncing them on a floor
/// line (and the side walls when on) until their life is spent; also the bounce of one object.
/// Runs on the game manager's per-frame list in scaled time. Main thread only.
class FallingMonitor {
public:
    struct FallingArgument {
        FallingBubble Bubble;
        float StartX = 0;
        float StartY = 0;
        float StartXSpeed = 0;
        float StartYSpeed = 0;
        float G = 0; ///< negative
        float Life = 1;
        float DeltaTime = 0;
        float DeadDelay = 0;
        bool Completed = false;
        bool Collected = false;
        bool IsPlaySound = false;
    };

    /// A bubble finished falling; the flag says whether it flies to the bomb button.
    using OnBubbleDead = std::function<void(BubbleComponent* bubble, bool collected)>;
    /// The group ended; true when it was cancelled by a change of play.
    using FallingCallback = std::function<void(bool cancelled)>;
    using AnimatorEvent = std::function<void()>;

    /// Starts a group. `targets` is shared with the caller: the dead callback may take bubbles out.
    /// Without a list or without falling settings the callback runs at once, not cancelled.
    static void DoParabolaGroup(std::shared_ptr<FallingGroup> targets, OnBubbleDead onBubbleDead,
                                FallingCallback callback, int totalRows, float planY, bool collected);
    /// The bounce of one object: no floor clamp and no walls; the callback runs 0.2 s after the
    /// bounce that spent its life.
    static void DoParabola(engine::SceneObject* transform, float startXSpeed, float startYSpeed, float g,
                           float lifeKill, float speedKill, float planLine, AnimatorEvent callback);

    /// Draws `count` distinct indexes of `size` entries (the collected bubbles of a group).
    using Selection = std::function<std::vector<bool>(int size, int count)>;
    static void SetSelection(Selection selection);
    static std::vector<bool> Select(int size, int count);
};

} // namespace game
