#pragma once

#include "engine/scene/Sprite.h"
#include "localisation/LocalLanguage.h"

#include <optional>
#include <string>
#include <string_view>

namespace Languages {

/// What the game's generated texts answer the library.
class IRuntime {
public:
    virtual ~IRuntime() = default;
    virtual LocalLanguage GetDefaultLanguage() = 0;
    /// The text of a key in the current language; nothing when not even English has it.
    virtual std::optional<std::string> FindProperty(std::string_view key) = 0;
    virtual std::optional<engine::Sprite> FindPicture(std::string_view key) = 0;
};

} // namespace Languages
