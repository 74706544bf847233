/*
 * Turns amounts into label text and supports the list and colour helpers of the header. Nothing
 * here keeps state; the random pick draws from the shared FieldRandom.
 */
#include "ui/windows/Util.h"

#include "engine/scene/SpriteRenderer.h"
#include "game/field/board/FieldRandom.h"

#include <charconv>
#include <cmath>

namespace game::ui {

std::string Util::GetCoinStr(int value) {
    if (value < 1000) {
        return std::to_string(value);
    }
    // Zero and negative amounts have already returned as plain digits.
    const float thousands = static_cast<float>(value) / 1000.0f;
    const double rounded = std::nearbyint(static_cast<double>(thousands) * 10.0) / 10.0;
    char text[64];
    // Without a precision argument the shortest form is written, so 2000 gives "2K", not "2.0K".
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed);
    return std::string(text, result.ptr) + "K";
}

void Util::SetSpriteTransparency(engine::SpriteRenderer& spriteRenderer) { spriteRenderer.color = TransparentColor; }

std::size_t Util::RandomIndex(std::size_t count) {
    return static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(count)));
}

std::string Util::FormatN0(int value) {
    const std::string digits = std::to_string(value);
    const std::size_t sign = value < 0 ? 1 : 0;
    std::string text = digits.substr(0, sign);
    const std::size_t count = digits.size() - sign;
    for (std::size_t i = 0; i < count; ++i) {
        // 1234567 has seven digits, so commas precede indexes 1 and 4. The sign is not counted:
        // -123 stays "-123".
        if (i > 0 && (count - i) % 3 == 0) {
            text += ',';
        }
        text += digits[sign + i];
    }
    return text;
}

} // namespace game::ui
