#pragma once

#include "engine/formats/Decimal.h"

#include <string>

namespace engine {

/// The number format of a culture, as the runtime's default text forms use it. The device's current
/// culture is the invariant one (a point) unless set; tests set one with a decimal comma.
class CultureInfo {
public:
    std::string Name;                         ///< "" for the invariant culture, such as "de-DE"
    std::string NumberDecimalSeparator = "."; ///< "." or ","

    static CultureInfo InvariantCulture() { return {}; }
    /// Safe from any thread.
    static CultureInfo CurrentCulture();
    static void SetCurrentCulture(CultureInfo culture);
    static void ResetForTests() { SetCurrentCulture(InvariantCulture()); }

    /// The general text form of a single-precision number: 7 significant digits, fixed notation
    /// for decimal exponents -5 < e < 7, else "d.ddddddE+XX"; "NaN", "Infinity", "-Infinity".
    std::string FormatSingle(float value) const;
    /// A decimal number in its own scale ("1.990" stays "1.990") with this culture's separator.
    std::string FormatDecimal(const Decimal& value) const;
};

} // namespace engine
