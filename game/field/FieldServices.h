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

/// The sounds the field and the layers above it ask for, each one operation of the sound component.
/// A burst carries its colour and cascade step, the bomb charge its index, a detach its kind.
enum class SoundId {
    LevelMessageBubble,
    BubbleEmission,
    BmobSkillTouch,
    RainbowSkillTouch,
    HLaserTouch,
    HLaserShoot,
    RocketTouch,
    RocketShoot,
    RocketFly,
    IceWave,
    StoneWave,
    BubbleWave,
    SuccessFulCustoms,
    VictoryTextreMinder,
    Defeat,
    BmobSkillExplose,
    HLaserBoom,
    BubbleExplose, ///< value: the BubbleColor; turnInRound: the cascade step (-1 for none)
    RainbowSkillExplose,
    BoomCollect,      ///< value: the charge's index
    BubbleFalled,     ///< once per falling bubble at its first bounce
    AttachmentDetach, ///< value: the BubbleAttachment
    SnowFall,
    TreasureFlight, ///< a treasure flying to its goal
    FirePower,
    FirePowerRelease,
    ChainlightFly,
    NestPlayRound,
    BigCoinBoom,
    SanQuickBubbleExplosion,
    ThreeShootsKilled,
};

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

    /// Every sound of the field, the play and the effects.
    Seam<void(SoundId sound, int value, int turnInRound)> PlaySound{*this, "PlaySound"};

    // The bubble objects.
    /// The play's playground pools, or nullptr when there are none (then no level play runs, and a
    /// bubble going back is released instead of pooled).
    Seam<IBubblePools*()> Pools{*this, "Pools"};
    /// Subscribes the follow operators of a bubble's kind and carried objects (at initialisation).
    Seam<void(BubbleComponent& bubble)> AttachFollowOperators{*this, "AttachFollowOperators"};
    /// Adds to a daily-task counter.
    Seam<void(int count, EnumTaskType kind)> AddTaskCount{*this, "AddTaskCount"};
    /// A coin bubble's burst effect, for the daily challenge's list of coin effects.
    Seam<void(IBubbleExplose& effect)> OnCoinExplose{*this, "OnCoinExplose"};
    /// The paint skill on a bubble; true when it took effect.
    Seam<bool(BubbleComponent& bubble, int argument)> PaintSkill{*this, "PaintSkill"};
    /// Reports a bubble counted by a flood-fill result to the new-player move recorder.
    Seam<void(int id)> RemoveBubble{*this, "RemoveBubble"};

    // The routing of bursts (BoomManager).
    /// Plays a pooled explosion of the effect at a world position, when the play's pools have one.
    Seam<void(ExplosionEffect effect, engine::Vector3 position)> PlayEliminate{*this, "PlayEliminate"};

    // The falling of cut-off bubbles (BubbleFallingAnimator).
    /// The full-screen input lock (a flag, not a count), for the field and the layers above it.
    Seam<void()> Lock{*this, "Lock"};
    Seam<void()> UnLock{*this, "UnLock"};
    Seam<void(int count)> CountFalls{*this, "CountFalls"}; ///< telemetry: bubbles of a group
    Seam<float()> BulletSwitchY{*this, "BulletSwitchY"};   ///< the shooter's bullet-switch target y
    /// The level play's bomb-guide counter, nullptr outside a play.
    Seam<int*()> GuideCounter{*this, "GuideCounter"};
    Seam<engine::SceneObject*()> RetrieveTrail{*this, "RetrieveTrail"}; ///< from the play's pool
    Seam<void(engine::SceneObject* trail)> RecycleTrail{*this, "RecycleTrail"};
    Seam<void(engine::Vector3 at)> PlayCollected{*this, "PlayCollected"}; ///< the collected effect at the button

private:
    FieldServices() : SeamSet("FieldServices") {}
};

/// Plays a sound through the seam; nothing without a sound component above.
inline void PlaySound(SoundId sound, int value = 0, int turnInRound = -1) {
    hooks::Call(FieldServices::Get().PlaySound, sound, value, turnInRound);
}

} // namespace game
