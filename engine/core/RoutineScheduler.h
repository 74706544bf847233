#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;

struct RoutineRecord {
    std::shared_ptr<Routine> routine;
    Handle<Behaviour> host;
    YieldInstruction wait;
    int yieldFrame = 0;
    double target = 0;             ///< seconds (scaled or real) at which a timed wait ends
    std::uint64_t fixedTarget = 0; ///< fixed-step count that ends a WaitForFixedUpdate
    int endOfFrame = 0;            ///< frame whose end resumes a WaitForEndOfFrame
    RoutineRecord* parent = nullptr;
    std::shared_ptr<RoutineRecord> child;
    bool finished = false;
};

/// Runs stepped routines at the engine's resume points.
class RoutineScheduler {
public:
    RoutineHandle Start(Behaviour* host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Behaviour* host);

    void ResumeAfterUpdate();
    void ResumeAfterFixedStep();
    void ResumeAtEndOfFrame();

    std::size_t RunningCount() const;
    void Clear();

private:
    enum class Point { AfterUpdate, FixedStep, EndOfFrame };
    void Step(const std::shared_ptr<RoutineRecord>& record);
    void Finish(RoutineRecord& record, bool resumeParent);
    void Abort(RoutineRecord& record);
    bool Ready(RoutineRecord& record, Point point) const;
    void Resume(Point point);
    void Compact();

    std::vector<std::shared_ptr<RoutineRecord>> m_records;
    bool m_inEndOfFrame = false;
};

} // namespace engine
