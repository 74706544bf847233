#pragma once

#include "engine/platform/AndroidBridge.h"

#include <string>

namespace OrvanMediation {

/// An observer of the engine player's Android activity life cycle. The game neither makes nor arms
/// one: StartWatch is the ad manager's last start-up step and does nothing.
class ActivityLifeObserver final : public engine::AndroidJavaProxy {
public:
    static constexpr const char* InterfaceName = "org.bubble.engine.ActivityLifeObserver";

    ActivityLifeObserver() : engine::AndroidJavaProxy(InterfaceName) {}

    void OnActivityCreated() {}
    void OnActivityDestroyed() {}
    /// The current activity's text form ("null" without one), also written to the error log
    /// after "GetId ".
    std::string GetId() const;

    static void StartWatch() {}
};

} // namespace OrvanMediation
