#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"

#include <string>

namespace engine {

/// A line of text on the screen. The headless backend draws nothing; the state is kept for tests.
class Text : public Behaviour {
public:
    std::string text;
    Color color = Color::white();
};

} // namespace engine
