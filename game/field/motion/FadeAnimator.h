#pragma once

#include "engine/scene/Vector.h"

namespace engine {
class Material;
}

namespace game {

/// A full-screen black overlay that fades out, drawn in the immediate-mode pass of the game
/// manager's drawing relay. Its material and corners are fixed when the class is first used.
class FadeAnimator {
public:
    /// A material with the engine's built-in shader "UI/Default".
    static engine::Material& Material();
    /// The overlay's corners in pixels: (0, 0, 0) and the screen size at first use.
    static engine::Vector3 Start();
    static engine::Vector3 End();

    /// Fades from `startAlpha` to 0 over `duration` seconds of scaled time, one quad per drawing
    /// pass, and stops drawing once the time is up. Enables the relay when it is disabled; without
    /// a relay it does nothing.
    static void FadeIn(float startAlpha, float duration);
    /// Draws the black overlay once with the given alpha.
    static void DrawRect(float alpha);
};

} // namespace game
