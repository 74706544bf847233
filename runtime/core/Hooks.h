#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hooks {

class SeamSet;

/// One slot of a layer's services struct: a function that a higher layer installs. Unfilled, a
/// call does nothing and a query answers the value-initialised default (false, 0, nullptr).
/// Registered with its set by name, so the seam index can list what the running game fills.
class SeamBase {
public:
    SeamBase(const SeamBase&) = delete;
    SeamBase& operator=(const SeamBase&) = delete;

    std::string_view Name() const noexcept { return m_name; }
    virtual bool Filled() const noexcept = 0;
    virtual void Clear() noexcept = 0;

protected:
    SeamBase(SeamSet& owner, std::string_view name);
    ~SeamBase() = default;

private:
    std::string_view m_name;
};

/// A layer's services struct derives from this: one per layer, made once (a function-local static
/// behind the struct's Get) and never copied, so its seams stay registered. Every set clears
/// itself through the reset registry.
class SeamSet {
public:
    SeamSet(const SeamSet&) = delete;
    SeamSet& operator=(const SeamSet&) = delete;

    std::string_view Name() const noexcept { return m_name; }
    const std::vector<SeamBase*>& Seams() const noexcept { return m_seams; }
    /// Every seam of the set empty again.
    void Clear() noexcept;

    /// Every set made so far, in the order they were made.
    static const std::vector<SeamSet*>& All() noexcept;

protected:
    explicit SeamSet(std::string_view name);
    ~SeamSet();

private:
    friend class SeamBase;
    std::string_view m_name;
    std::vector<SeamBase*> m_seams;
};

template <typename F>
class Seam;

template <typename F, typename... Args>
auto Call(const F& function, Args&&... args);

/// A seam of signature R(A...). Assign a callable to fill it, nullptr to empty it; call it only
/// through hooks::Call, Ask or CallOr.
template <typename R, typename... A>
class Seam<R(A...)> final : public SeamBase {
public:
    using Function = std::function<R(A...)>;
    using Result = R;

    Seam(SeamSet& owner, std::string_view name) : SeamBase(owner, name) {}

    template <typename G>
    requires(std::is_constructible_v<Function, G> && !std::is_same_v<std::decay_t<G>, std::nullptr_t>) Seam&
    operator=(G&& function) {
        m_function = Function(std::forward<G>(function));
        return *this;
    }
    Seam& operator=(std::nullptr_t) noexcept {
        m_function = nullptr;
        return *this;
    }

    explicit operator bool() const noexcept { return static_cast<bool>(m_function); }
    bool Filled() const noexcept override { return static_cast<bool>(m_function); }
    void Clear() noexcept override { m_function = nullptr; }

private:
    template <typename F, typename... Args>
    friend auto Call(const F& function, Args&&... args);

    template <typename... Args>
    R Invoke(Args&&... args) const {
        return m_function(std::forward<Args>(args)...);
    }

    Function m_function;
};

namespace detail {
template <typename F>
struct IsSeam : std::false_type {};
template <typename S>
struct IsSeam<Seam<S>> : std::true_type {};
template <typename F, typename... Args>
struct CallResult {
    using type = std::invoke_result_t<const F&, Args...>;
};
template <typename S, typename... Args>
struct CallResult<Seam<S>, Args...> {
    using type = typename Seam<S>::Result;
};
} // namespace detail

/// Calls an optional hook: a seam or a plain std::function. An empty one does nothing and answers
/// the result's value-initialised default.
template <typename F, typename... Args>
auto Call(const F& function, Args&&... args) {
    using R = typename detail::CallResult<F, Args...>::type;
    static_assert(std::is_void_v<R> || !std::is_reference_v<R>, "a seam answering a reference has no default");
    if (!function) {
        if constexpr (std::is_void_v<R>) {
            return;
        } else {
            return R{};
        }
    }
    if constexpr (detail::IsSeam<F>::value) {
        return function.Invoke(std::forward<Args>(args)...);
    } else {
        return function(std::forward<Args>(args)...);
    }
}

/// Asks an optional yes/no hook; an empty one answers no.
template <typename F, typename... Args>
bool Ask(const F& function, Args&&... args) {
    return static_cast<bool>(Call(function, std::forward<Args>(args)...));
}

/// Asks an optional hook whose unfilled answer is not the default: `fallback` then.
template <typename F, typename T, typename... Args>
auto CallOr(const F& function, T&& fallback, Args&&... args) {
    using R = decltype(Call(function, std::forward<Args>(args)...));
    if (!function) {
        return R(std::forward<T>(fallback));
    }
    return Call(function, std::forward<Args>(args)...);
}

} // namespace hooks
