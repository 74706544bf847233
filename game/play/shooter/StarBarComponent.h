#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace game {

/// An image with a normal and a hard look.
class SwitchImage : public engine::Behaviour {
public:
    void Switch(bool hard) noexcept { isHard = hard; }
    bool isHard = false;
};

/// A score bar with three stars, for the screen's controls; the caller decides the bar's width.
class StarBarComponent : public engine::Behaviour {
public:
    static constexpr float BarHeight = 38;

    /// Both score texts show the score; the bar becomes `value` wide.
    void ProgressChange(float value);
    /// Lights stars 1 to index + 1 (none for index < 0).
    void SetStarHighlight(int index);
    void ResetState();
    /// Picks the normal or hard look for the level, then shows or hides the bar.
    void Active(bool active);

    engine::Handle<engine::RectTransform> _ProgressImage;
    engine::Handle<engine::SceneObject> _Star1Sprite;
    engine::Handle<engine::SceneObject> _Star2Sprite;
    engine::Handle<engine::SceneObject> _Star3Sprite;
    engine::Handle<engine::Text> _ScoreText;
    engine::Handle<engine::Text> _ScoreTextHard;
    std::vector<engine::Handle<SwitchImage>> _switchImages;
    /// Nothing sets it.
    static inline const engine::Handle<StarBarComponent> sComponent;

private:
    static void Light(engine::SceneObject* star, bool lit);
};

} // namespace game
