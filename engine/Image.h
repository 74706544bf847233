#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"

#include <string>

namespace engine {

/// A picture filling its rect transform; with no sprite, a plain rectangle of its colour. A raycast
/// target catches touches over its rectangle.
class Image : public Behaviour {
public:
    std::string sprite;
    Color color = Color::white();
    bool raycastTarget = true;
};

} // namespace engine
