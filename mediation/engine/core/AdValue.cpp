/*
 * Puts the amount in micros and its currency into one log text.
 */
#include "mediation/engine/core/AdValue.h"

namespace OrvanMediation {

std::string AdValue::ToString() const { return "Value: " + std::to_string(Value) + ", CurrencyCode: " + CurrencyCode; }

} // namespace OrvanMediation
