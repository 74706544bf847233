#pragma once

#include <string>

namespace engine::Guid {

/// A new random (version 4) GUID as 32 lower-case hex digits without separators.
std::string NewN();

/// The same in its "D" text form: 8-4-4-4-12 digits joined by hyphens.
std::string NewD();

} // namespace engine::Guid
