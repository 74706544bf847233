#pragma once

#include "game/field/rounds/RoundDispatcherImpl.h"

namespace game {

/// The PostEffect stage: every IRoundEffectTarget bubble of the visible rows plays its effect.
/// Built into the round manager.
class GlobalRoundEffectDispatcher final : public RoundDispatcherImpl {
public:
    GlobalRoundEffectDispatcher() : RoundDispatcherImpl("GlobalEffect") {}

    /// Acts only while the play of the level runs; always answers the completed signal.
    SemaphorePtr Dispatch(RoundLifecycle stage) override;
};

} // namespace game
