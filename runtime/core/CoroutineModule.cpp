#include "runtime/core/CoroutineModule.h"

#include "runtime/async/CatchableEnumerator.h"
#include "runtime/async/CoroutineAwaiter.h"

#include <exception>
#include <memory>

namespace runtime {

engine::Task<void> CoroutineModule::LoadLogic() {
    auto error = std::make_shared<std::exception_ptr>();
    auto routine = CatchableEnumerator::Wrap(LoadWithCoroutine(), [error](std::exception_ptr e) { *error = e; });
    co_await CoroutineExtensions::GetAwaiter(std::move(routine));
    if (*error) {
        std::rethrow_exception(*error);
    }
}

} // namespace runtime
