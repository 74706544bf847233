/*
 * Turns an error code into text through a switch that has no default case: a named member returns
 * its name from its case, while a number without a member matches no case and reaches the return
 * after the switch.
 */
#include "mediation/engine/core/MediationError.h"

namespace OrvanMediation {

std::string ToString(MediationError error) {
    switch (error) {
    case MediationError::NotInitMediation: return "NotInitMediation";
    case MediationError::NoMatchedController: return "NoMatchedController";
    case MediationError::ByAllPlatformFailed: return "ByAllPlatformFailed";
    case MediationError::ByStopLoadInvalidated: return "ByStopLoadInvalidated";
    case MediationError::ByEmptyGroup: return "ByEmptyGroup";
    case MediationError::ByEmptyAdConfig: return "ByEmptyAdConfig";
    case MediationError::ByNoCacheWhenTrigger: return "ByNoCacheWhenTrigger";
    case MediationError::ByCancelRequested: return "ByCancelRequested";
    case MediationError::ByTimeout: return "ByTimeout";
    case MediationError::ByPlatformLoadFailed: return "ByPlatformLoadFailed";
    case MediationError::ByCancelWithUser: return "ByCancelWithUser";
    case MediationError::MayBeTriggeredFromBackground: return "MayBeTriggeredFromBackground";
    case MediationError::BySdkNotInitializedBecauseOfUmp: return "BySdkNotInitializedBecauseOfUmp";
    case MediationError::DelayOrMissingCloseCallback: return "DelayOrMissingCloseCallback";
    }
    // The enum has a fixed 32-bit base, so a cast can give it a number no member has; 30005
    // matches no case and comes out as "30005".
    return std::to_string(static_cast<std::int32_t>(error));
}

} // namespace OrvanMediation
