#include "game/play/session/Session.h"

#include "game/play/shooter/BubbleShooter.h"

#include "game/field/LoopRoutine.h"

#include <utility>

namespace game::play {

// The first landing of the cascade: stages and chains come from the field; what the session adds
// (the fill, the falling check, the board move, the round end) follows.

void Session::StartLoop(AsyncSemaphorePtr chainSignal, bool collected) {
    engine::Forget(LoopRoutine::StartLoop(*this, std::move(chainSignal), collected));
}

void Session::CalculateExplosive(BubbleComponent& /*bubble*/, engine::Vector3 /*direction*/,
                                 AsyncSemaphorePtr semaphore) {
    if (semaphore) {
        semaphore->Notify();
    }
}

void Session::StartSkillRound(std::unique_ptr<Algorithm::RoundResult> result, AsyncSemaphorePtr semaphore) {
    Algorithm::RoundResult::Recycle(std::move(result));
    if (semaphore) {
        semaphore->Notify();
    }
}

void Session::OnInvalidateShoot(AsyncSemaphorePtr semaphore) {
    if (semaphore) {
        semaphore->Notify();
    }
}

void Session::CheckParasitic(Chain& /*chain*/, LoopTransaction& /*transaction*/) {}

engine::Task<void> Session::LoopChecking(bool /*collected*/) { co_return; }

SemaphorePtr Session::DropOutTractionBubbles(bool /*needCollected*/) { return nullptr; }

SemaphorePtr Session::MoveToCorrectPosition(bool /*flag*/) { return nullptr; }

engine::Task<void> Session::PostEffect() { co_return; }

void Session::CheckMultiConnection(const Algorithm::Node<Algorithm::ChainRing>* /*node*/, const BubbleComponent& /*bubble*/) {}

} // namespace game::play
