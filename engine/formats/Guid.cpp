/*
 * Builds random GUID text: NewN draws two 64-bit words from a shared generator, sets the version
 * and variant bits and writes hex, and NewD cuts that text into hyphenated groups.
 */
#include "engine/formats/Guid.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <random>

namespace engine::Guid {

std::string NewN() {
    // One generator seeded from the device once; the ids only need to be unique, not secret.
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::array<std::uint8_t, 16> bytes{};
    {
        // The generator's state changes on each draw, so threads must take turns; the rest works
        // on local data.
        const std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < bytes.size(); i += 8) {
            const std::uint64_t word = generator();
            for (std::size_t j = 0; j < 8; ++j) {
                bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
            }
        }
    }
    // Byte 6 becomes 0x40 to 0x4F, so the 13th hex digit is 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (std::uint8_t b : bytes) {
        text += Hex[b >> 4];
        text += Hex[b & 15];
    }
    return text;
}

std::string NewD() {
    const std::string n = NewN();
    return n.substr(0, 8) + "-" + n.substr(8, 4) + "-" + n.substr(12, 4) + "-" + n.substr(16, 4) + "-" + n.substr(20);
}

} // namespace engine::Guid
