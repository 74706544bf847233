/*
 * Drives the coroutine one step at a time and hands its yielded wait and any exception to the
 * caller.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

#include <stdexcept>

namespace engine {

bool Routine::MoveNext() {
    if (!m_handle || m_handle.done()) {
        return false;
    }
    m_handle.resume();
    if (m_handle.promise().error) {
        // Taken out so it is rethrown once; the coroutine has then ended and later calls return
        // false.
        auto error = std::exchange(m_handle.promise().error, nullptr);
        std::rethrow_exception(error);
    }
    return !m_handle.done();
}

YieldInstruction Routine::TakeInstruction() {
    if (!m_handle) {
        return NextFrame{};
    }
    // Leaves NextFrame behind, so taking twice without a step between yields a plain one-frame
    // wait.
    return std::exchange(m_handle.promise().instruction, NextFrame{});
}

const std::any& Routine::Current() const noexcept {
    static const std::any empty;
    return m_handle ? m_handle.promise().current : empty;
}

void Routine::Reset() { throw std::logic_error("Specified method is not supported."); }

bool RoutineHandle::IsRunning() const {
    auto record = m_record.lock();
    return record && !record->finished;
}

} // namespace engine
