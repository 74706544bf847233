/*
 * Resolves a shot once its bubble has landed: the bursts, the fall of what lost its hold, the
 * scroll of the board and the end of the round. CalculateExplosive or StartSkillRound merges the
 * result's rings into the current loop's default chain and then releases whoever waits for the
 * fill. LoopChecking follows up by dropping bubbles, deleting empty rows and scrolling, in that
 * order. PostEffect runs that check once or twice around two round states before it tells the
 * shooter that the round is over. LoopManager holds the state they share.
 */
#include "engine/tween/Tweens.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/TableAlgorithm.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopRoutine.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/motion/BubbleFallingAnimator.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/EnumTaskType.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "runtime/core/Hooks.h"

#include <cmath>
#include <deque>
#include <exception>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game::play {

namespace {

constexpr float NoMoveDistance = 0.2f;   ///< a board this close to its place stays
constexpr float SlowMoveDistance = 2.5f; ///< up to this far the board scrolls at 0.4 of its speed
constexpr float SlowMoveFactor = 0.4f;

// Null and already completed semaphores are passed over, so a catch block can call this without
// knowing how far the try block got.
void Complete(const AsyncSemaphorePtr& semaphore) {
    if (semaphore != nullptr && !semaphore->IsCompleted()) {
        semaphore->Notify();
    }
}

// Rethrows the error to find out its type. The pointer must not be null, which holds for the
// callers: they pass a caught exception.
std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

/// The encouragement level to post, −1 without the words service.
int InspireCommand() { return hooks::CallOr(PlayServices::Get().InspireCommand, -1); }

bool Playing() {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->Playing();
}

bool TheSessionPlaying() {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->TheSessionPlaying();
}

bool LastRowHoldsHurricane(const BubbleTable& table) {
    const int rows = table.Count();
    if (rows == 0) {
        return false;
    }
    for (int column = 0; column < RowData::Count; ++column) {
        const BubbleComponent* bubble = table.GetBubble(rows - 1, column);
        if (bubble != nullptr && bubble->ColorType == BubbleColor::HURRICANE) {
            return true;
        }
    }
    return false;
}

/// The falling check of the round end; a failure is logged and the round goes on to its end.
engine::Task<void> CheckTheLoop(Session& session, bool collected) {
    std::exception_ptr failure;
    try {
        // Nothing after this await touches the session, which may be gone by then; PostEffect
        // tests its own handle after the check returns.
        co_await session.LoopChecking(collected);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Quenmark::Log::E("[Session]:falling check failed: {0}", ErrorText(failure));
    }
}

/// The same-coloured groups among the listed bubbles: groups of one and groups of more.
struct ConnectionCensus {
    int orphans = 0;
    int connections = 0;
};

/// Groups the bubbles by breadth-first walks over neighbour cells: each bubble not yet grouped
/// opens a group of its colour, which takes in every listed neighbour of that colour.
ConnectionCensus CountConnections(const std::vector<const BubbleComponent*>& listed,
                                  const std::unordered_map<int, const BubbleComponent*>& byId) {
    ConnectionCensus census;
    std::unordered_map<int, bool> visited;
    std::deque<const BubbleComponent*> queue;
    for (const BubbleComponent* first : listed) {
        if (visited[first->ID]) {
            continue;
        }
        visited[first->ID] = true;
        const BubbleColor color = first->ColorType;
        int count = 0;
        queue.push_back(first);
        while (!queue.empty()) {
            const BubbleComponent* bubble = queue.front();
            queue.pop_front();
            ++count;
            for (int id : BubbleExtension::GetNeighbors(*bubble)) {
                auto it = byId.find(id);
                // The test for a listed neighbour comes first because the later ones read through
                // the iterator. An unlisted neighbour ends the walk there.
                if (it == byId.end() || visited[id] || it->second->ColorType != color) {
                    continue;
                }
                // Marked when queued, not when taken out: a bubble touching two members of the
                // group would otherwise be queued and counted twice.
                visited[id] = true;
                queue.push_back(it->second);
            }
        }
        // Three touching bubbles and one apart from them, all of one colour, give connections = 1
        // and orphans = 1.
        ++(count >= 2 ? census.connections : census.orphans);
    }
    return census;
}

} // namespace

// The cascade of a shot: the field's ring loop paces the bursts; the session fills the loop with
// the shot's rings and does what follows each loop (the fall, the board's scroll, the round end).

void Session::StartLoop(AsyncSemaphorePtr chainSignal, bool collected) {
    engine::Forget(LoopRoutine::StartLoop(*this, std::move(chainSignal), collected));
}

// Makes the landed bubble either a match, whose rings go to the running loop, or a miss, which
// breaks the streak. Each branch must see to the semaphore: the match and the plain miss complete
// it here, the swallow passes it to the service, and the catch completes it if something throws.
void Session::CalculateExplosive(BubbleComponent& bubble, engine::Vector3 direction, AsyncSemaphorePtr semaphore) {
    PlayServices& services = PlayServices::Get();
    std::unique_ptr<Algorithm::RoundResult> result;
    // Whatever fails here, the cascade waiting for this shot must get its signal.
    try {
        _currentShooterBubbleID = bubble.ID;
        hooks::Call(services.NewUserSetIsRemove, true);
        hooks::Call(services.NewUserStartRemoveBubble);
        result = _tableAlgorithm->Calculate(&bubble);
        hooks::Call(services.NewUserSetIsRemove, false);
        // Three or more of the colour make a match, and so does a single elimination without them.
        // A colour count of 3 passes and is reported as 2 below; a count of 2 with no elimination
        // is a miss.
        if (result != nullptr && (result->GetEliminateCount() > 0 || result->GetColorCount() > 2)) {
            // Every bubble that bursts counts itself, the shot's own bubble included; it is no elimination.
            hooks::Call(FieldServices::Get().AddTaskCount, -1, EnumTaskType::Eliminate);
            hooks::Call(services.NewUserSetMissCount, result->GetColorCount() - 1);
            OnCombSuccessive(false);
            result->CleanUp();
            ShowWaveAnimationOnNotMatches(bubble, direction);
            CheckMultiConnection(result->LoopGroups(), bubble);
            LoopManager::Instance().CurrentLoop().DefaultChain().Transaction().MergeChainNode(result->TakeRings());
            // Completed after the merge, so the cascade that waits for this signal finds the rings
            // in the chain.
            Complete(semaphore);
        } else {
            hooks::Call(services.NewUserSetMissCount, 0);
            if (result != nullptr) {
                result->CleanWithHittable();
            }
            InterruptedComb();
            BubbleComponent* quickSand = services.QueryQuickSandComponent
                                             ? hooks::Call(services.QueryQuickSandComponent, _dataSet, bubble)
                                             : nullptr;
            // Both are needed: quicksand found without a service to swallow the bubble falls
            // through to the plain miss, which completes the semaphore itself.
            if (quickSand != nullptr && services.SwallowBubble) {
                engine::Handle<Session> self(this);
                hooks::Call(
                    services.SwallowBubble, *quickSand, bubble,
                    [self] {
                        if (Session* session = self.Get(); session != nullptr) {
                            session->OnNotMatches();
                        }
                    },
                    semaphore);
            } else {
                bool ice = false;
                bool stone = false;
                for (int id : BubbleExtension::GetNeighbors(bubble)) {
                    if (const BubbleComponent* neighbour = _dataSet.GetBubble(id); neighbour != nullptr) {
                        // Both flags gather over all neighbours before the sound is chosen, and
                        // ice wins: landing between ice and stone plays IceWave.
                        ice = ice || neighbour->ContainsAttachment(BubbleAttachment::ICE);
                        stone = stone || neighbour->ColorType == BubbleColor::STONE;
                    }
                }
                PlaySound(ice ? SoundId::IceWave : stone ? SoundId::StoneWave : SoundId::BubbleWave);
                ShowWaveAnimationOnNotMatches(bubble, direction);
                Complete(semaphore);
            }
        }
    } catch (...) {
        Quenmark::Log::E("[Session]:the shot's fill failed: {0}", ErrorText(std::current_exception()));
        Complete(semaphore);
    }
    Algorithm::RoundResult::Recycle(std::move(result));
}

// Fills the loop for a booster by the same match test as a shot, but with no miss counts, streak
// charge or wave. A null result breaks the streak.
void Session::StartSkillRound(std::unique_ptr<Algorithm::RoundResult> result, AsyncSemaphorePtr semaphore) {
    try {
        if (result != nullptr && (result->GetEliminateCount() > 0 || result->GetColorCount() > 2)) {
            LoopManager::Instance().CurrentLoop().DefaultChain().Transaction().MergeChainNode(result->TakeRings());
        } else {
            InterruptedComb();
        }
    } catch (...) {
        Quenmark::Log::E("[Session]:the booster's fill failed: {0}", ErrorText(std::current_exception()));
    }
    Complete(semaphore);
    Algorithm::RoundResult::Recycle(std::move(result));
}

void Session::OnInvalidateShoot(AsyncSemaphorePtr semaphore) {
    try {
        InterruptedComb();
    } catch (...) {
        Quenmark::Log::E("[Session]:an empty shot failed: {0}", ErrorText(std::current_exception()));
    }
    Complete(semaphore);
}

// The chain is begun only when there is something to burst, so an empty search leaves it
// untouched.
void Session::CheckParasitic(Chain& chain, LoopTransaction& transaction) {
    const std::vector<BubbleComponent*> parasitic = _tableAlgorithm->SearchNeighborParasitic();
    if (parasitic.empty()) {
        return;
    }
    chain.Begin();
    for (BubbleComponent* bubble : parasitic) {
        transaction.CommitBoom(bubble, 0, Eliminate::SkillNotDeepBoom);
    }
}

// The order matters: falling bubbles can leave rows empty, and the scroll target is worked out
// from the row count that remains.
engine::Task<void> Session::LoopChecking(bool collected) {
    engine::Handle<Session> self(this);
    co_await DropOutTractionBubbles(collected);
    // The session can be destroyed while the bubbles fall, and the next lines use its members.
    // After the scroll only LoopManager is used, so no second test is needed.
    if (self.Get() == nullptr) {
        co_return;
    }
    _dataSet.DeleteEmptyRows();
    co_await MoveToCorrectPosition();
    LoopManager::Instance().MakeDataClearly();
}

// Finds the bubbles that no longer hold and starts their fall. With nothing to wait for it returns
// an already completed semaphore, so LoopChecking can await either answer.
SemaphorePtr Session::DropOutTractionBubbles(bool needCollected) {
    PlayServices& services = PlayServices::Get();
    int rows = 0;
    std::vector<BubbleComponent*> falling = _tableAlgorithm->CalculateFalling(rows);
    // Read even without the words service: reading starts the next loop's count.
    const int hits = LoopManager::Instance().HitCount();
    hooks::Call(services.InspireEliminate, hits);
    if (!falling.empty()) {
        // The words service gets the hits and the size of the fall before InspireCommand asks it
        // for a level.
        hooks::Call(services.InspireDrop, static_cast<int>(falling.size()));
        EventBus::Instance().PostEvent<int>(Events::ID_LOOP_COMMAND, InspireCommand());
        if (TheSessionPlaying()) {
            return BubbleFallingAnimator::DropBubbleGroup(this, &falling, needCollected, true);
        }
        return CompletedSemaphore::Instance();
    }
    _fallingBatterCount = 0;
    EventBus::Instance().PostEvent<int>(Events::ID_LOOP_COMMAND, InspireCommand());
    return CompletedSemaphore::Instance();
}

SemaphorePtr Session::MoveToCorrectPosition(bool /*flag*/) {
    engine::SceneObject* board = _board.Get();
    if (!Playing() || board == nullptr) {
        return CompletedSemaphore::Instance();
    }
    // A boss level counts one row fewer: 12 rows ask for the height of 11.
    const int boss = SessionType == LevelMode::BEAT_BOSS ? 1 : 0;
    const float target = BoardTargetY(_dataSet.Count() - boss, LastRowHoldsHurricane(_dataSet), isIgnoreOneLine);
    const float distance = std::fabs(board->position().y - target);
    if (distance <= NoMoveDistance) {
        return CompletedSemaphore::Instance();
    }
    LoopManager::Instance().SetLoopMoved(true);
    // With a move speed of 10, a distance of 2 scrolls at 4 and takes 0.5 s, and a distance of 5
    // scrolls at 10 and takes 0.5 s too. A speed of zero or less gives a duration of 0 instead of
    // a division by zero.
    const float speed = BubbleScreen::MoveSpeed() * (distance <= SlowMoveDistance ? SlowMoveFactor : 1.0f);
    const float duration = speed > 0 ? distance / speed : 0.0f;
    std::shared_ptr<AsyncSemaphore> signal = AsyncSemaphore::Await();
    // Completed once, by the end of the move or by a kill of it (a reset of the play kills every
    // tween), so no cascade waits for a move that will not end; after that the pool may have
    // handed the signal to someone else.
    auto pending = std::make_shared<std::shared_ptr<AsyncSemaphore>>(signal);
    auto finish = [pending] {
        // Both callbacks share one holder, and the exchange empties it, so a kill that follows the
        // completion finds null and does nothing.
        if (std::shared_ptr<AsyncSemaphore> done = std::exchange(*pending, nullptr); done != nullptr) {
            done->NotifyAndRecycle();
        }
    };
    engine::Tweens::MoveYTo(board, target, duration).OnComplete(finish).OnKill(finish);
    return signal;
}

engine::Task<void> Session::PostEffect() {
    engine::Handle<Session> self(this);
    RoundManager& rounds = RoundManager::Instance();
    LoopManager& loops = LoopManager::Instance();
    // Asked again after each await, because the session may have been destroyed or the play
    // stopped meanwhile. The handle is tested before the manager is asked.
    auto playing = [&self] { return self.Get() != nullptr && TheSessionPlaying(); };

    co_await rounds.SyncRoundState(RoundLifecycle::PostEffect);
    if (!playing()) {
        co_return;
    }
    if (loops.DataDirty()) {
        co_await CheckTheLoop(*this, false);
        if (!playing()) {
            co_return;
        }
    }
    co_await rounds.SyncRoundState(RoundLifecycle::EndRound);
    if (!playing()) {
        co_return;
    }
    // The flag is read after the EndRound state, so bubbles fall as collected only if nothing is
    // still marked dirty at that point.
    co_await CheckTheLoop(*this, !loops.DataDirty());
    // Checked here too: a retry during the last fall must not hand this round's end to the new play.
    if (!playing()) {
        co_return;
    }
    loops.ClearLoopEvent();
    if (BubbleShooter* shooter = _shooter.Get(); shooter != nullptr) {
        shooter->OnRoundCompleted();
    }
}

void Session::CheckMultiConnection(const Algorithm::Node<Algorithm::ChainRing>* node, const BubbleComponent& bubble) {
    const BubbleColor color = bubble.ColorType;
    std::vector<const BubbleComponent*> listed;
    std::unordered_map<int, const BubbleComponent*> byId;
    for (const Algorithm::Node<Algorithm::ChainRing>* ring = node; ring != nullptr; ring = ring->Next.get()) {
        for (const Algorithm::BubbleNode* entry = ring->Value.BubbleNode.get(); entry != nullptr;
             entry = entry->Next.get()) {
            const BubbleComponent* other = entry->Bubble();
            // The shot's own bubble is left out, so two bubbles joined only through it count as
            // two orphans. A bubble accepted for its ComposeColor is still grouped by its
            // ColorType in CountConnections.
            if (other == nullptr || other == &bubble || (other->ColorType != color && other->ComposeColor != color)) {
                continue;
            }
            // emplace reports false for an ID already seen, so a bubble named by two rings is
            // listed once.
            if (byId.emplace(other->ID, other).second) {
                listed.push_back(other);
            }
        }
    }
    const ConnectionCensus census = CountConnections(listed, byId);
    hooks::Call(PlayServices::Get().SetUserActionConnections, census.orphans, census.connections);
}

} // namespace game::play
