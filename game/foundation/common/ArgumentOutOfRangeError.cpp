/*
 * Builds the message around the parameter name and stores the name separately, so handlers need
 * not parse what().
 */
#include "game/foundation/common/ArgumentOutOfRangeError.h"

namespace game {

ArgumentOutOfRangeError::ArgumentOutOfRangeError(const std::string& paramName)
    : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" + paramName + "')"),
      m_paramName(paramName) {}

} // namespace game
