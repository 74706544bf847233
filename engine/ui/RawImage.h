#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"
#include "engine/scene/Material.h"

#include <memory>
#include <string>

namespace engine {

/// A whole texture filling its rect transform (a picture's name, as sprites are named); with no
/// texture, a plain rectangle of its colour. A raycast target catches touches over its rectangle.
/// A material of its own (a spotlight, a mask) keeps the properties fed to its shader.
class RawImage : public Behaviour {
public:
    std::string texture;
    Color color = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<Material> material; ///< none for the default one
};

} // namespace engine
