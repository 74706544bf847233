#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"

#include <string>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

/// A text label. Inside a canvas it fills its rect transform; elsewhere it is drawn at its
/// object's world position. With `richText`, "<color=...>...</color>", "\n" and "<br>" are markup
/// (see RichText).
class Text : public Behaviour {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 40; ///< canvas units, or hundredths of a world unit outside a canvas
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool raycastTarget = false;
    FontStyle fontStyle = FontStyle::Normal;
};

} // namespace engine
