/*
 * Runs the bomb from its entry to the hand-over of its result. DoSkill fills a pooled RoundResult
 * through OnSkill, plays the explosion, reports to the play hooks and passes result and semaphore
 * on. Without a seat or a session it plays only the effect and ends the shot by another way.
 */
#include "game/play/boosters/BombController.h"

#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "runtime/core/Hooks.h"

#include <utility>

namespace game {

engine::Routine BombController::EntryRoutine(std::function<void()> action) {
    return BulletEntry(EntrySeconds, std::move(action));
}

void BombController::DoSkill(play::Session* session, int id, AsyncSemaphorePtr semaphore) {
    play::PlayServices& services = Services();
    // The semaphore leaves this branch once: moved into OnInvalidateShoot when there is a session,
    // otherwise notified here.
    if (id < 0 || session == nullptr) {
        PlaySkillEffect();
        if (session != nullptr) {
            session->OnInvalidateShoot(std::move(semaphore));
        } else if (semaphore != nullptr) {
            semaphore->Notify();
        }
        return;
    }
    hooks::Call(services.NewUserSeatPosition, id);
    hooks::Call(services.NewUserIsRemove, true);
    std::unique_ptr<Algorithm::RoundResult> result = Algorithm::RoundResult::Retrieve();
    OnSkill(*session, *result, id);
    PlaySkillEffect();
    hooks::Call(services.NewUserIsRemove, false);
    // The count is read after OnSkill has filled the result and before HandOver moves it away.
    hooks::Call(services.NewUserSetMissCount, result->GetEliminateCount());
    HandOver(session, std::move(result), std::move(semaphore));
}

void BombController::PlaySkillEffect() {
    PlaySound(SoundId::BmobSkillExplose);
    PlayExplosion();
}

void BombController::OnSkill(play::Session& session, Algorithm::RoundResult& result, int id) {
    result.StartRing();
    const BubbleTable& table = session.DataSet();
    for (int cell : BubbleExtension::GetTwoTilesNeighbours(CellExtension::Row(id), CellExtension::Column(id))) {
        BubbleComponent* bubble = table.GetBubble(cell);
        if (bubble != nullptr && bubble->Explosable()) {
            result.AddBombProp(bubble);
        }
    }
}

} // namespace game
