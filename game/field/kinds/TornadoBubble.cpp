/*
 * Trades the places of a hanging bubble's two row neighbours as a round effect. While enabled, the
 * component keeps its dispatcher registered for PostEffect; the dispatcher's callback,
 * SwitchNeighbours, either returns an already completed semaphore or starts a timer, the swap and
 * the winds and returns a semaphore which that timer notifies. MoveBall rewrites the table at once
 * and leaves tweens to bring the visuals after it, so the board holds the new layout before the
 * slide ends.
 */
#include "game/field/kinds/TornadoBubble.h"

#include "engine/core/Time.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/timers/Handler.h"

namespace game {

namespace {

// A missing object, child or component gives null, and Play passes over a null, so a tornado
// without winds still swaps.
engine::ParticleSystem* WindOf(engine::SceneObject* object, const char* name) {
    engine::SceneObject* child = object != nullptr ? object->FindChild(name) : nullptr;
    return child != nullptr ? child->GetComponent<engine::ParticleSystem>() : nullptr;
}

void Play(const engine::Handle<engine::ParticleSystem>& wind) {
    if (engine::ParticleSystem* particles = wind.Get(); particles != nullptr) {
        particles->Play();
    }
}

} // namespace

// The callback captures this, which holds because the dispatcher is owned by this object and its
// raw pointer is withdrawn from the round manager in OnDisable.
TornadoBubble::TornadoBubble()
    : _dispatcher(std::make_unique<RoundDispatcher>(DispatcherName,
                                                    [this](RoundLifecycle stage) { return SwitchNeighbours(stage); })) {
}

TornadoBubble::~TornadoBubble() = default;

void TornadoBubble::Awake() {
    DynamicBubbleComponent::Awake();
    _leftWind = WindOf(gameObject(), LeftWindName);
    _rightWind = WindOf(gameObject(), RightWindName);
    _table = FieldContext::CurrentTable();
}

void TornadoBubble::OnEnable() {
    DynamicBubbleComponent::OnEnable();
    RoundManager::Instance().RegisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
}

void TornadoBubble::OnDisable() {
    // Must name the same stage and pointer as OnEnable; the steps run in the reverse order of
    // enabling.
    RoundManager::Instance().UnregisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
    DynamicBubbleComponent::OnDisable();
}

SemaphorePtr TornadoBubble::SwitchNeighbours(RoundLifecycle /*stage*/) {
    if (State != BubbleState::HANG || !VisibleInScreen() ||
        !CellExtension::InRange(Column(), 0, CellExtension::LastColumn(Row()))) {
        return CompletedSemaphore::Instance();
    }
    // A pooled tornado may outlive the play its object was made in: take the one running now.
    if (BubbleTable* current = FieldContext::CurrentTable(); current != nullptr) {
        _table = current;
    }
    auto semaphore = AsyncSemaphore::Await();
    // Started before MoveBall, so the semaphore is notified even when MoveBall returns early. The
    // extra frame lets the slides finish first: with a 0.016 s frame the wait is 0.666 s against a
    // 0.65 s slide.
    Components::Handler::Delay(_moveTime + engine::Time::deltaTime(), [semaphore] { semaphore->Notify(); });
    engine::SceneObject* object = gameObject();
    const engine::Vector3 local = object != nullptr ? object->localPosition : GetLocalPosition(Row(), Column());
    // The ends lie one cell to each side. At local x 2.0 they are 1.34 and 2.66, so each neighbour
    // crosses 1.32, past the tornado.
    MoveBall(local - SizeVector, local + SizeVector);
    LoopManager::Instance().AddDataModifier(DataModifier::MODIFY);
    Play(_leftWind);
    Play(_rightWind);
    return semaphore;
}

void TornadoBubble::MoveBall(engine::Vector3 leftPos, engine::Vector3 rightPos) {
    if (_table == nullptr) {
        return;
    }
    // The row's ends are walls: ids beyond them lie in the next or previous row.
    if (Column() == 0 || Column() >= CellExtension::LastColumn(Row())) {
        return;
    }
    BubbleTable& table = *_table;
    BubbleComponent* left = table.GetBubble(LeftID());
    BubbleComponent* right = table.GetBubble(RightID());
    // Both cells are emptied before either bubble is put back; clearing RightID after the left
    // bubble had been added there would take it off the table again. With one neighbour missing,
    // the swap becomes a plain move: for a tornado at 12, a lone bubble at 11 ends at 13.
    table.ClearBubble(LeftID());
    table.ClearBubble(RightID());
    auto slide = [this](BubbleComponent* bubble, int to, engine::Vector3 from, engine::Vector3 target) {
        // AddBubble is given no cell, so the new id has to be set first.
        bubble->SetID(to);
        _table->AddBubble(bubble);
        engine::Handle<BubbleComponent> held(bubble);
        auto at = std::make_shared<engine::Vector3>(from);
        engine::Tweens::To([at] { return *at; },
                           [at, held](engine::Vector3 value) {
                               *at = value;
                               if (BubbleComponent* b = held.Get(); b != nullptr) {
                                   b->MoveLocal(value);
                               }
                           },
                           target, _moveTime)
            .SetTarget(bubble->gameObject())
            .OnComplete([held, to] {
                // Land exactly on the cell, unless the bubble has moved on since.
                if (BubbleComponent* b = held.Get(); b != nullptr && b->State == BubbleState::HANG && b->ID == to) {
                    b->SetLocation(to);
                    b->RotateBubble();
                }
            });
    };
    if (left != nullptr) {
        slide(left, RightID(), leftPos, rightPos);
    }
    if (right != nullptr) {
        slide(right, LeftID(), rightPos, leftPos);
    }
}

// Only x is animated; y and z stay at those of startPos, even where targetPos differs.
void TornadoBubble::MoveWind(engine::SceneObject* windObject, engine::Vector3 startPos, engine::Vector3 targetPos) {
    if (windObject == nullptr) {
        return;
    }
    windObject->SetActive(true);
    windObject->localPosition = startPos;
    engine::Tweens::LocalMoveXTo(windObject, targetPos.x, _moveTime);
}

} // namespace game
