#pragma once

namespace engine {

/// The stand-in for "android.os.Build$VERSION", whose static int "SDK_INT" is the device's API level.
class AndroidBuildStandIn {
public:
    static constexpr const char* kClass = "android.os.Build$VERSION";

    /// Registers the class with the given API level (or sets the level when it is registered already).
    static void Register(int apiLevel = 33);
};

} // namespace engine
