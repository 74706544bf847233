/*
 * Answers questions about the machine from uname, sysconf, /proc and the allocator, with values
 * that callers can override for the device, the graphics device and the texture formats. The
 * device and graphics pairs share one mutex and are read under it, while the format set is a
 * single atomic bit mask that needs no lock. An override stays in force until it is set again or
 * ResetForTests drops it, which is also registered as a reset hook.
 */
#include "engine/platform/SystemInfo.h"

#include "engine/core/ResetRegistry.h"

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>

namespace engine {

namespace {

// Maps a format to the bit with its number, so ASTC_4x4 (48) becomes bit 48. The shift is only
// defined for 0 to 63, so a value that comes from a caller must be range-checked first.
constexpr std::uint64_t Bit(TextureFormat format) { return std::uint64_t{1} << static_cast<int>(format); }

constexpr std::uint64_t EveryAstc = Bit(TextureFormat::ASTC_4x4) | Bit(TextureFormat::ASTC_5x5) |
                                    Bit(TextureFormat::ASTC_6x6) | Bit(TextureFormat::ASTC_8x8) |
                                    Bit(TextureFormat::ASTC_10x10) | Bit(TextureFormat::ASTC_12x12);

std::atomic<std::uint64_t>& Supported() {
    static std::atomic<std::uint64_t> supported{EveryAstc};
    return supported;
}

std::mutex g_deviceMutex;
std::optional<std::pair<std::string, std::string>> g_graphics;

/// A "Name:   123 kB" line of /proc/self/status, in bytes.
std::uint64_t StatusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon belongs to the prefix test, so a longer field name that starts the same way
        // does not match. For "VmRSS:   2048 kB" the extraction skips the blanks, stops before
        // "kB" and the result is 2048 * 1024 = 2097152.
        if (line.rfind(name + ":", 0) == 0) {
            std::istringstream fields(line.substr(name.size() + 1));
            std::uint64_t kb = 0;
            fields >> kb;
            return kb * 1024;
        }
    }
    // Reached when the file cannot be opened or has no such line, so 0 means unknown.
    return 0;
}
std::optional<std::pair<std::string, std::string>> g_device;
const ResetOnce resetSystemInfo{"engine::SystemInfo", [] { SystemInfo::ResetForTests(); }};

std::pair<std::string, std::string> HostDevice() {
    struct utsname host {};
    if (::uname(&host) != 0) {
        return {"PC", "Linux"};
    }
    return {std::string("PC ") + host.machine, std::string(host.sysname) + " " + host.release + " " + host.machine};
}

std::pair<std::string, std::string> Device() {
    std::lock_guard lock(g_deviceMutex);
    // The host is asked once and the answer kept. SetDevice fills the same optional, so after it
    // uname is not consulted until a reset.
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

int SystemInfo::systemMemorySize() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGE_SIZE);
    // The product is formed in 64 bits before dividing: 4194304 pages of 4096 bytes give 16384 MB.
    // sysconf reports failure as -1, which ends as 0 here.
    return pages > 0 && size > 0
               ? static_cast<int>(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) / (1024 * 1024))
               : 0;
}

int SystemInfo::processorCount() {
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

std::string SystemInfo::deviceName() {
    struct utsname host {};
    return ::uname(&host) == 0 ? std::string(host.nodename) : std::string("unknown");
}

std::string SystemInfo::deviceUniqueIdentifier() {
    std::ifstream file("/etc/machine-id");
    std::string id;
    std::getline(file, id);
    // A file that cannot be opened leaves id empty, just as an empty first line does, so both give
    // "n/a".
    return id.empty() ? std::string("n/a") : id;
}

std::string SystemInfo::graphicsDeviceName() {
    std::lock_guard lock(g_deviceMutex);
    return g_graphics ? g_graphics->first : std::string("Null Device");
}

std::string SystemInfo::graphicsDeviceType() {
    std::lock_guard lock(g_deviceMutex);
    return g_graphics ? g_graphics->second : std::string("Null");
}

std::string SystemInfo::graphicsDeviceVendor() {
    std::lock_guard lock(g_deviceMutex);
    return g_graphics ? std::string("SDL") : std::string("none");
}

void SystemInfo::SetGraphicsDevice(std::string name, std::string type) {
    std::lock_guard lock(g_deviceMutex);
    g_graphics = std::pair{std::move(name), std::move(type)};
}

SystemInfo::Memory SystemInfo::MemoryUse() {
    const struct mallinfo2 info = ::mallinfo2();
    Memory memory;
    // Blocks the allocator maps directly are counted in neither arena nor uordblks, so hblkhd is
    // added to both sums. That keeps reserved equal to allocated plus unused.
    memory.reserved = info.arena + info.hblkhd;
    memory.allocated = info.uordblks + info.hblkhd;
    memory.unused = info.fordblks;
    memory.resident = StatusBytes("VmRSS");
    memory.peak = StatusBytes("VmHWM");
    return memory;
}

void SystemInfo::CollectGarbage() { ::malloc_trim(0); }

bool SystemInfo::SupportsTextureFormat(TextureFormat format) {
    const int value = static_cast<int>(format);
    // The range test must come first, as it keeps Bit from shifting by a negative count or by 64
    // and more.
    return value >= 0 && value < 64 && (Supported().load() & Bit(format)) != 0;
}

void SystemInfo::SetSupportedTextureFormats(std::initializer_list<TextureFormat> formats) {
    std::uint64_t bits = 0;
    for (TextureFormat format : formats) {
        if (static_cast<int>(format) >= 0 && static_cast<int>(format) < 64) {
            bits |= Bit(format);
        }
    }
    // The finished mask replaces the old one in a single store, so a concurrent query sees either
    // the old set or the new one, not a mixture. An empty list leaves no format supported.
    Supported().store(bits);
}

void SystemInfo::ResetForTests() {
    Supported().store(EveryAstc);
    std::lock_guard lock(g_deviceMutex);
    g_device.reset();
    g_graphics.reset();
}

} // namespace engine
