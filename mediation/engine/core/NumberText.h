#pragma once

#include <cstdint>
#include <string>

namespace OrvanMediation {

/// Shortest round-trip text of a number in the platform's default double and float printing:
/// fixed notation for decimal exponents from -4 to 14, else "d.dddE+XX"; "NaN", "Infinity", "-Infinity".
std::string FormatNumber(double value);
std::string FormatNumber(float value);

/// Micros as an amount of the currency, exactly and without trailing zeros: 300 is "0.0003".
std::string MicrosAsAmount(std::int64_t micros);

} // namespace OrvanMediation
