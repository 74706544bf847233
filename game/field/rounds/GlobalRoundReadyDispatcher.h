#pragma once

#include "game/field/rounds/RoundDispatcherImpl.h"

namespace game {

/// The RoundReady stage: every IRoundHitter bubble of the visible rows gets the current loop's
/// default transaction. Built into the round manager.
class GlobalRoundReadyDispatcher final : public RoundDispatcherImpl {
public:
    GlobalRoundReadyDispatcher() : RoundDispatcherImpl("RoundCalculator") {}

    /// Acts only while the play of the level runs; always answers the completed signal.
    SemaphorePtr Dispatch(RoundLifecycle stage) override;
};

} // namespace game
