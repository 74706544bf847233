#pragma once

#include "mediation/engine/facade/BaseMediation.h"

namespace OrvanMediation {

/// The facade's platform layer on Android: the start-up of BaseMediation as it is.
class SorvelMediationAndroid : public BaseMediation {
protected:
    SorvelMediationAndroid() = default;
};

/// The same layer for a build without the Android half (the formats' simulated backend).
class SorvelMediationEditor : public BaseMediation {
protected:
    SorvelMediationEditor() = default;
};

} // namespace OrvanMediation
