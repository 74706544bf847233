#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"

namespace engine {
class SceneObject;
}

namespace game::ui {

/// On the play scene's user-interface canvas: gives that canvas and the background's canvas the
/// main camera, and turns the level's end events into the victory and out-of-bubbles windows.
///
/// It removes only its own subscriptions when it goes, not every listener of the ids: the
/// scripted player listens to the victory as well.
class SkinLoader : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> _GameBackground; ///< its parent carries the background's canvas
    engine::Handle<engine::SceneObject> _HardGameBackground;
    engine::Handle<engine::SceneObject> _UIParent;

    void Awake() override;
    void OnDestroy() override;

    /// "UI-CoinVictoryDialog" on a coin level, else "UI-VictoryDialog"; no data.
    void ShowVictoryDialog();
    void ShowDefeat();
    /// "UI-MarkGameDialog", only when the treasure-encounter count is exactly 2.
    void ShowMarkDialog();

private:
    ScopedEventConnection m_victory;
    ScopedEventConnection m_defeat;
    ScopedEventConnection m_mark;
};

} // namespace game::ui
