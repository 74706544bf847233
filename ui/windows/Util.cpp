#include "ui/windows/Util.h"

#include "engine/SpriteRenderer.h"
#include "game/field/FieldRandom.h"

#include <charconv>
#include <cmath>

namespace game::ui {

std::string Util::GetCoinStr(int value) {
    if (value < 1000) {
        return std::to_string(value);
    }
    const float thousands = static_cast<float>(value) / 1000.0f;
    const double rounded = std::nearbyint(static_cast<double>(thousands) * 10.0) / 10.0;
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed);
    return std::string(text, result.ptr) + "K";
}

void Util::SetSpriteTransparency(engine::SpriteRenderer& spriteRenderer) { spriteRenderer.color = TransparentColor; }

std::size_t Util::RandomIndex(std::size_t count) {
    return static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(count)));
}

} // namespace game::ui
