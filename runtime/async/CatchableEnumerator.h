#pragma once

#include "engine/core/Routine.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace runtime {

/// A stepped routine wrapped so that an error raised at any depth of its nested routines ends it
/// and reaches the handlers instead of the engine. The innermost routine ends at its error, then
/// each enclosing wrapper at its next step.
class CatchableEnumerator {
public:
    using ExceptionCallback = std::function<void(std::exception_ptr)>;

    /// The wrapping routine to start in place of `enumerator`. It yields what the wrapped routine
    /// yields, nested routines wrapped in turn.
    static engine::Routine Wrap(engine::Routine enumerator, ExceptionCallback callback);

private:
    struct State {
        std::shared_ptr<engine::Routine> _enumerator;
        std::vector<ExceptionCallback> _exceptionCallback;
        std::exception_ptr _subException; ///< reported by a nested routine
        void Raise(const std::exception_ptr& error) const;
    };
    static engine::Routine Run(std::shared_ptr<State> state);
};

} // namespace runtime
