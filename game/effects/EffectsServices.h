#pragma once

#include "game/foundation/board/BubbleAttachment.h"
#include "runtime/core/Hooks.h"

namespace game {

/// What the playground's objects ask of the layers above them (the sound service). Filled by the
/// answering layer's install function (docs/seams.md); unfilled, nothing plays. Main thread only.
struct EffectsServices final : hooks::SeamSet {
    static EffectsServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    /// An attachment kind's explosion sound.
    Seam<void(BubbleAttachment kind)> OnAttachmentDetach{*this, "OnAttachmentDetach"};
    /// The snow attachment's burst sound (at most once per short interval).
    Seam<void()> SnowSound{*this, "SnowSound"};
    /// The treasure's flight into the top bar.
    Seam<void()> TreasureFlightSound{*this, "TreasureFlightSound"};
    /// A fire-power bubble bursts and its flame swells.
    Seam<void()> FirePowerSound{*this, "FirePowerSound"};
    /// The flame is sent off to its target.
    Seam<void()> FirePowerReleaseSound{*this, "FirePowerReleaseSound"};
    /// One bolt of a lightning chain.
    Seam<void()> ChainlightFlySound{*this, "ChainlightFlySound"};
    /// A nest recolours its bubble.
    Seam<void()> NestRoundSound{*this, "NestRoundSound"};
    /// The big coin bursts at the end of a coin level.
    Seam<void()> BigCoinBoomSound{*this, "BigCoinBoomSound"};
    /// A quick sand swallows a shot.
    Seam<void()> QuickSandSound{*this, "QuickSandSound"};
    /// The three-shoot beams striking their targets.
    Seam<void()> ThreeShootsKilledSound{*this, "ThreeShootsKilledSound"};

private:
    EffectsServices() : SeamSet("EffectsServices") {}
};

/// Fills the seams of the layers below that the playground answers: the field's bubble pools,
/// falling trails and paint skill, the play objects' pools, the bought booster's flight and the
/// cancel line's level entry. Called once by the composition root.
void InstallEffectsSeams();

} // namespace game
