/*
 * Runs routines as records in one list, each holding its coroutine, its host and the wait it last
 * yielded. Step advances a record and stores the new wait; at each resume point of the frame,
 * Resume asks Ready which waits are met and steps those. A nested routine gets a record of its
 * own, linked to its parent both ways, and the parent is held until the child finishes. Ended
 * records are only marked as finished and leave the list in Compact, after the walk.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

// The first step runs before this returns, so a routine that never waits is already finished when
// the caller gets its handle.
RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine) {
    auto record = std::make_shared<RoutineRecord>();
    record->routine = std::make_shared<Routine>(std::move(routine));
    record->host = host;
    m_records.push_back(record);
    Step(record);
    return RoutineHandle(record);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto record = handle.Record().lock()) {
        Abort(*record);
    }
}

void RoutineScheduler::StopAllOf(const Behaviour* host) {
    // Aborting only marks records: the list itself does not change under the walk.
    for (auto& record : m_records) {
        // Nested records are passed over here because aborting their parent reaches them through
        // the child link.
        if (!record->finished && record->host.Get() == host && record->parent == nullptr) {
            Abort(*record);
        }
    }
}

void RoutineScheduler::Abort(RoutineRecord& record) {
    // Stopping a routine stops the routines it waits on; its parent stays stopped with it.
    if (record.child) {
        auto child = record.child;
        record.child.reset();
        // Both links are cut before the recursion; otherwise the child's Abort would climb back
        // into this record.
        child->parent = nullptr;
        Abort(*child);
    }
    record.finished = true;
    if (record.parent != nullptr) {
        RoutineRecord* parent = record.parent;
        record.parent = nullptr;
        parent->child.reset();
        Abort(*parent);
    }
}

// Lets a waiting parent go on within the same call: a child that ends in frame 10 resumes its
// parent in frame 10, not in frame 11.
void RoutineScheduler::Finish(RoutineRecord& record, bool resumeParent) {
    record.finished = true;
    RoutineRecord* parent = record.parent;
    record.parent = nullptr;
    if (parent == nullptr) {
        return;
    }
    auto self = parent->child; // keep the child's record alive while the parent steps
    parent->child.reset();
    if (resumeParent) {
        // The parent link is a raw pointer, so the list is searched for the shared pointer that
        // Step needs. The copy keeps the record alive if the step grows the list.
        auto it =
            std::find_if(m_records.begin(), m_records.end(), [parent](const auto& r) { return r.get() == parent; });
        if (it != m_records.end()) {
            auto keep = *it;
            Step(keep);
        }
    }
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineRecord>& record) {
    if (record->finished) {
        return;
    }
    Behaviour* host = record->host.Get();
    // An inactive object ends the routine instead of pausing it. This is tested only when a step
    // is due, so an object switched off and on again during a wait does not lose its routine.
    if (host == nullptr || host->IsDestroying() || host->gameObject() == nullptr ||
        !host->gameObject()->activeInHierarchy()) {
        Abort(*record);
        return;
    }
    bool running = false;
    try {
        running = record->routine->MoveNext();
    } catch (...) {
        Console::LogUncaughtException("Exception in routine");
        // Abort also climbs to the parents, so an exception in a nested routine ends the whole
        // chain waiting on it.
        Abort(*record);
        return;
    }
    if (record->finished) {
        return; // stopped from inside its own step
    }
    if (!running) {
        Finish(*record, true);
        return;
    }
    auto& engine = Engine::Current();
    const auto& frame = engine.Frame();
    record->wait = record->routine->TakeInstruction();
    record->yieldFrame = frame.frameCount;
    if (auto* seconds = std::get_if<WaitForSeconds>(&record->wait)) {
        // Yielding 0.5 seconds at game time 2.0 sets the target to 2.5; the routine resumes in the
        // first later frame whose time has reached it.
        record->target = frame.time + seconds->seconds;
    } else if (auto* real = std::get_if<WaitForSecondsRealtime>(&record->wait)) {
        record->target = engine.RealtimeSinceStartup() + real->seconds;
    } else if (std::holds_alternative<WaitForFixedUpdate>(record->wait)) {
        // Yielded at a step count of 7, this waits until the count reaches 8.
        record->fixedTarget = engine.FixedStepCount() + 1;
    } else if (std::holds_alternative<WaitForEndOfFrame>(record->wait)) {
        // During the end-of-frame pass of frame 10 the target is 11, so a loop on this wait runs
        // once per frame; yielded earlier in frame 10, it resumes at the end of that same frame.
        record->endOfFrame = m_inEndOfFrame ? frame.frameCount + 1 : frame.frameCount;
    } else if (auto* nested = std::get_if<std::shared_ptr<Routine>>(&record->wait)) {
        auto child = std::make_shared<RoutineRecord>();
        child->routine = *nested; // shared: the yielder may read its Current afterwards
        child->host = record->host;
        child->parent = record.get();
        record->child = child;
        // This overwrites the variant that nested points into, so it must come after the routine
        // has been shared with the child.
        record->wait = NextFrame{};
        m_records.push_back(child);
        // The child starts at once. If it ends without waiting, Finish has already stepped the
        // parent again by the time this returns.
        Step(child);
    }
}

bool RoutineScheduler::Ready(RoutineRecord& record, Point point) const {
    // A record with a child is never ready by itself; Finish steps it when the child ends.
    if (record.finished || record.child) {
        return false;
    }
    auto& engine = Engine::Current();
    const auto& frame = engine.Frame();
    return std::visit(
        [&](auto& wait) -> bool {
            using W = std::decay_t<decltype(wait)>;
            if constexpr (std::is_same_v<W, WaitForFixedUpdate>) {
                return point == Point::FixedStep && engine.FixedStepCount() >= record.fixedTarget;
            } else if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
                return point == Point::EndOfFrame && frame.frameCount >= record.endOfFrame;
            } else {
                // The remaining waits last at least one frame: yielded in frame 10, even a wait of
                // 0 seconds resumes in frame 11 at the earliest.
                if (point != Point::AfterUpdate || frame.frameCount <= record.yieldFrame) {
                    return false;
                }
                if constexpr (std::is_same_v<W, NextFrame>) {
                    return true;
                } else if constexpr (std::is_same_v<W, WaitForSeconds>) {
                    return frame.time >= record.target;
                } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
                    return engine.RealtimeSinceStartup() >= record.target;
                } else if constexpr (std::is_same_v<W, WaitUntil>) {
                    // An empty predicate counts as met, here and in WaitWhile, so it cannot hold a
                    // routine forever.
                    return !wait.predicate || wait.predicate();
                } else if constexpr (std::is_same_v<W, WaitWhile>) {
                    return !wait.predicate || !wait.predicate();
                } else if constexpr (std::is_same_v<W, std::shared_ptr<AsyncOperation>>) {
                    return !wait || wait->isDone();
                } else {
                    return false;
                }
            }
        },
        record.wait);
}

void RoutineScheduler::Resume(Point point) {
    // Routines started meanwhile go to the end and wait for the next resume point. Only a record
    // that steps is held: a step may grow the list (and move it).
    const std::size_t count = m_records.size();
    // The size is tested again on each turn because a step may call Clear and empty the list.
    for (std::size_t i = 0; i < count && i < m_records.size(); ++i) {
        if (Ready(*m_records[i], point)) {
            const std::shared_ptr<RoutineRecord> record = m_records[i];
            Step(record);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeAfterUpdate() { Resume(Point::AfterUpdate); }
void RoutineScheduler::ResumeAfterFixedStep() { Resume(Point::FixedStep); }
void RoutineScheduler::ResumeAtEndOfFrame() {
    m_inEndOfFrame = true;
    Resume(Point::EndOfFrame);
    m_inEndOfFrame = false;
}

void RoutineScheduler::Compact() {
    std::erase_if(m_records, [](const auto& record) { return record->finished; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_records.begin(), m_records.end(), [](const auto& r) { return !r->finished; }));
}

void RoutineScheduler::Clear() {
    // Moved out first, so code that runs as the coroutines are destroyed finds an empty list. The
    // links are cut before that, while all records are still alive, so no parent pointer is left
    // dangling.
    auto records = std::move(m_records);
    m_records.clear();
    for (auto& record : records) {
        record->finished = true;
        record->parent = nullptr;
        record->child.reset();
    }
}

} // namespace engine
