/*
 * Carries out the calls made on tween handles and puts sequences together. A handle holds only a
 * number, which each call looks up again in the TweenManager; when no tween answers, questions
 * give false or zero and settings do nothing. Most settings are written straight into the core,
 * those that affect timing only while it is not locked, whereas Kill, Complete, Restart and Goto
 * are passed to the manager. Tweens added to a sequence go through Place, which moves their
 * ownership from the manager to the sequence, and lastInsertTime remembers where the latest item
 * starts so that Join can use it.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

#include <limits>
#include <string>

namespace engine {

// A missing manager, handle 0 and a tween that is gone all come out as nullptr, so callers need a
// single test. The pointer is fetched anew for each call because the tween may have been killed in
// between.
detail::TweenCore* TweenBase::Core() const noexcept {
    TweenManager* manager = TweenManager::TryInstance();
    return manager != nullptr && m_handle != 0 ? manager->Find(m_handle) : nullptr;
}

// A dead handle gives nullptr silently; the warning is only for a live tween whose timing is
// fixed.
detail::TweenCore* TweenBase::UnlockedCore(const char* what) const {
    detail::TweenCore* core = Core();
    if (core != nullptr && core->TimingLocked()) {
        TweenManager::Instance().Warn(std::string(what) +
                                      " ignored: the tween has already started or sits in a sequence.");
        return nullptr;
    }
    return core;
}

bool TweenBase::IsActive() const { return Core() != nullptr; }

bool TweenBase::IsPlaying() const {
    const detail::TweenCore* core = Core();
    return core != nullptr && !core->paused && !core->complete;
}

bool TweenBase::IsComplete() const {
    const detail::TweenCore* core = Core();
    return core != nullptr && core->complete;
}

float TweenBase::Duration(bool includeLoops) const {
    const detail::TweenCore* core = Core();
    if (core == nullptr) {
        return 0;
    }
    if (core->speedBased && !core->started) {
        return 0; // not known before the start value is
    }
    return static_cast<float>(includeLoops ? core->LoopsSpan() : core->duration);
}

float TweenBase::Elapsed(bool includeLoops) const {
    const detail::TweenCore* core = Core();
    // A negative position means that the delay is still running.
    if (core == nullptr || core->position < 0) {
        return 0;
    }
    if (includeLoops) {
        return static_cast<float>(core->position);
    }
    if (core->duration <= 0) {
        return 0;
    }
    // With 3 loops of 2 seconds all counted, position 6 less 3 x 2 would read as 0, so a finished
    // tween reports its full 2 seconds instead. In mid-play, position 5 with 2 loops done gives 1.
    if (core->complete) {
        return static_cast<float>(core->duration);
    }
    return static_cast<float>(core->position - core->completedLoops * core->duration);
}

int TweenBase::CompletedLoops() const {
    const detail::TweenCore* core = Core();
    return core != nullptr ? core->completedLoops : 0;
}

int TweenBase::Loops() const {
    const detail::TweenCore* core = Core();
    return core != nullptr ? core->loops : 0;
}

void TweenBase::Kill(bool complete) const {
    if (detail::TweenCore* core = Core()) {
        TweenManager::Instance().Kill(*core, complete);
    }
}

void TweenBase::Complete() const {
    if (detail::TweenCore* core = Core()) {
        TweenManager::Instance().Complete(*core);
    }
}

// Pausing only sets a flag and leaves the position alone, so Play goes on from the same point.
void TweenBase::Pause() const {
    if (detail::TweenCore* core = Core()) {
        core->paused = true;
    }
}

void TweenBase::Play() const {
    if (detail::TweenCore* core = Core()) {
        core->paused = false;
    }
}

void TweenBase::TogglePause() const {
    if (detail::TweenCore* core = Core()) {
        core->paused = !core->paused;
    }
}

void TweenBase::Restart() const {
    if (detail::TweenCore* core = Core()) {
        TweenManager::Instance().Restart(*core);
    }
}

void TweenBase::Goto(float position, bool andPlay) const {
    if (detail::TweenCore* core = Core()) {
        TweenManager::Instance().Goto(*core, position, andPlay);
    }
}

WaitUntil TweenBase::WaitForCompletion() const {
    // The wait can outlive this handle object, so the lambda keeps its own copy. Testing for an
    // inactive tween lets the wait end after a kill too, and at once for an empty handle.
    TweenBase self = *this;
    return WaitUntil{[self] { return !self.IsActive() || self.IsComplete(); }};
}

void TweenBase::ApplyEase(Ease ease, float overshoot, float period) {
    if (detail::TweenCore* core = Core()) {
        // Unset is resolved here in two steps: first the default from the settings, then OutQuad
        // if that default is Unset as well. The core therefore never receives Unset from this
        // call.
        if (ease == Ease::Unset) {
            ease = TweenManager::Instance().Settings().defaultEase;
        }
        core->ease = ease == Ease::Unset ? Ease::OutQuad : ease;
        core->overshoot = overshoot;
        core->period = period;
        // Dropping the custom curve makes a named ease chosen later replace it.
        core->customEase = nullptr;
    }
}

void TweenBase::ApplyEase(EaseFunction curve) {
    if (detail::TweenCore* core = Core()) {
        core->customEase = std::move(curve);
    }
}

void TweenBase::ApplyLoops(int loops, LoopType type) {
    if (detail::TweenCore* core = UnlockedCore("SetLoops")) {
        // Any negative count is stored as -1, the mark for endless that Place tests, and 0 becomes
        // one loop: -5 gives -1, 0 gives 1, 3 stays 3.
        core->loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
        core->loopType = type;
    }
}

void TweenBase::ApplyDelay(float seconds) {
    if (detail::TweenCore* core = UnlockedCore("SetDelay")) {
        core->delay = seconds > 0 ? seconds : 0;
    }
}

void TweenBase::ApplyAutoKill(bool autoKill) {
    if (detail::TweenCore* core = Core()) {
        core->autoKill = autoKill;
    }
}

void TweenBase::ApplyId(TweenId id) {
    if (detail::TweenCore* core = Core()) {
        core->id = std::move(id);
    }
}

void TweenBase::ApplyTarget(const Object* target) {
    if (detail::TweenCore* core = Core()) {
        // The id is stored instead of the pointer, so the tween holds no address that dangles once
        // the object is destroyed. 0 stands for no target.
        core->targetId = target != nullptr ? target->InstanceId() : 0;
    }
}

void TweenBase::ApplyUpdate(bool independentUpdate) {
    if (detail::TweenCore* core = Core()) {
        core->independentUpdate = independentUpdate;
    }
}

void TweenBase::ApplyTimeScale(float scale) {
    if (detail::TweenCore* core = Core()) {
        // Negative scales are stored as 0.
        core->timeScale = scale > 0 ? scale : 0;
    }
}

// Each hook holds one callback, so setting it again replaces the earlier one.
void TweenBase::ApplyCallback(Hook hook, TweenCallback callback) {
    detail::TweenCore* core = Core();
    if (core == nullptr) {
        return;
    }
    switch (hook) {
    case Hook::Start: core->onStart = std::move(callback); break;
    case Hook::Update: core->onUpdate = std::move(callback); break;
    case Hook::StepComplete: core->onStepComplete = std::move(callback); break;
    case Hook::Complete: core->onComplete = std::move(callback); break;
    case Hook::Kill: core->onKill = std::move(callback); break;
    }
}

// ---- Tweener ------------------------------------------------------------------------------------

Tweener& Tweener::SetSpeedBased(bool speedBased) {
    if (detail::TweenCore* core = UnlockedCore("SetSpeedBased")) {
        core->speedBased = speedBased;
    }
    return *this;
}

Tweener& Tweener::SetRelative(bool relative) {
    if (detail::TweenCore* core = UnlockedCore("SetRelative")) {
        core->relative = relative;
    }
    return *this;
}

// ---- Sequence -----------------------------------------------------------------------------------

namespace {
// Gives the core as a sequence while items may still be added. The isSequence test is what makes
// the cast at the end valid; it fails silently, while a locked sequence gets a warning.
detail::SequenceCore* OpenSequence(detail::TweenCore* core, const char* what) {
    if (core == nullptr || !core->isSequence) {
        return nullptr;
    }
    if (core->TimingLocked()) {
        TweenManager::Instance().Warn(std::string(what) +
                                      " ignored: the sequence has already started or sits in another sequence.");
        return nullptr;
    }
    return static_cast<detail::SequenceCore*>(core);
}
} // namespace

bool Sequence::Place(const TweenBase& tween, const char* what, double at, bool prepend) {
    detail::SequenceCore* sequence = OpenSequence(Core(), what);
    if (sequence == nullptr) {
        return false;
    }
    TweenManager& manager = TweenManager::Instance();
    detail::TweenCore* child = manager.Find(tween.HandleId());
    // The sequence itself is refused, as it cannot own itself, and so is a tween that already has
    // a parent. The fullTime test also turns away one on which time has run without it being
    // marked as started.
    if (child == nullptr || child == sequence || child->parent != nullptr || child->started || child->fullTime > 0) {
        manager.Warn(std::string(what) +
                     " ignored: only a live tween that has not started and sits in no sequence can be added.");
        return false;
    }
    // An endless tween has no finite length to lay out on a timeline, so it is cut to one loop
    // before its span is read.
    if (child->loops < 0) {
        manager.Warn("An endless tween inside a sequence plays one loop.");
        child->loops = 1;
    }
    // A speed-based tween has no known length until its start value is, and the span is needed
    // below.
    child->ResolveSpeedNow();
    // From here the sequence owns the tween. Its timeline is changed only after this has
    // succeeded, so a failed adoption leaves it as it was.
    std::unique_ptr<detail::TweenCore> owned = manager.Adopt(child->handle);
    if (!owned) {
        return false;
    }
    // Making room comes before adding, or the new tween would be moved along with the rest.
    // Prepending 3 seconds to items at 0 and 2 puts those at 3 and 5 and the new one at 0.
    if (prepend) {
        sequence->Shift(owned->Span());
        sequence->lastInsertTime = 0;
        at = 0;
    } else {
        sequence->lastInsertTime = at;
    }
    sequence->Add(at, std::move(owned));
    return true;
}

Sequence& Sequence::Append(const TweenBase& tween) {
    if (detail::TweenCore* core = Core()) {
        // The sequence's duration so far is its current end: after tweens of 2 and 3 seconds, the
        // next one starts at 5.
        Place(tween, "Append", core->duration, false);
    }
    return *this;
}

Sequence& Sequence::Join(const TweenBase& tween) {
    if (detail::TweenCore* core = Core()) {
        // Place stores the same time again, so several joins in a row all start together with the
        // item before them.
        Place(tween, "Join", static_cast<detail::SequenceCore*>(core)->lastInsertTime, false);
    }
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenBase& tween) {
    Place(tween, "Insert", at > 0 ? at : 0, false);
    return *this;
}

Sequence& Sequence::Prepend(const TweenBase& tween) {
    Place(tween, "Prepend", 0, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::SequenceCore* sequence = OpenSequence(Core(), "AppendInterval")) {
        // The old end is noted before the duration grows. In a sequence of 2 seconds, an interval
        // of 1 makes a following Append start at 3, but a following Join at 2.
        sequence->lastInsertTime = sequence->duration;
        sequence->duration += seconds > 0 ? seconds : 0;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (detail::SequenceCore* sequence = OpenSequence(Core(), "PrependInterval")) {
        sequence->Shift(seconds > 0 ? seconds : 0);
        // The interval is now the latest item and starts at 0, so a Join after it begins there,
        // alongside the pause.
        sequence->lastInsertTime = 0;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (detail::SequenceCore* sequence = OpenSequence(Core(), "AppendCallback")) {
        // A callback takes up no time, so both a Join and an Append after it start at the moment
        // it runs.
        sequence->lastInsertTime = sequence->duration;
        sequence->AddCallback(sequence->duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, TweenCallback callback) {
    if (detail::SequenceCore* sequence = OpenSequence(Core(), "InsertCallback")) {
        double time = at > 0 ? at : 0;
        // A Join that follows starts at the callback's time, even when that lies before the
        // sequence's end. Negative times have become 0 by now.
        sequence->lastInsertTime = time;
        sequence->AddCallback(time, std::move(callback));
    }
    return *this;
}

} // namespace engine
