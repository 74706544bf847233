#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace game {

template <typename Signature>
class Delegate;

/// A callable with an identity: two delegates are equal when they call the same function on the
/// same instance, so a listener list can find and remove "the same" callback again.
/// Bound forms borrow their instance: the caller keeps it alive while the delegate is held.
template <typename Ret, typename... Args>
class Delegate<Ret(Args...)> {
public:
    using Thunk = Ret (*)(const void*, const Args&...);

    Delegate() noexcept = default;

    /// A free function, or a capture-less lambda, taking the arguments.
    template <auto Candidate>
    static Delegate Bind() noexcept {
        static_assert(std::is_invocable_r_v<Ret, decltype(Candidate), const Args&...>);
        Delegate d;
        d.m_thunk = &FreeThunk<Candidate>;
        return d;
    }

    /// A member function of `instance`, or a function taking `instance` first and then the arguments.
    template <auto Candidate, typename T>
    static Delegate Bind(T& instance) noexcept {
        static_assert(std::is_invocable_r_v<Ret, decltype(Candidate), T&, const Args&...>);
        Delegate d;
        d.m_instance = std::addressof(instance);
        d.m_thunk = &BoundThunk<Candidate, T>;
        return d;
    }

    /// Any callable, owned by the delegate and its copies; its identity is this one copy of it.
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> &&
             std::is_invocable_r_v<Ret, std::decay_t<F>&, const Args&...>) static Delegate From(F&& callable) {
        using Stored = std::decay_t<F>;
        Delegate d;
        auto owned = std::make_shared<Stored>(std::forward<F>(callable));
        d.m_instance = owned.get();
        d.m_owned = std::move(owned);
        d.m_thunk = &OwnedThunk<Stored>;
        return d;
    }

    Ret operator()(const Args&... args) const { return m_thunk(m_instance, args...); }

    explicit operator bool() const noexcept { return m_thunk != nullptr; }

    /// The bound instance (or the owned callable), nullptr for a free function.
    const void* Instance() const noexcept { return m_instance; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.m_instance == b.m_instance && a.m_thunk == b.m_thunk;
    }

private:
    // Named function templates, so each binding has one address in every translation unit.
    template <auto Candidate>
    static Ret FreeThunk(const void*, const Args&... args) {
        return static_cast<Ret>(std::invoke(Candidate, args...));
    }
    template <auto Candidate, typename T>
    static Ret BoundThunk(const void* self, const Args&... args) {
        T* object = static_cast<T*>(const_cast<void*>(self));
        return static_cast<Ret>(std::invoke(Candidate, *object, args...));
    }
    template <typename Stored>
    static Ret OwnedThunk(const void* self, const Args&... args) {
        Stored* f = static_cast<Stored*>(const_cast<void*>(self));
        return static_cast<Ret>(std::invoke(*f, args...));
    }

    const void* m_instance = nullptr;
    Thunk m_thunk = nullptr;
    std::shared_ptr<void> m_owned;
};

} // namespace game
