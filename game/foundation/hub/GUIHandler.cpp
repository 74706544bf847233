/*
 * Ties a presentation-phase frame hook to the component's enabled state; a drawing pass that finds
 * no subscribers disables the component.
 */
#include "game/foundation/hub/GUIHandler.h"

#include "engine/core/Engine.h"

namespace game {

void GUIHandler::OnEnable() {
    if (m_drawingPass == 0 && engine::Engine::HasCurrent()) {
        m_drawingPass = engine::Engine::Current().AddFrameHook(engine::FramePhase::Presentation, [this] { OnGUI(); });
    }
}

void GUIHandler::OnDisable() {
    if (m_drawingPass != 0 && engine::Engine::HasCurrent()) {
        engine::Engine::Current().RemoveFrameHook(m_drawingPass);
    }
    // 0 stands for no hook, so a repeated disable removes nothing.
    m_drawingPass = 0;
}

void GUIHandler::OnGUI() {
    if (OnGUIEvent.Empty()) {
        SetEnabled(false);
        return;
    }
    OnGUIEvent.Invoke();
}

} // namespace game
