/*
 * Small stateless helpers for mode codes, directory copies, screen units and blank text. The short
 * Dp2CanvasDimension reads the engine's screen facts and passes them to the longer one, which does
 * the arithmetic on its arguments alone.
 */
#include "mediation/engine/core/Utils.h"

#include "engine/core/Application.h"

#include <cctype>
#include <stdexcept>

namespace OrvanMediation::Utils {

// An exact match on two codes, not a range: 1030 to 1032 give false.
bool Utils::IsCsV10Plus(std::int32_t concurrentMode) noexcept {
    return concurrentMode == 1026 || concurrentMode == 1028;
}

std::string Utils::WrapperWhiteColorInEditor(std::string_view text) { return WrapperColorInEditor(text, "#FFFFFF"); }

std::string Utils::WrapperColorInEditor(std::string_view text, std::string_view) { return std::string(text); }

void Utils::CopyDirectory(const std::filesystem::path& sourceDir, const std::filesystem::path& destinationDir,
                          bool recursive) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(sourceDir)) {
        throw std::runtime_error("Source directory not found: " + fs::absolute(sourceDir).string());
    }
    fs::create_directories(destinationDir);
    for (const auto& entry : fs::directory_iterator(sourceDir)) {
        if (entry.is_regular_file()) {
            // With copy_options::none an existing target file throws; files copied before it stay
            // in place.
            fs::copy_file(entry.path(), destinationDir / entry.path().filename(), fs::copy_options::none);
        }
    }
    // Files of a level are copied before its subdirectories are entered. Each nested call creates
    // its own target, so empty directories are copied too; without the flag, subdirectories are
    // skipped.
    if (recursive) {
        for (const auto& entry : fs::directory_iterator(sourceDir)) {
            if (entry.is_directory()) {
                CopyDirectory(entry.path(), destinationDir / entry.path().filename(), true);
            }
        }
    }
}

bool Utils::BannerOrLeaderBoard(const std::optional<ADSize>& size) noexcept {
    return size && (*size == ADSize::Banner || *size == ADSize::LeaderBoard);
}

float Utils::Dp2CanvasDimension(float dp, bool padDevice) {
    return Dp2CanvasDimension(dp, padDevice, engine::Application::screenWidth(), engine::Application::screenHeight(),
                              engine::Application::screenDpi());
}

float Utils::Dp2CanvasDimension(float dp, bool padDevice, int screenWidthPx, int screenHeightPx, float dpi) {
    // Adding 0.5 before the cast rounds a non-negative dp to the nearest whole pixel. 50 dp at 320
    // dpi is 100 pixels; on a screen 720 wide that gives 1080 * 100 / 720 = 150 canvas units. A
    // pad scales by height instead: 1920 * 100 / 2560 = 75. The screen side used must not be 0.
    int pixels = static_cast<int>(dpi / 160.0f * dp + 0.5f);
    if (padDevice) {
        return static_cast<float>(ScreenDesignHeight) * static_cast<float>(pixels) / static_cast<float>(screenHeightPx);
    }
    return static_cast<float>(ScreenDesignWidth) * static_cast<float>(pixels) / static_cast<float>(screenWidthPx);
}

bool Utils::IsNullOrEmptyOrWhiteSpace(const std::string* text) noexcept {
    if (text == nullptr) {
        return true;
    }
    for (char c : *text) {
        // The cast is needed because isspace is undefined for negative char values. An empty text
        // skips the loop and counts as blank.
        if (!std::isspace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace OrvanMediation::Utils
