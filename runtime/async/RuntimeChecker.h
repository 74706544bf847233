#pragma once

namespace runtime {

class RuntimeChecker {
public:
    /// Passes on a thread with a current dispatch context, which only the main thread has; throws
    /// AssertionError "Method Called required on main thread." anywhere else.
    static void CheckMainThread();
};

} // namespace runtime
