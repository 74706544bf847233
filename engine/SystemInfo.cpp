/*
 * Tells which device and system the program runs on and which texture formats count as supported,
 * with setters that replace the answers. The names are read from uname on first use and kept under
 * a mutex; the formats are a 64-bit mask in an atomic.
 */
#include "engine/SystemInfo.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include <sys/utsname.h>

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

std::mutex g_deviceMutex;
std::optional<std::pair<std::string, std::string>> g_device;

std::pair<std::string, std::string> HostDevice() {
    struct utsname host {};
    // If uname fails, fixed names stand in, so callers still get text.
    if (::uname(&host) != 0) {
        return {"PC", "Linux"};
    }
    return {std::string("PC ") + host.machine, std::string(host.sysname) + " " + host.release + " " + host.machine};
}

// Returns a copy, so nothing refers to g_device once the lock is released.
std::pair<std::string, std::string> Device() {
    std::lock_guard lock(g_deviceMutex);
    if (!g_device) {
        g_device = HostDevice();
    }
    return *g_device;
}

} // namespace

std::string SystemInfo::deviceModel() { return Device().first; }
std::string SystemInfo::operatingSystem() { return Device().second; }

void SystemInfo::SetDevice(std::string model, std::string operatingSystem) {
    std::lock_guard lock(g_deviceMutex);
    g_device = std::pair{std::move(model), std::move(operatingSystem)};
}

bool SystemInfo::SupportsTextureFormat(TextureFormat format) {
    const int value = static_cast<int>(format);
    // The range is checked before Bit, as a shift by 64 or more is undefined.
    return value >= 0 && value < 64 && (Supported().load() & Bit(format)) != 0;
}

void SystemInfo::SetSupportedTextureFormats(std::initializer_list<TextureFormat> formats) {
    // Built locally and stored once, so readers never see a half-filled set.
    std::uint64_t bits = 0;
    for (TextureFormat format : formats) {
        if (static_cast<int>(format) >= 0 && static_cast<int>(format) < 64) {
            bits |= Bit(format);
        }
    }
    Supported().store(bits);
}

void SystemInfo::ResetForTests() {
    Supported().store(EveryAstc);
    std::lock_guard lock(g_deviceMutex);
    g_device.reset();
}

} // namespace engine
