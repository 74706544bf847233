/*
 * Copies a load's request, unit and error into the plain facts that the logger prints, so the
 * logger need not know those classes. LogDo checks the log switch first, then builds the facts
 * through TraceOf and passes them to L::Do.
 */
#include "mediation/engine/core/Trace.h"

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/ErrorClients.h"

namespace OrvanMediation {

TraceFacts TraceOf(const RequestParameter& request, const AdParameter* unit) {
    TraceFacts facts;
    facts.RequestKey = request.RequestKey;
    facts.PlacementId = request.PlacementId;
    facts.Style = request.Style;
    // A request carries a controller when it differs from the empty one.
    const MediationController& c = request.Controller;
    // The controller is a value, not a pointer, so its presence is judged by its fields. With a
    // placement id set and concurrent at 0, LoadMethod is 0 rather than absent.
    bool empty = c.app_placement_id.empty() && c.concurrent == 0 && c.timeout == 0 && c.ad.empty() && c.conf_id.empty();
    if (!empty) {
        facts.LoadMethod = c.concurrent;
    }
    if (unit != nullptr) {
        facts.AdUnit = TraceFacts::Unit{unit->AdStep,      unit->Platform(),   unit->SdkAppID(),
                                        unit->SdkUnitId(), unit->ReqSdkUnitId, unit->ECpm()};
    }
    return facts;
}

void LogDo(std::string_view action, std::string_view behavior, const RequestParameter* request, const AdParameter* unit,
           double value, const AdValue* adValue, const IAdErrorClient* error) {
    // Leaves before the error text and the copied strings are built, so a silent log costs little.
    if (!L::ShowLog()) {
        return;
    }
    std::string errorText;
    if (error != nullptr) {
        errorText = error->ToString();
    }
    if (request == nullptr) {
        // A null pointer tells the logger there is no error, which an empty text would not.
        L::Do(action, behavior, nullptr, value, adValue, error != nullptr ? &errorText : nullptr);
        return;
    }
    TraceFacts facts = TraceOf(*request, unit);
    L::Do(action, behavior, &facts, value, adValue, error != nullptr ? &errorText : nullptr);
}

} // namespace OrvanMediation
