#pragma once

#include "engine/core/ProcessState.h"
#include "game/field/cascade/BubbleLoop.h"
#include "game/field/cascade/Eliminate.h"
#include "game/foundation/common/CallbackList.h"
#include "game/foundation/common/Delegate.h"
#include "game/foundation/common/IntSet.h"
#include "game/foundation/hub/ILoopManager.h"
#include "game/foundation/signals/Semaphore.h"

#include <functional>
#include <vector>

namespace game {

class FieldSession;
class LoopTransaction;

/// A held or post-loop skill: run with the transaction of the loop that releases it; answers the
/// signal of its work (nullptr or a completed one when it is done at once).
using LoopExplosionEvent = Delegate<SemaphorePtr(LoopTransaction&)>;

/// Whose skill a subscription is, for the attack logics that count their releases running at once.
enum class LoopExplosionTarget { Other, FirePower, Meteor };

/// The cascade's manager: the one loop, reused for every loop of every shot; what burst, was painted
/// or targeted in the current loop; the held skills, the post-loop skills and the cancel callbacks
/// of the effects; the falling combo of a shot. Created at first use. Main thread only.
class LoopManager final : public ILoopManager {
public:
    static LoopManager& Instance();

    BubbleLoop& CurrentLoop() noexcept { return _loop; }

    /// The started loop unchanged; otherwise clears the per-loop bookkeeping, resets the loop,
    /// starts it and opens its default chain.
    BubbleLoop& StartLoop();
    /// Enters the round stage EndLoop; once its signal completes the loop is reset.
    SemaphorePtr EndLoop();

    /// Takes the held skills and forgets them; runs them with the transaction and answers the
    /// signal of all of them (the shared completed one when there were none).
    SemaphorePtr ExecuteHangSkillRelease(LoopTransaction& transaction);
    /// The same for the post-loop skills.
    SemaphorePtr ExecutePostSkill(LoopTransaction& transaction);
    bool HasHangSkillReleases() const noexcept { return !_hangSkillRelease.empty(); }
    bool HasPostSkills() const noexcept { return !_postSkill.empty(); }
    void AddHangSkillRelease(LoopExplosionEvent skill, LoopExplosionTarget target = LoopExplosionTarget::Other);
    /// Removes the last equal subscription.
    void RemoveHangSkillRelease(const LoopExplosionEvent& skill);
    void AddPostSkill(LoopExplosionEvent skill, LoopExplosionTarget target = LoopExplosionTarget::Other);
    void RemovePostSkill(const LoopExplosionEvent& skill);

    /// Clean-up of the effects for when the level is left.
    CallbackList<> CancelEvent;
    /// Resets the loop, clears the hit count and runs the cancel callbacks once, forgetting them.
    /// The game manager calls it when the game state becomes IDLE.
    void CancelLoopEvent() override;
    /// Forgets the cancel callbacks (a round has completed).
    void ClearLoopEvent() noexcept { CancelEvent.Clear(); }
    /// Changes with every CancelLoopEvent: a routine that sees it change stops.
    int CancelSerial() const noexcept { return _cancelSerial; }

    // Per-loop cell bookkeeping.
    void Ignore(int id) { _excepts.Add(id); }
    bool Ignored(int id) const noexcept { return _excepts.Contains(id); }
    void RemoveIgnored(int id) noexcept { _excepts.Remove(id); }
    void PaintIgnore(int id) { _paintExcepts.Add(id); }
    bool PaintIgnored(int id) const noexcept { return _paintExcepts.Contains(id); }
    void MarkAttackTarget(int id) { _attackSets.Add(id); }
    bool IsAttackMarked(int id) const noexcept { return _attackSets.Contains(id); }
    /// Removes from the list, from its end to its start, every id already marked; null is ignored.
    void ClearUpAttackRemarks(std::vector<int>* list) const;
    void MarkFirePower(int id) { _firepowerTargets.Add(id); }
    bool IsAttackedByFirePower(int id) const noexcept { return _firepowerTargets.Contains(id); }

    void AddDataModifier(DataModifier flags) noexcept { _modifier |= flags; }
    bool DataDirty() const noexcept { return _modifier != DataModifier::None; }
    void MakeDataClearly() noexcept { _modifier = DataModifier::None; }

    /// The falling-combo number of this shot: the stored one once this shot has started a fall,
    /// else the play's count plus 1, stored.
    int LoopStartFalling(const FieldSession& play);
    /// Settles the falling combo, once per shot: a success raises the play's count.
    void CommitFalling(FieldSession& play, bool success);
    /// LoopStartFalling for the current play; 0 without one.
    int LoopStartFalling();
    /// CommitFalling for the current play; nothing without one.
    void CommitFalling(bool success);
    /// At each shot: clears the falling marks and stores the current play id.
    void SaveLoopSession();

    /// Reading clears it.
    int HitCount() noexcept {
        const int count = _hitCount;
        _hitCount = 0;
        return count;
    }
    void SetHitCount(int count) noexcept { _hitCount = count; }

    bool HasMoved() const noexcept { return _hasMoved; }
    bool LastLoopMoved() const noexcept { return _lastLoopMoved; }
    void SetLoopMoved(bool moved) noexcept { _hasMoved = moved; }

private:
    struct SkillEntry {
        LoopExplosionEvent skill;
        LoopExplosionTarget target;
    };

    friend class engine::ProcessState<LoopManager>;
    LoopManager();
    ~LoopManager() override = default;
    static SemaphorePtr WaitingEventAllCompleted(std::vector<SkillEntry> skills, LoopTransaction& transaction);
    void ReleaseLoop();

    BubbleLoop _loop;
    IntSet _excepts;
    IntSet _paintExcepts;
    IntSet _attackSets;
    IntSet _firepowerTargets;
    DataModifier _modifier = DataModifier::None;
    std::vector<SkillEntry> _hangSkillRelease;
    std::vector<SkillEntry> _postSkill;
    bool _loopHadFalling = false;
    int _fallingLoopBatter = 0;
    bool _succeed = false;
    int _hitCount = 0;
    bool _hasMoved = false;
    bool _lastLoopMoved = false;
    int _cancelSerial = 0;
};

} // namespace game
