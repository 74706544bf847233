#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

/// The texture formats the game asks about, by the engine's values.
enum class TextureFormat : int {
    ASTC_4x4 = 48,
    ASTC_5x5 = 49,
    ASTC_6x6 = 50,
    ASTC_8x8 = 51,
    ASTC_10x10 = 52,
    ASTC_12x12 = 53,
};

/// Facts about the device's graphics. The stand-in device supports every ASTC block size unless a
/// test says otherwise. Safe from any thread.
class SystemInfo {
public:
    static bool SupportsTextureFormat(TextureFormat format);
    /// Only these formats are supported from now on.
    static void SetSupportedTextureFormats(std::initializer_list<TextureFormat> formats);
    /// The device model and the operating system's description ("Linux 6.1 x86_64" here), as the
    /// feedback mail reports them.
    static std::string deviceModel();
    static std::string operatingSystem();
    static void SetDevice(std::string model, std::string operatingSystem);

    /// The machine's facts where the system tells them (uname, sysconf), stand-ins elsewhere.
    static int systemMemorySize(); ///< MB
    static int processorCount();
    static std::string deviceName();
    static std::string deviceType() { return "Desktop"; }
    static std::string deviceUniqueIdentifier();
    /// The graphics device: what the renderer drawing the frames reports, "Null" with none.
    static std::string graphicsDeviceName();
    static std::string graphicsDeviceType();
    static std::string graphicsDeviceVendor();
    static int graphicsDeviceID() { return 0; }
    static int graphicsDeviceVendorID() { return 0; }
    static int graphicsMemorySize() { return 0; } ///< MB; a software renderer has none of its own
    static void SetGraphicsDevice(std::string name, std::string type);

    /// The allocator's heap and the process's memory, in bytes.
    struct Memory {
        std::uint64_t reserved = 0;  ///< what the allocator holds from the system
        std::uint64_t allocated = 0; ///< the part of it handed out
        std::uint64_t unused = 0;    ///< the part of it free
        std::uint64_t resident = 0;  ///< the process's resident set
        std::uint64_t peak = 0;      ///< the largest resident set so far
    };
    static Memory MemoryUse();
    /// Hands the allocator's free memory back to the system.
    static void CollectGarbage();
    static void ResetForTests();
};

} // namespace engine
