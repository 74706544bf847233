#pragma once

#include "engine/scene/Vector.h"

#include <optional>
#include <string>

namespace engine {
class SceneObject;
}

namespace game::app {

/// Where the button named `button` of the open window `window` shows on the screen: the centre of
/// its rect, in pixels with the origin bottom-left (as touches are). Nothing when the window is not
/// open, has no such button, or the button draws nothing.
std::optional<engine::Vector2> WindowButtonCentre(const std::string& window, const std::string& button);

/// Where an object shows on the screen: the centre of its own graphic, else of the first one drawn
/// below it; nothing when it draws nothing.
std::optional<engine::Vector2> ObjectCentre(const engine::SceneObject* object);

/// Taps that object as a finger does (a touch down and up at its centre, for the next frame).
bool TapObject(const engine::SceneObject* object);

/// Taps that button as a finger does: a touch down and up at its centre, fed through the input for
/// the next frame. False (and nothing fed) when there is no such button on screen.
bool TapWindowButton(const std::string& window, const std::string& button);

} // namespace game::app
