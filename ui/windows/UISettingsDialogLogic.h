#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEvents.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "game/foundation/hub/LogicBase.h"

namespace engine {
class Button;
class SceneObject;
class Toggle;
} // namespace engine

namespace game::ui {

class InteractiveObject;
namespace Clickable {
class Toggle;
}

/// "UI-SettingsDialog" and "UI-UMPSettingsDialog" (which adds the consent form's privacy options):
/// the music, sound and vibration switches and the feedback, terms and privacy links. While open the
/// level-list guides wait.
class UISettingsDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Toggle> _MusicToggle;
    engine::Handle<engine::Toggle> _SoundToggle;
    engine::Handle<engine::Toggle> _VibrateToggle;
    engine::Handle<engine::Button> closeBtn;
    engine::Handle<engine::Button> FeedBackBtn;
    engine::Handle<engine::Button> ServiceBtn;
    engine::Handle<engine::Button> PrivacyBtn;
    engine::Handle<engine::Button> PrivacySettingsBtn; ///< only in "UI-UMPSettingsDialog"
    engine::Handle<engine::SceneObject> _MusicLayout;
    engine::Handle<engine::SceneObject> _SoundLayout;
    engine::Handle<engine::SceneObject> _VibrateLayout;

    void OnUnload() override;
    void SwitchMusic(bool isOn);
    void SwitchSound(bool isOn);
    void SwitchVibrate(bool isOn);
    void Feedback();
    void GoService();
    void GoPrivacy();
    void GoPrivacySettings();
    void CloseDialog();

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    bool m_overLayer = false;
};

/// The older settings panel kept in a scene: the music and sound switches on the sliding toggle.
/// While shown it holds the level-list guides and the back key, which hides it.
class SettingsScene : public engine::Behaviour, public IBackDispatcher {
public:
    engine::Handle<Clickable::Toggle> _MusicToggle;
    engine::Handle<Clickable::Toggle> _SoundToggle;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SwitchMusic(InteractiveObject* target, engine::PointerEventData& eventData);
    void SwitchSound(InteractiveObject* target, engine::PointerEventData& eventData);
    void CloseDialog();
    void Feedback();
    void GoService();
    void GoPrivacy();
    bool HandleBackDispatch() override;

private:
    bool m_registered = false;
};

} // namespace game::ui
