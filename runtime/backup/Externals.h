#pragma once

#include <string>

namespace runtime {

class Externals {
public:
    /// The absolute path of the device's primary external storage, asked from the Android side.
    /// NotSupportedError "device not amounted sd card!" when the device reports none.
    static std::string GetExternalDirectoryPath();
};

} // namespace runtime
