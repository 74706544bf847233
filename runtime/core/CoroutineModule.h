#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "runtime/core/Module.h"

namespace runtime {

/// A step whose work is a stepped routine on the shared host. An error anywhere in the routine or
/// the routines it nests fails the step.
class CoroutineModule : public Module {
protected:
    virtual engine::Routine LoadWithCoroutine() = 0;
    engine::Task<void> LoadLogic() final;
};

} // namespace runtime
