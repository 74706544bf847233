#pragma once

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
    static void ResetForTests();
};

} // namespace engine
