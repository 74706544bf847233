#pragma once

#include "runtime/core/KContainer.h"
#include "runtime/log/FrameworkLogger.h"

#include <memory>
#include <string_view>

namespace Kelvra {

/// The framework's static facade. Main thread only.
class K {
public:
    /// The one container; the first use makes it over KTypeTable::Framework() unless Reset gave another.
    static Kelvra::KContainer& KContainer();

    /// The object registered under T, registering everything first if that has not happened; nullptr
    /// (with a Warn line) when there is none. Callers must handle nullptr.
    template <typename T>
    static T* Resolve() {
        return KContainer().Resolve<T>();
    }
    /// The same lookup, for settings assets.
    template <typename T>
    static T* ResolveSetting() {
        return KContainer().Resolve<T>();
    }

    /// One "K_CORE" line through a new CoreLogger (so the CoreSetting asset's level applies).
    static void Log(std::string_view message, LogLevel level);

    /// Whether the application identifier ends with "inner"; computed once.
    static bool IsInnerDebug();

    /// Replaces the container by a fresh one over `table`; the old one and everything it registered are
    /// destroyed. For the game's start-up (before anything resolves) and for tests.
    static void Reset(KTypeTable table = KTypeTable::Framework());
};

} // namespace Kelvra
