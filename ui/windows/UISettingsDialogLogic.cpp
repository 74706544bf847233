/*
 * Backs two settings views over the same stored switches: a dialog window, and a scene panel that
 * opens and closes by being activated and deactivated. Both send music changes through SetMusic,
 * which stores the value, reports it and then has the ambient sound checked. Each view adds a
 * LEVEL_LIST over-layer when it appears and removes it when it goes, so those calls must stay
 * paired. The panel also takes the back key while it is shown.
 */
#include "ui/windows/UISettingsDialogLogic.h"

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/Toggle.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/UIPauseDialogLogic.h"
#include "ui/windows/WindowNeighbours.h"

#include <string>

namespace game::ui {

namespace {

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

// Gives the toggle's state, or the caller's fallback once the toggle is gone, so that storing the
// result leaves the setting as it was.
bool IsOn(const engine::Handle<engine::Toggle>& toggle, bool fallback) {
    const engine::Toggle* alive = toggle.Get();
    return alive != nullptr ? alive->isOn() : fallback;
}

void Log(const std::string& message) { Quenmark::Log::I(message); }

void SetMusic(bool on) {
    Log("[Setting Dialog]:Switch Music");
    AudioManager::MusicEnable(on);
    // Reads the setting back after the store, so the report carries the value in force rather than
    // the one asked for.
    Analytics::Get().SwitchMusicToggle(AudioManager::musicEnable);
    if (AudioManager* audio = AudioManager::Default()) {
        // Comes after the store, so the check works from the new setting.
        audio->CheckingAmbient();
    }
}

} // namespace

void UISettingsDialogLogic::OnLoad(LogicData& /*data*/) {
    // The present switches first, without listeners, so opening stores nothing.
    if (engine::Toggle* toggle = _MusicToggle.Get()) {
        toggle->SetIsOnWithoutNotify(AudioManager::musicEnable);
    }
    if (engine::Toggle* toggle = _SoundToggle.Get()) {
        toggle->SetIsOnWithoutNotify(AudioManager::soundEnable);
    }
    if (engine::Toggle* toggle = _VibrateToggle.Get()) {
        toggle->SetIsOnWithoutNotify(VibratorHelper::VibratorEnable());
    }
    // Listeners go on in a second pass, once the toggles carry their present values.
    if (engine::Toggle* toggle = _MusicToggle.Get()) {
        toggle->onValueChanged.AddListener([this](bool on) { SwitchMusic(on); });
    }
    if (engine::Toggle* toggle = _SoundToggle.Get()) {
        toggle->onValueChanged.AddListener([this](bool on) { SwitchSound(on); });
    }
    if (engine::Toggle* toggle = _VibrateToggle.Get()) {
        toggle->onValueChanged.AddListener([this](bool on) { SwitchVibrate(on); });
    }
    if (engine::Button* button = closeBtn.Get()) {
        button->onClick.AddListener([this] { CloseDialog(); });
    }
    if (engine::Button* button = FeedBackBtn.Get()) {
        button->onClick.AddListener([this] { Feedback(); });
    }
    if (engine::Button* button = ServiceBtn.Get()) {
        button->onClick.AddListener([this] { GoService(); });
    }
    if (engine::Button* button = PrivacyBtn.Get()) {
        button->onClick.AddListener([this] { GoPrivacy(); });
    }
    if (engine::Button* button = PrivacySettingsBtn.Get()) {
        button->onClick.AddListener([this] { GoPrivacySettings(); });
    }
    // The same row placement as in the pause dialog: without a vibrator the vibration row goes and
    // the other two move.
    LayOutSwitchRows(_MusicLayout, _SoundLayout, _VibrateLayout);
    WindowNeighbours::AddOverLayer(WindowNeighbours::LEVEL_LIST);
    // Records that this load added the layer, so OnUnload removes it only when there is one to
    // remove.
    m_overLayer = true;
    Quenmark::Log::I_WithVersion("Add Guide OverLayer", "Setting Dialog");
    Analytics::Get().SettingsShown();
}

void UISettingsDialogLogic::OnUnload() {
    // Reads and clears the flag in one step: a repeated unload, or one with no load before it,
    // finds false and leaves the layer alone.
    if (std::exchange(m_overLayer, false)) {
        WindowNeighbours::RemoveOverLayer(WindowNeighbours::LEVEL_LIST);
        Quenmark::Log::I_WithVersion("Remove Guide OverLayer", "Setting Dialog");
    }
    LogicBase::OnUnload();
}

// The argument serves the log line alone; the value stored comes from the toggle itself.
void UISettingsDialogLogic::SwitchMusic(bool isOn) {
    Log("====== SwitchMusic: " + std::string(isOn ? "True" : "False"));
    SetMusic(IsOn(_MusicToggle, AudioManager::musicEnable));
}

void UISettingsDialogLogic::SwitchSound(bool isOn) {
    Log("====== SwitchSound: " + std::string(isOn ? "True" : "False"));
    AudioManager::SoundEnable(IsOn(_SoundToggle, AudioManager::soundEnable));
    Analytics::Get().SwitchSoundToggle(AudioManager::soundEnable);
}

// Stores first, then asks the helper for the setting again, so analytics reports what was kept.
void UISettingsDialogLogic::SwitchVibrate(bool isOn) {
    Log("====== SwitchVibrate: " + std::string(isOn ? "True" : "False"));
    VibratorHelper::SetVibratorEnable(IsOn(_VibrateToggle, VibratorHelper::VibratorEnable()));
    Analytics::Get().SwitchVibrateToggle(VibratorHelper::VibratorEnable());
}

// Fires no haptic of its own, because CloseDialog does.
void UISettingsDialogLogic::Feedback() {
    Analytics::Get().FeedbackClick();
    WindowNeighbours::OpenEmail();
    CloseDialog();
}

// Leaves the dialog open, so the haptic has to be fired here rather than by CloseDialog.
void UISettingsDialogLogic::GoService() {
    Analytics::Get().TermsofserviceClick();
    Haptic();
    WindowNeighbours::GoService(false);
}

void UISettingsDialogLogic::GoPrivacy() {
    Analytics::Get().PrivacyPolicyClick();
    Haptic();
    WindowNeighbours::GoPrivacy(false);
}

void UISettingsDialogLogic::GoPrivacySettings() { WindowNeighbours::ShowUmpPrivacyOptionsForm(); }

// The over-layer is not touched here; OnUnload takes it away.
void UISettingsDialogLogic::CloseDialog() {
    Haptic();
    CloseWindow();
}

void UISettingsDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UISettingsDialogLogic>(
        "UISettingsDialogLogic", [](UISettingsDialogLogic& l, engine::LayoutFields& f) {
            // Field names on the left must match the layout's, as each one decides which member is
            // filled.
            LayoutNodes::Bind(l, f,
                              {
                                  {"_MusicToggle", &UISettingsDialogLogic::_MusicToggle},
                                  {"_SoundToggle", &UISettingsDialogLogic::_SoundToggle},
                                  {"_VibrateToggle", &UISettingsDialogLogic::_VibrateToggle},
                                  {"closeBtn", &UISettingsDialogLogic::closeBtn},
                                  {"FeedBackBtn", &UISettingsDialogLogic::FeedBackBtn},
                                  {"ServiceBtn", &UISettingsDialogLogic::ServiceBtn},
                                  {"PrivacyBtn", &UISettingsDialogLogic::PrivacyBtn},
                                  {"PrivacySettingsBtn", &UISettingsDialogLogic::PrivacySettingsBtn},
                                  {"_MusicLayout", &UISettingsDialogLogic::_MusicLayout},
                                  {"_SoundLayout", &UISettingsDialogLogic::_SoundLayout},
                                  {"_VibrateLayout", &UISettingsDialogLogic::_VibrateLayout},
                              });
        });
}

// The settings panel.

void SettingsScene::Awake() {
    // These toggles report through Click, which passes the target and pointer data but no on or
    // off value, so the handlers ask the toggle for its state.
    if (Clickable::Toggle* toggle = _MusicToggle.Get()) {
        toggle->Click.AddListener(
            [this](InteractiveObject* target, engine::PointerEventData& data) { SwitchMusic(target, data); });
        toggle->SetIsOn(AudioManager::musicEnable);
    }
    if (Clickable::Toggle* toggle = _SoundToggle.Get()) {
        toggle->Click.AddListener(
            [this](InteractiveObject* target, engine::PointerEventData& data) { SwitchSound(target, data); });
        toggle->SetIsOn(AudioManager::soundEnable);
    }
}

// Activation is what opens the panel, so the over-layer and the analytics report that the dialog
// handles in OnLoad belong here and repeat on each showing.
void SettingsScene::OnEnable() {
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
    WindowNeighbours::AddOverLayer(WindowNeighbours::LEVEL_LIST);
    Quenmark::Log::I_WithVersion("Add Guide OverLayer", "Setting Dialog");
    Analytics::Get().SettingsShown();
    // The flag keeps the panel registered at most once, and tells OnDisable and OnDestroy whether
    // there is anything to undo.
    if (!m_registered) {
        m_registered = true;
        BackDispatchers::Instance().RegisterDispatcher(this);
    }
}

// Undoes OnEnable: the layer and the back key are given up, and the audio manager gets the same
// call as on opening.
void SettingsScene::OnDisable() {
    WindowNeighbours::RemoveOverLayer(WindowNeighbours::LEVEL_LIST);
    Quenmark::Log::I_WithVersion("Remove Guide OverLayer", "Setting Dialog");
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
    if (m_registered) {
        m_registered = false;
        BackDispatchers::Instance().UnregisterDispatcher(this);
    }
}

// Catches a panel destroyed while still registered. After OnDisable the flag is false and nothing
// happens.
void SettingsScene::OnDestroy() {
    if (m_registered) {
        m_registered = false;
        BackDispatchers::Instance().UnregisterDispatcher(this);
    }
}

void SettingsScene::SwitchMusic(InteractiveObject* /*target*/, engine::PointerEventData& /*eventData*/) {
    // The toggle has flipped before it raises Click.
    if (Clickable::Toggle* toggle = _MusicToggle.Get()) {
        SetMusic(toggle->IsOn());
    }
}

// With the toggle gone nothing is stored or reported, whereas the dialog would write back the
// present setting and report it.
void SettingsScene::SwitchSound(InteractiveObject* /*target*/, engine::PointerEventData& /*eventData*/) {
    if (Clickable::Toggle* toggle = _SoundToggle.Get()) {
        AudioManager::SoundEnable(toggle->IsOn());
        Analytics::Get().SwitchSoundToggle(AudioManager::soundEnable);
    }
}

// Hides the panel rather than destroying it, so it can be shown again. The clean-up is left to
// OnDisable.
void SettingsScene::CloseDialog() { gameObject()->SetActive(false); }

void SettingsScene::Feedback() {
    WindowNeighbours::OpenEmail();
    CloseDialog();
}

// Unlike the dialog's version, this one closes the panel after opening the terms.
void SettingsScene::GoService() {
    WindowNeighbours::GoService(false);
    CloseDialog();
}

void SettingsScene::GoPrivacy() {
    WindowNeighbours::GoPrivacy(false);
    CloseDialog();
}

// The back key hides the panel, and the result is true in every case.
bool SettingsScene::HandleBackDispatch() {
    CloseDialog();
    return true;
}

// The close button stands for declining, as in the pause dialog.
LogicBase::Answer UISettingsDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeBtn.Get()); }

} // namespace game::ui
