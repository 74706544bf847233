#pragma once

#include <string>

namespace OrvanMediation {

/// Shortest round-trip text of a number in the platform's default double and float printing:
/// fixed notation for decimal exponents from -4 to 14, else "d.dddE+XX"; "NaN", "Infinity", "-Infinity".
std::string FormatNumber(double value);
std::string FormatNumber(float value);

} // namespace OrvanMediation
