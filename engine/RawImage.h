#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"

#include <string>

namespace engine {

/// A whole texture filling its rect transform (a picture's name, as sprites are named); with no
/// texture, a plain rectangle of its colour. A raycast target catches touches over its rectangle.
class RawImage : public Behaviour {
public:
    std::string texture;
    Color color = Color::white();
    bool raycastTarget = true;
};

} // namespace engine
