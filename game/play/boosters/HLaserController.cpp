/*
 * Takes the laser from its entry animations to the burst of a row. EntryRoutine holds the lock
 * until the laser is armed, OnFlightStarted moves the explosion's circle, and DoSkill fills a
 * pooled RoundResult through OnSkill, plays the effect and hands the result over. The circle is
 * looked up once, in OnObjectsMade, which throws when it is missing.
 */
#include "game/play/boosters/HLaserController.h"

#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "runtime/core/Hooks.h"

#include <stdexcept>
#include <utility>

namespace game {

void HLaserController::OnObjectsMade(const PropConfig& /*config*/) {
    engine::SceneObject* boom = _entryBoom.Get();
    _entryBoomCircle = boom != nullptr ? boom->FindChild(CircleName) : nullptr;
    if (!_entryBoomCircle) {
        throw std::invalid_argument("the Laser booster's explosion lacks its Circle");
    }
}

engine::Routine HLaserController::EntryRoutine(std::function<void()> action) {
    TakeLock();
    ShowAt(_entryAnimation1.Get(), ButtonPosition(LevelProps::Laser));
    ShowAt(_entryAnimation2.Get(), BulletPosition());
    co_yield engine::WaitForSeconds{EntrySeconds};
    // Read only after the wait, so the ready effect and the loop both appear where the bullet is
    // now.
    const engine::Vector3 at = BulletPosition();
    ShowAt(_entryReady.Get(), at);
    AttachLoopToShooter();
    ShowAt(_entryLoop.Get(), at);
    CheckSoundEnable();
    if (action) {
        action();
    }
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    ReleaseLock();
}

void HLaserController::OnFlightStarted(engine::Vector3 last) {
    if (engine::SceneObject* circle = _entryBoomCircle.Get(); circle != nullptr) {
        circle->SetPosition(last);
    }
}

void HLaserController::DoSkill(play::Session* session, int id, AsyncSemaphorePtr semaphore) {
    // A negative id is not stopped here: OnSkill leaves the result empty, and HandOver still
    // receives it together with the semaphore.
    if (session == nullptr) {
        PlaySkillEffect();
        if (semaphore != nullptr) {
            semaphore->Notify();
        }
        return;
    }
    std::unique_ptr<Algorithm::RoundResult> result = Algorithm::RoundResult::Retrieve();
    OnSkill(*session, *result, id);
    PlaySkillEffect();
    HandOver(session, std::move(result), std::move(semaphore));
}

void HLaserController::PlaySkillEffect() {
    PlaySound(SoundId::HLaserBoom);
    PlayExplosion();
}

void HLaserController::OnSkill(play::Session& session, Algorithm::RoundResult& result, int id) {
    // Returns before the first hook call, so NewUserIsRemove is not left set.
    if (id < 0) {
        return;
    }
    play::PlayServices& services = Services();
    hooks::Call(services.NewUserIsRemove, true);
    const int row = CellExtension::Row(id);
    result.StartRing();
    const BubbleTable& table = session.DataSet();
    const auto take = [&](int cell) {
        // GetBubble answers none for a row the field lacks: the hit cell can be the top cell of
        // an empty field or of a row not yet made.
        BubbleComponent* bubble = table.GetBubble(cell);
        if (bubble != nullptr && !bubble->IsDestroyed() && bubble->Explosable()) {
            result.AddLaserProp(bubble);
        }
    };
    for (int column = 0; column < CellExtension::Columns; ++column) {
        take(CellExtension::RowId(row, column));
    }
    for (int cell : BubbleExtension::GetNeighbors(row, CellExtension::Column(id))) {
        // The loop over the columns has already offered the neighbours in the hit row, and without
        // this test they would be added twice. For a hit in row 4 only cells of rows 3 and 5 pass.
        if (CellExtension::Row(cell) != row) {
            take(cell);
        }
    }
    hooks::Call(services.NewUserSeatPosition, id);
    hooks::Call(services.NewUserSetMissCount, result.GetEliminateCount());
    hooks::Call(services.NewUserIsRemove, false);
}

} // namespace game
