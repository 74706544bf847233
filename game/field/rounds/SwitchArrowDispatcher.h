#pragma once

#include "game/field/board/HitAngle.h"
#include "game/field/rounds/RoundSingleDispatcher.h"

#include <array>

namespace game {

/// Turns every switch arrow on screen after each shot (PostEffect). Registered while at least one
/// switch arrow has started it.
class SwitchArrowDispatcher final : public RoundSingleDispatcher {
public:
    /// The directions a switch arrow cycles through, in order.
    static constexpr std::array<HitAngle, 4> ArrowAngles{HitAngle::Left, HitAngle::TopLeft, HitAngle::TopRight,
                                                         HitAngle::Right};

    static SwitchArrowDispatcher& Instance();

    SwitchArrowDispatcher() : RoundSingleDispatcher("SwitchArrowDispatcher", RoundLifecycle::PostEffect) {}

    /// While the play of the level runs: rows from the bottom up to the first visible row, slots in
    /// column order, each switch arrow turns once. Always answers the completed signal.
    SemaphorePtr Dispatch(RoundLifecycle stage) override;
};

} // namespace game
