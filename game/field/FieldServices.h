#pragma once

#include "engine/scene/Vector.h"
#include "game/field/cascade/Eliminate.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/hub/EnumTaskType.h"
#include "runtime/core/Hooks.h"

namespace engine {
class SceneObject;
}

namespace game {

class BubbleComponent;
class IBubbleExplose;
class IBubblePools;

/// What the field asks of the layers above it: the play's pools, sounds, tutorials, progression,
/// telemetry and the level play's own counters. Filled by each answering layer's install function
/// (see docs/seams.md); unfilled, a call does nothing and a query answers the default. Main thread
/// only.
struct FieldServices final : hooks::SeamSet {
    static FieldServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    // The bubble objects.
    /// The play's playground pools, or nullptr when there are none (then no level play runs, and a
    /// bubble going back is released instead of pooled).
    Seam<IBubblePools*()> Pools{*this, "Pools"};
    /// Subscribes the follow operators of a bubble's kind and carried objects (at initialisation).
    Seam<void(BubbleComponent& bubble)> AttachFollowOperators{*this, "AttachFollowOperators"};
    /// Adds to a daily-task counter.
    Seam<void(int count, EnumTaskType kind)> AddTaskCount{*this, "AddTaskCount"};
    /// The burst sound of a colour at a cascade step (a bubble's own burst and a routed one).
    Seam<void(BubbleColor colour, int turnInRound)> OnBubbleExplose{*this, "OnBubbleExplose"};
    /// A coin bubble's burst effect, for the daily challenge's list of coin effects.
    Seam<void(IBubbleExplose& effect)> OnCoinExplose{*this, "OnCoinExplose"};
    /// The paint skill on a bubble; true when it took effect.
    Seam<bool(BubbleComponent& bubble, int argument)> PaintSkill{*this, "PaintSkill"};
    /// Reports a bubble counted by a flood-fill result to the new-player move recorder.
    Seam<void(int id)> RemoveBubble{*this, "RemoveBubble"};

    // The routing of bursts (BoomManager).
    Seam<void()> OnRainbowSkillExplose{*this, "OnRainbowSkillExplose"};
    /// Plays a pooled explosion of the effect at a world position, when the play's pools have one.
    Seam<void(ExplosionEffect effect, engine::Vector3 position)> PlayEliminate{*this, "PlayEliminate"};

    // The falling of cut-off bubbles (BubbleFallingAnimator).
    Seam<void()> LockInput{*this, "LockInput"};
    /// The bubble-fall sound, once per falling bubble at its first bounce (FallingMonitor).
    Seam<void()> OnBubbleFalled{*this, "OnBubbleFalled"};
    Seam<void()> UnlockInput{*this, "UnlockInput"};
    Seam<void(int count)> CountFalls{*this, "CountFalls"}; ///< telemetry: bubbles of a group
    Seam<float()> BulletSwitchY{*this, "BulletSwitchY"};   ///< the shooter's bullet-switch target y
    /// The level play's bomb-guide counter, nullptr outside a play.
    Seam<int*()> GuideCounter{*this, "GuideCounter"};
    Seam<engine::SceneObject*()> RetrieveTrail{*this, "RetrieveTrail"}; ///< from the play's pool
    Seam<void(engine::SceneObject* trail)> RecycleTrail{*this, "RecycleTrail"};
    Seam<void(engine::Vector3 at)> PlayCollected{*this, "PlayCollected"}; ///< the collected effect at the button
    Seam<void(int index)> PlayBombCharge{*this, "PlayBombCharge"};        ///< the charge sound with its index

private:
    FieldServices() : SeamSet("FieldServices") {}
};

} // namespace game
