/*
 * Plays a list of timed camera shakes as a coroutine hosted by the session, keeping the host and
 * the routine handle so that a later enable can stop the earlier run.
 */
#include "game/effects/hud/ShakeScreenScript.h"

#include "engine/scene/SceneObject.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Session.h"
#include "game/foundation/hub/ShakeManager.h"

namespace game {

namespace {

engine::Routine Shake(std::vector<ShakeScreenTime> timeline) {
    for (const ShakeScreenTime& step : timeline) {
        if (step.delay > 0) {
            co_yield engine::WaitForSeconds{step.delay};
        }
        ShakeManager::ShakeScreen(step.shakeLevel, 0);
    }
}

} // namespace

void ShakeScreenScript::OnEnable() {
    game::Session* session = GameManager::Session();
    if (shakeScreenTimeLine.empty() || session == nullptr || !session->gameObject()->activeInHierarchy()) {
        return;
    }
    // Stopped on the host that started it, before `_host` is replaced.
    if (engine::Behaviour* host = _host.Get(); host != nullptr && _shakeRoutine.IsRunning()) {
        host->StopCoroutine(_shakeRoutine);
    }
    _host = session;
    _shakeRoutine = session->StartCoroutine(Shake(shakeScreenTimeLine));
}

bool ShakeScreenScript::Shaking() const { return _host.Get() != nullptr && _shakeRoutine.IsRunning(); }

} // namespace game
