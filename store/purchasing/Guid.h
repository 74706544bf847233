#pragma once

#include <string>

namespace Kelvra::Purchasing {

/// A random GUID in its "D" text form: 32 lower-case hexadecimal digits as 8-4-4-4-12.
std::string NewGuid();

} // namespace Kelvra::Purchasing
