#pragma once

#include "engine/Behaviour.h"

#include <string>

namespace engine {

/// A text label. State only; nothing is drawn headless.
class Text : public Behaviour {
public:
    std::string text;
};

} // namespace engine
