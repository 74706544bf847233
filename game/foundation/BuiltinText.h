#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The game's text resources shipped in the data folder, by path without extension
/// ("asset_GameSettings", "debut", "Table/TableConstant").
class BuiltinText {
public:
    /// The resource's text; nothing when it does not exist or cannot be read.
    static std::optional<std::string> Load(std::string_view path);
};

} // namespace game
