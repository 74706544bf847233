#pragma once

#include "engine/scene/Behaviour.h"
#include "game/field/board/Node.h"
#include "game/foundation/hub/TaskRewards.h"

#include <memory>

namespace game::ui {

/// Turns two bus events of the event windows into the toast (ID_TOAST) and the common reward
/// window (ID_SHOW_RESULT with the rewards' list); it is their only listener while enabled.
class EventSystem : public engine::Behaviour {
public:
    using Rewards = std::shared_ptr<const Algorithm::Node<game::Rewards::TaskRewards>>;

    void OnEnable() override;
    void OnDisable() override;
    static void ShowToast();
    static void ShowTaskResult(const Rewards& rewards);
};

/// The quit-confirmation panel: the "dialog" sound when shown and hidden.
class QuitComponent : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void CloseDialog();
    /// Hides the panel, saves the stored preferences and ends the application.
    void Quit();
};

/// Hides its object on its first frame and shows it again after delayTime of game time.
class Delay : public engine::Behaviour {
public:
    float delayTime = 1.0f;
    bool delayCompeleted = false; ///< set in the scene, not read
    bool startDisable = false;    ///< set in the scene, not read

    void Start() override;
};

/// Destroys its object delayTime of game time after its first frame.
class AutoDestroy : public engine::Behaviour {
public:
    float delayTime = 2.0f;

    void Start() override;
};

/// Empties its object's label when disabled.
class CombBehaviour : public engine::Behaviour {
public:
    void OnDisable() override;
};

/// Registers the layout kinds of these behaviours.
void RegisterSceneBehaviours();

} // namespace game::ui
