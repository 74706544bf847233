#pragma once

namespace OrvanMediation {

/// The library's two process-wide switches, read from any thread.
class MediationSwitches {
public:
    /// Debug mode: library logging and debug behaviour. The facade starts it from the build and the
    /// game overwrites it with its own debug-log flag before start-up.
    static bool DebugMode() noexcept;
    static void SetDebugMode(bool debug) noexcept;
    /// Test mode: true for a test package (computed on first read), fixed for the process.
    static bool TestMode();
    /// For tests: forces test mode on or off.
    static void SetTestModeForTests(bool test) noexcept;
    /// Debug mode off, test mode back to the package's answer.
    static void ResetForTests() noexcept;
};

} // namespace OrvanMediation
