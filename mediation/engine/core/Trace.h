#pragma once

#include "mediation/engine/core/L.h"

#include <string_view>

namespace OrvanMediation {

class AdParameter;
class AdValue;
class IAdErrorClient;
class RequestParameter;

/// The request trace of L over the load's records.
TraceFacts TraceOf(const RequestParameter& request, const AdParameter* unit);
void LogDo(std::string_view action, std::string_view behavior, const RequestParameter* request, const AdParameter* unit,
           double value, const AdValue* adValue, const IAdErrorClient* error);

} // namespace OrvanMediation
