#pragma once

#include "game/foundation/board/BubbleData.h"
#include "game/foundation/levels/Level.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The packaged level assets. Each is a JSON resource naming its asset class under "script" (as the
// engine's settings assets do), so a resource of another class is told apart from a damaged one.
//
// A cell of a layout is written as one integer (the `colors` word, the other fields zero) or as the
// array [colors, exColor, attachments, decorators, flags]; the layout is dense, index = cell id.
// FromJson raises runtime::FormatError naming the offending field; absent fields keep their defaults.

/// The catalogue's version record; not read by the game.
struct ResourceVersion {
    std::int32_t version = 0;
    std::string description;
};

/// The catalogue asset ("OriginalLevels", "CoinLevels"): every level without its cells.
struct LevelCatalogueAsset {
    static constexpr std::string_view Script = "__LevelAssets";

    ResourceVersion version;
    std::vector<Level> levels;

    static LevelCatalogueAsset FromJson(const nlohmann::json& json);
};

/// The cells of one level inside a part asset.
struct LevelPart {
    std::vector<BubbleData> bubbles;
};

/// A part asset ("OriginalLevel/level_k", "CoinLevel/level_k"): the cells of a hundred levels in order.
struct LevelPartAssets {
    static constexpr std::string_view Script = "__LevelPartAssets";

    std::vector<LevelPart> levels;

    static LevelPartAssets FromJson(const nlohmann::json& json);
};

namespace LevelJson {
/// One level record; raises runtime::FormatError.
Level ReadLevel(const nlohmann::json& json);
/// A dense layout; raises runtime::FormatError.
std::vector<BubbleData> ReadBubbles(const nlohmann::json& json);
/// The asset's "script" names `script`.
bool IsScript(const nlohmann::json& json, std::string_view script);
} // namespace LevelJson

} // namespace game
