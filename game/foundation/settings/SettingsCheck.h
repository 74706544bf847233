#pragma once

#include "game/foundation/common/ArgumentError.h"
#include "game/foundation/settings/GameSettings.h"

#include <string>
#include <string_view>

// The configuration managers' common checks: every missing piece is an argument error
// "参数错误！" + its name + " 不可为空!".
namespace game::detail {

[[noreturn]] inline void ThrowMissing(std::string_view name) {
    throw ArgumentError("参数错误！" + std::string(name) + " 不可为空!");
}

inline const GameSettings& RequireSettings(const GameSettings* settings) {
    if (settings == nullptr) {
        ThrowMissing("GameSettings");
    }
    return *settings;
}

template <typename T>
const T& Require(const std::optional<T>& piece, std::string_view name) {
    if (!piece) {
        ThrowMissing(name);
    }
    return *piece;
}

} // namespace game::detail
