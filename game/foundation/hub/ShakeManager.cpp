/*
 * Runs one camera shake at a time from configured levels. SaveSettings must come first, since
 * ShakeScreen does nothing without settings. A request looks up its level, needs a live camera,
 * and replaces the running shake unless that one has a higher level. While the tween runs, every
 * update posts the camera position on the event bus, and completion puts the camera back at rest.
 * All methods share one State.
 */
#include "game/foundation/hub/ShakeManager.h"

#include "engine/core/ResetRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/settings/SettingsCheck.h"

#include <utility>

namespace game {

namespace {

struct State {
    std::optional<ShakeSettings> settings;
    engine::Handle<engine::SceneObject> camera;
    std::optional<ShakeSession> session;
    ShakeManager::CameraSource cameraSource;
};

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation.
State& S() {
    static State state;
    return state;
}

engine::SceneObject* Camera() { return S().camera.IsAlive() ? S().camera.Get() : nullptr; }

} // namespace

void ShakeManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    S().settings = gs.shakeSettings;
    Require(S().settings, "ShakeSettings");
}

void ShakeManager::ShakeScreen(int level, float duration) {
    Quenmark::Log::I("尝试启动震屏{0}--------------------------------------------------------", level);
    State& s = S();
    if (!s.settings) {
        return;
    }
    const ShakeConfig* config = s.settings->GetConfig(level);
    if (config == nullptr) {
        return;
    }
    engine::SceneObject* camera = Camera();
    if (camera == nullptr) {
        // A camera that was destroyed is fetched again, as on the first request; its shake is over.
        if (s.session) {
            s.session->Tween.Kill();
            s.session.reset();
        }
        s.camera = s.cameraSource ? s.cameraSource() : GameManager::MainCamera->Get();
        Quenmark::Log::I("震屏{0}失败，未获取到相机--------------------------------------------------------", level);
        return;
    }
    // This must precede the move to rest and the new tween, so that two shakes never drive the
    // camera together.
    if (!AbortShakeScreen(level)) {
        Quenmark::Log::I(
            "震屏{0}取消！当前有更高震屏正在进行中--------------------------------------------------------", level);
        return;
    }
    // A killed shake can leave the camera off its rest position, so the new one starts from rest
    // and listeners are told at once.
    camera->SetPosition(RestPosition);
    OnShake();

    // A duration of 0 or less selects the configured one.
    const float seconds = duration > 0 ? duration : config->duration;
    engine::Tweener tween = engine::Tweens::ShakePosition(camera, seconds, config->strength, config->vibrato,
                                                          config->randomness, config->fadeOut);
    if (config->shakeEase.IsSet()) {
        tween.SetEase(config->shakeEase.ease);
    }
    tween.OnUpdate([] { OnShake(); });
    // The callback captures the tween's id and clears the session only if it still belongs to that
    // tween, so a late completion cannot end a newer shake's session.
    tween.OnComplete([id = tween.HandleId()] {
        State& state = S();
        if (state.session && state.session->Tween.HandleId() == id) {
            state.session.reset();
        }
        if (engine::SceneObject* cam = Camera()) {
            cam->SetPosition(RestPosition);
        }
        // Posts the rest position too, so listeners do not keep the last shaken one.
        OnShake();
    });
    s.session = ShakeSession{level, tween};
    Quenmark::Log::I("震屏{0}成功--------------------------------------------------------", level);
}

// Returns whether a shake of this level may start, ending the current one if so. With level 2
// running, a request for 1 is refused, while 2 or 3 kills it and takes over.
bool ShakeManager::AbortShakeScreen(int level) {
    State& s = S();
    // A shake whose tween died without completing (its camera was destroyed) no longer runs.
    if (!s.session || !s.session->Tween.IsActive()) {
        s.session.reset();
        return true;
    }
    if (level < s.session->Level) {
        return false;
    }
    // Killed even when paused: a tween left alive would complete later and end the new shake.
    s.session->Tween.Kill();
    s.session.reset();
    return true;
}

void ShakeManager::OnShake() {
    EventBus& bus = EventBus::Instance();
    // Nothing is posted while no listener is registered for the event.
    if (!bus.Contains(Events::ID_CAMERA_SYNC)) {
        return;
    }
    if (engine::SceneObject* camera = Camera()) {
        bus.PostEvent<engine::Vector3>(Events::ID_CAMERA_SYNC, camera->position());
    }
}

void ShakeManager::SetCameraSource(CameraSource source) { S().cameraSource = std::move(source); }

const std::optional<ShakeSettings>& ShakeManager::Settings() noexcept { return S().settings; }

const std::optional<ShakeSession>& ShakeManager::Session() noexcept { return S().session; }

void ShakeManager::ResetForTests() {
    State& s = S();
    if (s.session) {
        s.session->Tween.Kill();
    }
    // The tween is killed above before its session is dropped, because the session holds the
    // handle needed to stop it. The camera source stays installed.
    s.session.reset();
    s.settings.reset();
    s.camera.Reset();
    EventBus::Instance().Unregister(Events::ID_CAMERA_SYNC);
}

namespace {
const engine::ResetOnce resetShakeManager{"game::ShakeManager", [] { ShakeManager::ResetForTests(); }};
} // namespace

} // namespace game
