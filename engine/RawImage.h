#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Material.h"

#include <memory>
#include <string>

namespace engine {

/// A user-interface picture drawn with a material of its own (a spotlight, a mask). Headless: state only.
class RawImage : public Behaviour {
public:
    std::string texture;
    Color color = Color::white();
    std::shared_ptr<Material> material;
};

} // namespace engine
