/*
 * Holds the state shared by the loops of a shot's cascade. StartLoop clears the per-loop marks and
 * opens the default chain, queued skills are released into that chain's transaction, and EndLoop
 * resets the loop when its round stage completes. The falling combo outlives single loops:
 * SaveLoopSession rearms it, LoopStartFalling fixes its number and CommitFalling settles it.
 * CancelLoopEvent cuts everything short and changes the serial that waiting routines compare.
 */
#include "game/field/cascade/LoopManager.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "game/field/FieldSession.h"
#include "game/field/board/FieldContext.h"
#include "game/field/cascade/AttackLogics.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/signals/SyncSemaphore.h"

#include <exception>
#include <string>
#include <utility>

namespace game {
namespace {

// Searches from the back, so with equal subscriptions A, B, A the second A goes and the first
// stays. No match leaves the list unchanged.
template <typename Entries>
void RemoveLast(Entries& entries, const LoopExplosionEvent& skill) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->skill == skill) {
            // A reverse iterator's base() points one element past the one it refers to, so it is
            // advanced first to erase the match itself.
            entries.erase(std::next(it).base());
            return;
        }
    }
}

} // namespace

LoopManager& LoopManager::Instance() {
    static engine::ProcessState<LoopManager> manager{"game::LoopManager::Instance"};
    return *manager;
}

LoopManager::LoopManager() = default;

BubbleLoop& LoopManager::StartLoop() {
    // A running loop keeps its marks, hit count and modifier; clearing them here would lose what
    // it has already recorded.
    if (_loop.IsStarted()) {
        return _loop;
    }
    _modifier = DataModifier::None;
    _hitCount = 0;
    // Must precede the next line, which clears the flag for the new loop.
    _lastLoopMoved = _hasMoved;
    _hasMoved = false;
    _excepts.Clear();
    _paintExcepts.Clear();
    _attackSets.Clear();
    _firepowerTargets.Clear();
    _loop.Reset();
    _loop.Start();
    _loop.DefaultChain().Begin();
    return _loop;
}

SemaphorePtr LoopManager::EndLoop() {
    SemaphorePtr signal = RoundManager::Instance().SyncRoundState(RoundLifecycle::EndLoop);
    // Released before anyone awaiting the stage goes on.
    signal->Listen([this] { ReleaseLoop(); });
    return signal;
}

void LoopManager::ReleaseLoop() { _loop.Reset(); }

SemaphorePtr LoopManager::ExecuteHangSkillRelease(LoopTransaction& transaction) {
    if (_hangSkillRelease.empty()) {
        return CompletedSemaphore::Instance();
    }
    std::vector<SkillEntry> skills;
    // Emptying the member before any skill runs means a skill added during the release waits for a
    // later one, and the vector being iterated never changes.
    skills.swap(_hangSkillRelease);
    return WaitingEventAllCompleted(std::move(skills), transaction);
}

SemaphorePtr LoopManager::ExecutePostSkill(LoopTransaction& transaction) {
    if (_postSkill.empty()) {
        return CompletedSemaphore::Instance();
    }
    std::vector<SkillEntry> skills;
    skills.swap(_postSkill);
    return WaitingEventAllCompleted(std::move(skills), transaction);
}

SemaphorePtr LoopManager::WaitingEventAllCompleted(std::vector<SkillEntry> skills, LoopTransaction& transaction) {
    // Expects one Sync per skill, so every pass of the loop must lead to exactly one, now or
    // later. With three skills, two done at once and one pending, the result completes when the
    // third does.
    auto all = SyncSemaphore::WaitingSemaphore(static_cast<int>(skills.size()));
    for (SkillEntry& entry : skills) {
        // Counted before the call, so a skill that throws has been counted as well.
        CountConcurrentRelease(entry.target);
        SemaphorePtr done;
        try {
            done = entry.skill(transaction);
        } catch (const std::exception& error) {
            // A skill that fails counts as done, so the loop that released it goes on.
            engine::Console::LogError(std::string("[LoopManager]:skill release failed: ") + error.what());
        } catch (...) {
            engine::Console::LogError("[LoopManager]:skill release failed");
        }
        // A skill that threw leaves done null and is synced here.
        if (done == nullptr || done->IsCompleted()) {
            all->Sync();
        } else {
            done->OnCompleted([all] { all->Sync(); });
        }
    }
    return all;
}

void LoopManager::AddHangSkillRelease(LoopExplosionEvent skill, LoopExplosionTarget target) {
    _hangSkillRelease.push_back({std::move(skill), target});
}

void LoopManager::RemoveHangSkillRelease(const LoopExplosionEvent& skill) { RemoveLast(_hangSkillRelease, skill); }

void LoopManager::AddPostSkill(LoopExplosionEvent skill, LoopExplosionTarget target) {
    _postSkill.push_back({std::move(skill), target});
}

void LoopManager::RemovePostSkill(const LoopExplosionEvent& skill) { RemoveLast(_postSkill, skill); }

void LoopManager::CancelLoopEvent() {
    // First, so the routines the reset wakes see the cancel and stop.
    ++_cancelSerial;
    _loop.Reset();
    _hitCount = 0;
    if (!CancelEvent.Empty()) {
        CancelEvent.Invoke();
        CancelEvent.Clear();
    }
}

void LoopManager::ClearUpAttackRemarks(std::vector<int>* list) const {
    if (list == nullptr) {
        return;
    }
    // Going backwards, an erase shifts only elements already checked, so no id is skipped.
    for (std::size_t i = list->size(); i-- > 0;) {
        if (_attackSets.Contains((*list)[i])) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// With a play count of 2, the first call stores and returns 3; later calls return 3 even if the
// count has changed since.
int LoopManager::LoopStartFalling(const FieldSession& play) {
    if (!_loopHadFalling) {
        _loopHadFalling = true;
        _fallingLoopBatter = play.FallingBatterCount() + 1;
    }
    return _fallingLoopBatter;
}

void LoopManager::CommitFalling(FieldSession& play, bool success) {
    // After a success, further commits are ignored until SaveLoopSession, so the play's count
    // rises at most once per shot. A failure leaves this open, and a later commit can still
    // succeed.
    if (_succeed) {
        return;
    }
    _succeed = success;
    if (success) {
        play.StartFalling();
    } else {
        // Lets the next LoopStartFalling work out the number afresh from the play's count.
        _loopHadFalling = false;
        _fallingLoopBatter = play.FallingBatterCount();
    }
}

int LoopManager::LoopStartFalling() {
    const FieldSession* play = FieldSession::Current();
    return play != nullptr ? LoopStartFalling(*play) : 0;
}

void LoopManager::CommitFalling(bool success) {
    if (FieldSession* play = FieldSession::Current(); play != nullptr) {
        CommitFalling(*play, success);
    }
}

void LoopManager::SaveLoopSession() {
    // Leaves the stored combo number alone; it is overwritten at the next fall because this flag
    // is down.
    _loopHadFalling = false;
    _succeed = false;
    LoopSessionId = GameManager::GameData().SessionId;
}

} // namespace game
