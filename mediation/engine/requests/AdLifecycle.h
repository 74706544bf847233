#pragma once

#include "mediation/engine/requests/LoadInterfaces.h"

namespace OrvanMediation::AdLifecycle {

class In {
public:
    /// Records a loaded ad in the fill history. Main thread.
    static void OnAdLoaded(const AdPtr& ad);
};

} // namespace OrvanMediation::AdLifecycle
