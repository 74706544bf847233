/*
 * Publishes the API level as a static Java field, creating the class once, so a repeat call
 * changes only the value.
 */
#include "engine/platform/AndroidBuildStandIn.h"

#include "engine/platform/AndroidBridge.h"

namespace engine {

void AndroidBuildStandIn::Register(int apiLevel) {
    if (!JavaRuntime::HasClass(kClass)) {
        JavaRuntime::RegisterClass(kClass)->StaticField("SDK_INT", apiLevel);
        return;
    }
    JavaRuntime::SetStatic(kClass, "SDK_INT", apiLevel);
}

} // namespace engine
