#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class Semaphore;

namespace detail {

/// A multicast continuation. Run takes the list out first, so each continuation runs at most once
/// even when one of them completes the semaphore again.
class Continuations {
public:
    void Add(std::function<void()> continuation);
    bool Empty() const noexcept { return m_list.empty(); }
    void Clear() noexcept { m_list.clear(); }
    /// Runs every continuation in order; the first exception is rethrown after the rest have run.
    void Run();

private:
    std::vector<std::function<void()>> m_list;
};

/// What `co_await` on a semaphore uses. The owning form keeps the semaphore alive while suspended.
struct SemaphoreAwaiter {
    Semaphore* semaphore;
    std::shared_ptr<Semaphore> keepAlive;

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> continuation) const;
    void await_resume() const;
};

} // namespace detail

/// A one-way completion signal that code can await or attach a callback to. Main thread only:
/// continuations run synchronously inside the call that completes the semaphore.
class Semaphore : public std::enable_shared_from_this<Semaphore> {
public:
    Semaphore() = default;
    virtual ~Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    virtual Semaphore& GetAwaiter() { return *this; }
    /// An awaited semaphore yields no value.
    virtual void GetResult() {}
    virtual bool IsCompleted() const = 0;
    virtual void SetCompleted(bool /*completed*/) {}
    /// Registers a continuation to run at completion.
    virtual void OnCompleted(std::function<void()> continuation) = 0;
    /// Logs the semaphore's state; nothing in the base.
    virtual void Dump() {}

    /// Runs the action at once when completed, else registers it; ignores an empty action.
    void Listen(std::function<void()> action);

    /// Awaits without owning: the semaphore must outlive the suspension.
    detail::SemaphoreAwaiter operator co_await() & noexcept { return {this, nullptr}; }
};

using SemaphorePtr = std::shared_ptr<Semaphore>;

/// Awaits a shared semaphore, keeping it alive until the awaiting code resumes.
template <std::derived_from<Semaphore> S>
detail::SemaphoreAwaiter operator co_await(std::shared_ptr<S> semaphore) noexcept {
    Semaphore* raw = semaphore.get();
    return {raw, std::move(semaphore)};
}

} // namespace game
