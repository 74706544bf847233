#pragma once

#include <string>

namespace game {

// Engine assets that the settings refer to, by name until the asset loader gives them a type of
// their own. An empty name is an unset reference.
using PrefabRef = std::string;    ///< a template object ("prefab_...")
using SpriteRef = std::string;    ///< a picture
using AudioClipRef = std::string; ///< a sound clip ("sound_...")

} // namespace game
