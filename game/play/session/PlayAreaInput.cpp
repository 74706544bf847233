/*
 * Passes finger 0 to the session as press, drag and release calls, with `m_tracking` linking the
 * phases: a press on no interface target sets it, moves and the release get through only while it
 * is set, and release, cancel or disabling clears it.
 */
#include "game/play/session/PlayAreaInput.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/scene/SceneDrawer.h"
#include "game/play/session/Session.h"

namespace game::play {

void PlayAreaInput::Update() {
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        Session* target = session.Get();
        // A second finger is passed over, so it neither aims nor fires.
        if (touch.fingerId != 0 || target == nullptr) {
            continue;
        }
        const engine::Vector3 world = engine::SceneDrawer::ScreenToWorld(touch.position, width, height);
        switch (touch.phase) {
        case engine::TouchPhase::Began:
            m_tracking = engine::SceneDrawer::Raycast(touch.position, width, height) == nullptr;
            if (m_tracking) {
                target->InputswitchDown(world);
            }
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            if (m_tracking) {
                target->InputswitchMove(world);
            }
            break;
        case engine::TouchPhase::Ended:
            if (m_tracking) {
                // Cleared before the call because the release may end the play, after which the
                // loop stops at the check below. A release that was not tracked is ignored.
                m_tracking = false;
                target->InputswitchUp(world);
            }
            break;
        case engine::TouchPhase::Canceled: m_tracking = false; break;
        }
        // A release may have ended the play and taken the session with it.
        if (!session.IsAlive()) {
            return;
        }
    }
}

void PlayAreaInput::OnDisable() { m_tracking = false; }

} // namespace game::play
