#include "engine/SystemInfo.h"

#include <atomic>
#include <cstdint>

namespace engine {

namespace {

constexpr std::uint64_t Bit(TextureFormat format) { return std::uint64_t{1} << static_cast<int>(format); }

constexpr std::uint64_t EveryAstc = Bit(TextureFormat::ASTC_4x4) | Bit(TextureFormat::ASTC_5x5) |
                                    Bit(TextureFormat::ASTC_6x6) | Bit(TextureFormat::ASTC_8x8) |
                                    Bit(TextureFormat::ASTC_10x10) | Bit(TextureFormat::ASTC_12x12);

std::atomic<std::uint64_t>& Supported() {
    static std::atomic<std::uint64_t> supported{EveryAstc};
    return supported;
}

} // namespace

bool SystemInfo::SupportsTextureFormat(TextureFormat format) {
    const int value = static_cast<int>(format);
    return value >= 0 && value < 64 && (Supported().load() & Bit(format)) != 0;
}

void SystemInfo::SetSupportedTextureFormats(std::initializer_list<TextureFormat> formats) {
    std::uint64_t bits = 0;
    for (TextureFormat format : formats) {
        if (static_cast<int>(format) >= 0 && static_cast<int>(format) < 64) {
            bits |= Bit(format);
        }
    }
    Supported().store(bits);
}

void SystemInfo::ResetForTests() { Supported().store(EveryAstc); }

} // namespace engine
