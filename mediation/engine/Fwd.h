#pragma once

#include <cstdint>

// The mediation engine library's shared names. The types marked "formats" are implemented by the
// formats library, which installs them through FormatServices at start-up: the engine library never
// links it.

namespace OrvanMediation {

enum class ADStyle : std::int32_t;
enum class ADPosition : std::int32_t;
enum class MediationError : std::int32_t;
namespace Core {
enum class Platform : std::int32_t;
}

class ADSize;
class AdValue;
class AdRevenuePaidInfo;
class AdInfo;
class L;
class MediationBehavior;
class PlatformExtension;
struct FormatServices;

class IPlatformClient; ///< formats: one network's client

} // namespace OrvanMediation
