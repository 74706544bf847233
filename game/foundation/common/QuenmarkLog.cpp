/*
 * Works out once whether logging is on, keeps the answer in one atomic shared by all callers, and
 * sends finished lines to the engine console. The Log methods ask DEBUG() before building any
 * text, while detail::Write prints whatever it is given without asking. After Reinitialize the
 * next DEBUG() call decides anew.
 */
#include "game/foundation/common/QuenmarkLog.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "runtime/core/OrvanRuntime.h"

#include <atomic>

namespace Quenmark {

namespace {

#if BUBBLE_DEBUG_BUILD
constexpr bool BuiltForDebug = true;
#else
constexpr bool BuiltForDebug = false;
#endif

// -1 until first use, then 0 or 1.
std::atomic<int> g_debug{-1};
// Read again after a reset, so the package a test set is not kept for the next.
const engine::ResetOnce resetDebug{"Quenmark::Log", [] { Log::Reinitialize(); }};

} // namespace

namespace detail {

void Write(Level level, std::string_view text) {
    switch (level) {
    case Level::Info: engine::Console::Log(text); break;
    case Level::Warning: engine::Console::LogWarning(text); break;
    case Level::Error: engine::Console::LogError(text); break;
    }
}

std::string FormatPattern(std::string_view pattern, fmt::format_args args) {
    try {
        return fmt::vformat(fmt::string_view(pattern.data(), pattern.size()), args);
    } catch (const fmt::format_error&) {
        // A mismatched pattern must not throw out of a log call: "{0} {1}" with one argument
        // prints as that literal text.
        return std::string(pattern);
    }
}

} // namespace detail

bool Log::DEBUG() {
    int debug = g_debug.load(std::memory_order_acquire);
    if (debug < 0) {
        // This groups as (BuiltForDebug || IsDebugPackage()) ? 1 : 0, so a debug build never asks
        // about the package.
        debug = BuiltForDebug || runtime::OrvanRuntime::IsDebugPackage() ? 1 : 0;
        g_debug.store(debug, std::memory_order_release);
    }
    return debug == 1;
}

void Log::Reinitialize() { g_debug.store(-1, std::memory_order_release); }

void Log::I(std::string_view tag, std::string_view message) {
    if (DEBUG()) {
        std::string line;
        line.reserve(tag.size() + 2 + message.size());
        line.append(tag).append("::").append(message);
        detail::Write(detail::Level::Info, line);
    }
}

void Log::I_WithVersion(std::string_view part, std::string_view message) {
    if (!DEBUG()) {
        return;
    }
    // The clock is read only while an engine exists; a line logged without one shows 0 seconds.
    float seconds = engine::Engine::HasCurrent() ? engine::Time::unscaledTime() : 0.0f;
    detail::Write(detail::Level::Info,
                  fmt::format("[{}][{}<{}>]{}", seconds, engine::Application::version(), part, message));
}

} // namespace Quenmark
