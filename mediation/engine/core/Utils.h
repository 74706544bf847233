#pragma once

#include "mediation/engine/core/ADSize.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace OrvanMediation::Utils {

/// Screen and configuration helpers.
class Utils {
public:
    static constexpr int ScreenDesignWidth = 1080;
    static constexpr int ScreenDesignHeight = 1920;

    /// The codes 1026 (CsV10) and 1028 (CsV11).
    static bool IsCsV10Plus(std::int32_t concurrentMode) noexcept;
    /// The text unchanged on the device (the colour is for the editor only).
    static std::string WrapperWhiteColorInEditor(std::string_view text);
    static std::string WrapperColorInEditor(std::string_view text, std::string_view color);
    /// Throws std::runtime_error("Source directory not found: " + path) for a missing source and
    /// std::filesystem::filesystem_error when a target file exists already.
    static void CopyDirectory(const std::filesystem::path& sourceDir, const std::filesystem::path& destinationDir,
                              bool recursive);
    static bool BannerOrLeaderBoard(const std::optional<ADSize>& size) noexcept;
    /// dp in the units of the 1080 x 1920 design canvas, from the engine's screen facts.
    static float Dp2CanvasDimension(float dp, bool padDevice);
    /// The same over given screen facts.
    static float Dp2CanvasDimension(float dp, bool padDevice, int screenWidthPx, int screenHeightPx, float dpi);
    static bool IsNullOrEmptyOrWhiteSpace(const std::string* text) noexcept;
};

} // namespace OrvanMediation::Utils
