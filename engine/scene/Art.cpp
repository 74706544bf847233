/*
 * Turns sprite names into PNG paths and reads picture sizes from the files' headers. PathOf does
 * only text work and never looks at the disk; SizeOf opens the path it gives and stores the
 * outcome in a process-wide cache keyed by the sprite name. Failures are cached too, so a picture
 * added after a failed lookup stays unseen until ClearCache.
 */
#include "engine/scene/Art.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace engine {

namespace {

// The transparent comparator lets a string_view be looked up without building a string first.
std::map<std::string, std::optional<Art::Size>, std::less<>>& Sizes() {
    static ProcessState<std::map<std::string, std::optional<Art::Size>, std::less<>>> sizes{"engine::Art::Sizes"};
    return *sizes;
}

// Accepts one folder or file name. Separators are refused, as are "." and "..", so joined parts
// cannot climb out of the starting folder.
bool SafePart(std::string_view part) {
    if (part.empty() || part == "." || part == "..") {
        return false;
    }
    for (char c : part) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == ' ';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::uint32_t BigEndian(const unsigned char* p) {
    // PNG stores its numbers with the highest byte first: 00 00 02 80 gives 640. Widening before
    // the shift keeps a high first byte out of int's sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

} // namespace

std::optional<std::filesystem::path> Art::PathOf(std::string_view sprite) {
    std::filesystem::path folder = Application::resourcesPath() / "Art";
    // The bracket form is tested first, so a name with both '[' and '/' is refused by the part
    // check instead of being read as a path.
    if (const auto open = sprite.find('['); open != std::string_view::npos) {
        if (sprite.back() != ']') {
            return std::nullopt;
        }
        const std::string_view atlas = sprite.substr(0, open);
        // The closing bracket was checked above, so the length cannot underflow: "atlas[name]" has
        // size 11 and open 5, leaving 4 characters. "atlas[]" gives an empty name, which is
        // refused.
        const std::string_view name = sprite.substr(open + 1, sprite.size() - open - 2);
        if (!SafePart(atlas) || !SafePart(name)) {
            return std::nullopt;
        }
        return folder / std::string(atlas) / (std::string(name) + ".png");
    }
    if (sprite.find('/') != std::string_view::npos) {
        // A picture of the built-in resources by its path, as Resources::LoadSprite names it.
        std::filesystem::path file = Application::resourcesPath();
        for (std::size_t start = 0;;) {
            const std::size_t end = sprite.find('/', start);
            // A leading, trailing or doubled slash yields an empty part and so refuses the whole
            // name.
            const std::string_view part = sprite.substr(start, end == std::string_view::npos ? end : end - start);
            if (!SafePart(part)) {
                return std::nullopt;
            }
            file /= std::string(part);
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        file += ".png";
        return file;
    }
    if (!SafePart(sprite)) {
        return std::nullopt;
    }
    return folder / (std::string(sprite) + ".png");
}

std::optional<Art::Size> Art::SizeOf(std::string_view sprite) {
    auto& sizes = Sizes();
    if (auto it = sizes.find(sprite); it != sizes.end()) {
        return it->second;
    }
    std::optional<Size> size;
    if (const auto path = PathOf(sprite)) {
        std::ifstream in(*path, std::ios::binary);
        // These 24 bytes cover the signature (8), the first chunk's length (4) and type (4), then
        // width and height (4 each). A shorter file fails the read.
        std::array<unsigned char, 24> header{};
        static constexpr std::array<unsigned char, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (in.read(reinterpret_cast<char*>(header.data()), header.size()) &&
            std::equal(Signature.begin(), Signature.end(), header.begin()) &&
            std::string_view(reinterpret_cast<const char*>(header.data() + 12), 4) == "IHDR") {
            const std::uint32_t w = BigEndian(header.data() + 16);
            const std::uint32_t h = BigEndian(header.data() + 20);
            // The upper bound also keeps both values within int for the casts below.
            if (w > 0 && h > 0 && w <= 16384 && h <= 16384) {
                size = Size{static_cast<int>(w), static_cast<int>(h)};
            }
        }
    }
    sizes.emplace(std::string(sprite), size);
    return size;
}

void Art::ClearCache() { Sizes().clear(); }

} // namespace engine
