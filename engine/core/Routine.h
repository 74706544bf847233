#pragma once

#include <any>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

class AsyncOperation;
class Routine;
struct RoutineRecord;

struct WaitForSeconds {
    float seconds; ///< scaled game time; a time scale of 0 holds it
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
// Not aggregates on purpose: GCC 12 destroys an aggregate temporary of a co_yield or co_await operand
// twice (what its predicate captures is freed twice). It does the same to a lambda temporary there, so in
// a routine name the predicate first: `auto ready = [state] {...}; co_yield WaitUntil{ready};`.
struct WaitUntil {
    WaitUntil() = default;
    WaitUntil(std::function<bool()> until) : predicate(std::move(until)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    WaitWhile() = default;
    WaitWhile(std::function<bool()> whilst) : predicate(std::move(whilst)) {}
    std::function<bool()> predicate;
};
/// `co_yield nullptr` waits for the next frame.
struct NextFrame {};

using YieldInstruction =
    std::variant<NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame, WaitForFixedUpdate, WaitUntil,
                 WaitWhile, std::shared_ptr<AsyncOperation>, std::shared_ptr<Routine>>;

/// The engine's stepped routine. Lazy: nothing runs until the first MoveNext (StartCoroutine does it).
class [[nodiscard]] Routine {
public:
    struct promise_type {
        YieldInstruction instruction;
        std::any current;
        std::exception_ptr error;

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) noexcept {
            Set(NextFrame{}, {});
            return {};
        }
        std::suspend_always yield_value(YieldInstruction instruction) {
            Set(std::move(instruction), {});
            return {};
        }
        std::suspend_always yield_value(WaitForSeconds wait) { return Instruction(wait); }
        std::suspend_always yield_value(WaitForSecondsRealtime wait) { return Instruction(wait); }
        std::suspend_always yield_value(WaitForEndOfFrame wait) { return Instruction(wait); }
        std::suspend_always yield_value(WaitForFixedUpdate wait) { return Instruction(wait); }
        std::suspend_always yield_value(WaitUntil wait) { return Instruction(std::move(wait)); }
        std::suspend_always yield_value(WaitWhile wait) { return Instruction(std::move(wait)); }
        template <typename Op>
        requires std::is_base_of_v<AsyncOperation, Op> std::suspend_always yield_value(std::shared_ptr<Op> operation) {
            Set(std::shared_ptr<AsyncOperation>(std::move(operation)), {});
            return {};
        }
        std::suspend_always yield_value(Routine&& nested);
        /// Any other value: the routine's current value; resumes next frame.
        template <typename T>
        std::suspend_always yield_value(T value) requires(!std::is_convertible_v<T, YieldInstruction>) {
            Set(NextFrame{}, std::any(std::move(value)));
            return {};
        }

    private:
        template <typename W>
        std::suspend_always Instruction(W wait) {
            std::any value(wait);
            Set(std::move(wait), std::move(value));
            return {};
        }
        void Set(YieldInstruction next, std::any value) {
            instruction = std::move(next);
            current = std::move(value);
        }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() noexcept = default;
    explicit Routine(Handle handle) noexcept : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle) {
                m_handle.destroy();
            }
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) {
            m_handle.destroy();
        }
    }

    bool IsValid() const noexcept { return static_cast<bool>(m_handle); }
    bool IsDone() const noexcept { return !m_handle || m_handle.done(); }

    /// Runs one step. False once the routine has finished; rethrows what the step raised.
    bool MoveNext();
    /// The wait the last step yielded (taken out of the routine).
    YieldInstruction TakeInstruction();
    /// The last value yielded (a wait instruction, a plain value, or empty for `nullptr`).
    const std::any& Current() const noexcept;
    /// Routines cannot restart.
    [[noreturn]] void Reset();

private:
    Handle m_handle;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& nested) {
    Set(std::make_shared<Routine>(std::move(nested)), {});
    return {};
}

/// The engine's reference to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRecord> record) : m_record(std::move(record)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineRecord>& Record() const noexcept { return m_record; }

private:
    std::weak_ptr<RoutineRecord> m_record;
};

} // namespace engine
