#pragma once

#include "engine/tween/Ease.h"

#include <optional>
#include <string_view>

namespace game {

/// An easing curve of the settings asset, written by its ease name ("OutBack"). Unset leaves the
/// tween that uses it with its own ease.
struct EaseCurve {
    engine::Ease ease = engine::Ease::Unset;

    bool IsSet() const noexcept { return ease != engine::Ease::Unset; }
    /// The eased progress for t in 0..1 (linear when unset).
    float Evaluate(float t) const { return engine::Easing::Evaluate(ease, t); }
    bool operator==(const EaseCurve&) const = default;

    /// The ease of a name as the settings write it ("Linear", "InOutQuad", ...; "Unset" too).
    static std::optional<engine::Ease> FromName(std::string_view name) noexcept;
    static std::string_view Name(engine::Ease ease) noexcept;
};

} // namespace game
