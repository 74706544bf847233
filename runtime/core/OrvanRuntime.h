#pragma once

namespace runtime {

class OrvanRuntime {
public:
    /// True for a debug or test package: the application identifier is empty, ends with ".inner" or
    /// ".test", or contains "DefaultCompany". Case-sensitive; computed anew on each call.
    static bool IsDebugPackage();
};

} // namespace runtime
