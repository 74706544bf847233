#pragma once

#include <cstdint>
#include <string>

namespace OrvanMediation {

/// Error codes of failed loads and triggers. The member's name is the message of a failure that
/// carries only a code.
enum class MediationError : std::int32_t {
    NotInitMediation = 10000,
    NoMatchedController = 20000,
    ByAllPlatformFailed = 30000,
    ByStopLoadInvalidated = 30001,
    ByEmptyGroup = 30002,
    ByEmptyAdConfig = 30003,
    ByNoCacheWhenTrigger = 30004,
    ByCancelRequested = 40000,
    ByTimeout = 40001,
    ByPlatformLoadFailed = 40002,
    ByCancelWithUser = 40003,
    MayBeTriggeredFromBackground = 40004,
    BySdkNotInitializedBecauseOfUmp = 40005,
    DelayOrMissingCloseCallback = 50000,
};

/// The member's name, or the code in decimal when no member has it.
std::string ToString(MediationError error);

} // namespace OrvanMediation
