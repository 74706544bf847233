#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

/// The game's pictures: PNG files under the built-in resources' "Art" folder, found by sprite name
/// ("bubble_red" is Art/bubble_red.png; "atlas[name]" is Art/atlas/name.png), and pictures of the
/// resources by their path ("Sprites/Tips/Tip_English" is Sprites/Tips/Tip_English.png, as
/// Resources::LoadSprite names them). Main thread only.
class Art {
public:
    /// World sprites are drawn at this many picture pixels per world unit.
    static constexpr float PixelsPerUnit = 200;

    struct Size {
        int width = 0;
        int height = 0;
    };

    /// The file of a sprite name; nothing for a name that is empty or could leave the folder.
    static std::optional<std::filesystem::path> PathOf(std::string_view sprite);
    /// The picture's size in pixels, read from the file's header once; nothing when there is no
    /// such readable PNG.
    static std::optional<Size> SizeOf(std::string_view sprite);
    /// Forgets the sizes read (after the resources folder changed).
    static void ClearCache();
};

} // namespace engine
