#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"

#include <string>

namespace engine {

/// A picture filling its rect transform; with no sprite, a plain rectangle of its colour. A raycast
/// target catches touches over its rectangle.
class Image : public Behaviour {
public:
    std::string sprite;
    /// Shown in place of `sprite` while set; clearing it shows `sprite` again.
    std::string overrideSprite;
    Color color = Color::white();
    bool raycastTarget = true;
    /// A filled image shows only `fillAmount` (0..1) of itself, from its left edge (a bar).
    enum class Type { Simple, Filled };
    Type type = Type::Simple;
    float fillAmount = 1;

    /// What is drawn: the override when there is one, else the sprite.
    const std::string& activeSprite() const noexcept { return overrideSprite.empty() ? sprite : overrideSprite; }
};

} // namespace engine
