/*
 * Draws two 64-bit numbers from a per-thread generator and cuts their hex text into dashed groups.
 */
#include "store/purchasing/Guid.h"

#include <fmt/format.h>

#include <cstdint>
#include <random>

namespace Kelvra::Purchasing {

std::string NewGuid() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::uint64_t high = random();
    const std::uint64_t low = random();
    // Zero padding keeps 32 digits, which the fixed offsets below rely on.
    const std::string hex = fmt::format("{:016x}{:016x}", high, low);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

} // namespace Kelvra::Purchasing
