/*
 * Forwards the shoot modes' requests to the play session that is current at the moment of the
 * call. The session is looked up anew each time and not stored, so a change of session between two
 * stages of a shot is picked up. Without a session the counter and guide calls do nothing, while
 * the two calls that settle a landed shot complete the semaphore themselves.
 */
#include "game/play/shooter/modes/IShootModePlay.h"

#include "engine/scene/SceneObject.h"
#include "game/field/FieldSession.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"

#include <utility>

namespace game {

namespace {

// Accepts null, and the completion check avoids a second Notify on a semaphore that is already
// done.
void Release(const AsyncSemaphorePtr& semaphore) {
    if (semaphore != nullptr && !semaphore->IsCompleted()) {
        semaphore->Notify();
    }
}

} // namespace

// The cast gives nullptr both when there is no current session and when it is of another type, so
// callers need a single check.
play::Session* SessionShootModePlay::GetSession() { return dynamic_cast<play::Session*>(FieldSession::Current()); }

void SessionShootModePlay::StartLoop(AsyncSemaphorePtr chainSignal, bool collected) {
    if (play::Session* session = GetSession(); session != nullptr) {
        session->StartLoop(std::move(chainSignal), collected);
    }
}

void SessionShootModePlay::CalculateExplosive(BubbleComponent& bubble, engine::Vector3 direction,
                                              AsyncSemaphorePtr semaphore) {
    if (play::Session* session = GetSession(); session != nullptr) {
        // The semaphore is moved in this branch alone, so the other one still holds it and can
        // complete it.
        session->CalculateExplosive(bubble, direction, std::move(semaphore));
    } else {
        Release(semaphore);
    }
}

void SessionShootModePlay::OnInvalidateShoot(AsyncSemaphorePtr semaphore) {
    if (play::Session* session = GetSession(); session != nullptr) {
        session->OnInvalidateShoot(std::move(semaphore));
    } else {
        Release(semaphore);
    }
}

void SessionShootModePlay::InterruptedComb() {
    if (play::Session* session = GetSession(); session != nullptr) {
        session->InterruptedComb();
    }
}

void SessionShootModePlay::ClearBombComb() {
    if (play::Session* session = GetSession(); session != nullptr) {
        session->ClearBombComb();
    }
}

void SessionShootModePlay::ClearRocketComb() {
    if (play::Session* session = GetSession(); session != nullptr) {
        session->ClearRocketComb();
    }
}

void SessionShootModePlay::OnCombSuccessive(bool skill) {
    if (play::Session* session = GetSession(); session != nullptr) {
        session->OnCombSuccessive(skill);
    }
}

void SessionShootModePlay::SetGuideStep(int value) {
    if (play::Session* session = GetSession(); session != nullptr) {
        session->SetGuideStep(value);
    }
}

engine::SceneObject* SessionShootModePlay::BoardComponent() {
    play::Session* session = GetSession();
    return session != nullptr ? session->BoardComponent() : nullptr;
}

} // namespace game
