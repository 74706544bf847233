#pragma once

#include "runtime/services/IAnalysis.h"

#include <string>
#include <vector>

namespace OrvanMediation::Analytics {

/// The library's only door to the framework's analytics: every event goes to the analytics SDK's
/// backend alone (backend 1), on the main thread. Any thread; a call from elsewhere is posted there.
class AnalysisModule {
public:
    static void SendEvent(std::string eventName, std::vector<Kelvra::EventParameter> parameters);
    /// Fire and forget: with no analytics the event is dropped; a failing send is written to the
    /// console as "Analytic error:" and the text, and dropped.
    static void SendEvent(std::string eventName, bool isSensitivity, std::vector<Kelvra::EventParameter> parameters);
};

} // namespace OrvanMediation::Analytics
