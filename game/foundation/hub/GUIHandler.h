#pragma once

#include "engine/scene/Behaviour.h"
#include "game/foundation/common/CallbackList.h"

namespace game {

/// The immediate-mode drawing host on the "GameManager" object. At each drawing pass it runs its
/// subscribers, or disables itself when there are none; the next subscriber enables it again.
class GUIHandler : public engine::Behaviour {
public:
    CallbackList<> OnGUIEvent;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGUI();

    int m_drawingPass = 0; ///< the engine's presentation hook while enabled
};

} // namespace game
