#pragma once

#include <string>

namespace engine::Guid {

/// A new random (version 4) GUID as 32 lower-case hex digits without separators.
std::string NewN();

} // namespace engine::Guid
