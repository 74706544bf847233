#pragma once

#include "engine/core/ResetRegistry.h"

#include <concepts>
#include <functional>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

/// Mutable process-wide state: a value that registers its reset under its own name when it is made,
/// so every test (and every boot of the game in one process) starts from the value it was made
/// with, and no owner can forget to reset it. Hold a `static` that changes in one of these, or in a
/// mutex or an atomic. Main thread only, as the registry.
///
///     static inline engine::ProcessState<int> count{"game::Door::count"};
///     static engine::ProcessState<std::vector<Item>> pool{"game::Item::pool"};
template <class T>
class ProcessState {
public:
    /// Starts as, and resets to, `T{}`. A type that only makes itself names this class its friend.
    explicit ProcessState(std::string name)
        : m_name(std::move(name)), m_restart([](T& value) {
              if constexpr (std::is_move_assignable_v<T>) {
                  value = T{};
              } else { // a value holding its own mutex or atomics is made again in place
                  value.~T();
                  ::new (static_cast<void*>(&value)) T{};
              }
          }) {
        Register();
    }

    /// Starts as, and resets to, a copy of `initial`.
    ProcessState(std::string name, T initial) requires std::copy_constructible<T>
        : m_name(std::move(name)), m_value(initial), m_restart([initial](T& value) {
            if constexpr (std::is_copy_assignable_v<T>) {
                value = initial;
            } else {
                value.~T();
                ::new (static_cast<void*>(&value)) T(initial);
            }
        }) {
        Register();
    }

    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;
    ~ProcessState() { ResetRegistry::Remove(m_name); }

    T& Get() noexcept { return m_value; }
    const T& Get() const noexcept { return m_value; }
    T& operator*() noexcept { return m_value; }
    const T& operator*() const noexcept { return m_value; }
    T* operator->() noexcept { return &m_value; }
    const T* operator->() const noexcept { return &m_value; }
    /// Reads (and, for a number or a flag, counts up) as the value where a T is expected.
    operator T&() noexcept { return m_value; }
    operator const T&() const noexcept { return m_value; }

    template <class U>
    requires std::assignable_from<T&, U&&> ProcessState& operator=(U&& value) {
        m_value = std::forward<U>(value);
        return *this;
    }

    /// Back to the value it was made with (what the registry does before each test).
    void ResetToStart() { m_restart(m_value); }

    const std::string& Name() const noexcept { return m_name; }

private:
    void Register() {
        ResetRegistry::AddNew(m_name, [this] { ResetToStart(); });
    }

    std::string m_name;
    T m_value{};
    std::function<void(T&)> m_restart;
};

} // namespace engine
