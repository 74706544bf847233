/*
 * Holds two process-wide flags as atomics, so threads read them without a lock. Debug mode is a
 * plain stored value, while test mode is worked out from the package on the first read and then
 * kept. Reset puts both back to their starting values, so the next read of test mode asks the
 * package again.
 */
#include "mediation/engine/core/MediationSwitches.h"

#include "engine/core/ResetRegistry.h"
#include "runtime/core/OrvanRuntime.h"

#include <atomic>

namespace OrvanMediation {

namespace {
std::atomic<bool> g_debugMode{false};
std::atomic<int> g_testMode{-1}; ///< -1 until first read
} // namespace

bool MediationSwitches::DebugMode() noexcept { return g_debugMode.load(std::memory_order_relaxed); }

void MediationSwitches::SetDebugMode(bool debug) noexcept { g_debugMode.store(debug, std::memory_order_relaxed); }

bool MediationSwitches::TestMode() {
    int mode = g_testMode.load();
    if (mode < 0) {
        int computed = runtime::OrvanRuntime::IsDebugPackage() ? 1 : 0;
        // Stores only if the value is still what was read. When another thread has set it
        // meanwhile, that value stays, and the load below picks it up.
        g_testMode.compare_exchange_strong(mode, computed);
        mode = g_testMode.load();
    }
    return mode == 1;
}

void MediationSwitches::SetTestModeForTests(bool test) noexcept { g_testMode.store(test ? 1 : 0); }

void MediationSwitches::ResetForTests() noexcept {
    g_debugMode.store(false);
    g_testMode.store(-1);
}

namespace {
const engine::ResetOnce resetMediationSwitches{"OrvanMediation::MediationSwitches",
                                               [] { MediationSwitches::ResetForTests(); }};
} // namespace

} // namespace OrvanMediation
