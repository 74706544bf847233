/*
 * Translates between ease values and their names through one table, scanned from the front in both
 * directions.
 */
#include "game/foundation/settings/EaseCurve.h"

#include <array>
#include <utility>

namespace game {

namespace {

using engine::Ease;

// Each name occurs once. A new ease needs a row and a larger size: raising the size alone would
// leave a zeroed row with an empty name, which FromName would match for empty text.
constexpr std::array<std::pair<Ease, std::string_view>, 32> kNames{{
    {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
}};

} // namespace

// Compares exactly, case included: "OutBack" is found, "outback" is not. An empty optional means
// an unknown name, which differs from the valid ease Unset.
std::optional<engine::Ease> EaseCurve::FromName(std::string_view name) noexcept {
    for (const auto& [ease, text] : kNames) {
        if (text == name) {
            return ease;
        }
    }
    return std::nullopt;
}

std::string_view EaseCurve::Name(engine::Ease ease) noexcept {
    for (const auto& [value, text] : kNames) {
        if (value == ease) {
            return text;
        }
    }
    // Only a value outside the table gets here.
    return {};
}

} // namespace game
