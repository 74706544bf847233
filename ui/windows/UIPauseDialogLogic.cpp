/*
 * Drives the pause window: loading copies the stored switches into the toggles, wires the buttons
 * and picks the title for the level's difficulty. A toggle change reads the live toggle, stores
 * the setting and then reports the stored value. The ways out share m_left, so the first one taken
 * blocks the others, and each gives up the back key before it closes the window. Restart and quit
 * set the state to QUIT first and pass their follow-up to the interstitial call as a callback.
 */
#include "ui/windows/UIPauseDialogLogic.h"

#include "engine/core/Time.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/play/session/Session.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/GameTime.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/UIDefeatDialogLogic.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <string>

namespace game::ui {

namespace {

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

// One more than the role's CurrentLevel: 4 gives 5, and with no role the result is 1.
int LevelNumber() {
    const RoleComponent* role = GameManager::Role();
    return (role != nullptr ? role->CurrentLevel : 0) + 1;
}

// When the handle no longer resolves, the callers' fallback, the present setting, is returned, so
// storing the result changes nothing.
bool IsOn(const engine::Handle<engine::Toggle>& toggle, bool fallback) {
    const engine::Toggle* alive = toggle.Get();
    return alive != nullptr ? alive->isOn() : fallback;
}

void Place(const engine::Handle<engine::SceneObject>& row, engine::Vector2 position) {
    if (engine::SceneObject* alive = row.Get()) {
        if (auto* rect = alive->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = position;
        }
    }
}

void SetState(GameState state) {
    if (GameManager* manager = GameManager::Instance()) {
        manager->SetGameState(state);
    }
}

} // namespace

void LayOutSwitchRows(const engine::Handle<engine::SceneObject>& music,
                      const engine::Handle<engine::SceneObject>& sound,
                      const engine::Handle<engine::SceneObject>& vibrate) {
    // With a vibrator the template's own positions stand and all three rows stay.
    if (VibratorHelper::HasVibrator()) {
        return;
    }
    // Equal and opposite x offsets at one height put the two rows on either side of their anchors.
    Place(music, {-220, -30});
    Place(sound, {220, -30});
    SetShown(vibrate, false);
}

void UIPauseDialogLogic::OnLoad(LogicData& /*data*/) {
    BackDispatchers::Instance().RegisterDispatcher(this);
    // Set together with the registration, because Unregister acts on this flag alone.
    m_registered = true;
    // Start of the duration that restart and quit report.
    _time = UI::GameTime::GetTimestamps();

    // The present switches first, without listeners, so opening stores nothing.
    if (engine::Toggle* toggle = _MusicToggle.Get()) {
        toggle->SetIsOnWithoutNotify(AudioManager::musicEnable);
        toggle->onValueChanged.AddListener([this](bool on) { SwitchMusic(on); });
    }
    if (engine::Toggle* toggle = _SoundToggle.Get()) {
        toggle->SetIsOnWithoutNotify(AudioManager::soundEnable);
        toggle->onValueChanged.AddListener([this](bool on) { SwitchSound(on); });
    }
    if (engine::Toggle* toggle = _VibrateToggle.Get()) {
        toggle->SetIsOnWithoutNotify(VibratorHelper::VibratorEnable());
        toggle->onValueChanged.AddListener([this](bool on) { SwitchVibrate(on); });
    }
    // Both buttons resume the level, the same way out the back key takes.
    for (const auto& button : {closeBtn, ResumBtn}) {
        if (engine::Button* alive = button.Get()) {
            alive->onClick.AddListener([this] { CloseDialog(); });
        }
    }
    if (engine::Button* button = RetryBtn.Get()) {
        button->onClick.AddListener([this] { RestartGame(); });
    }
    if (engine::Button* button = QuitLevelBtn.Get()) {
        button->onClick.AddListener([this] { GoHomeScene(); });
    }
    LayOutSwitchRows(_MusicLayout, _SoundLayout, _VibrateLayout);

    const GameData& data = GameManager::GameData();
    // ExHard wins over Difficult, so exactly one of the three titles is switched on. With both
    // flags set, superHard is true and hard false: _TitleText2 shows and the other two are hidden.
    const bool superHard = data.ExHard;
    const bool hard = !superHard && data.Difficult;
    for (const auto& [label, shown] : {std::pair{_TitleText2, superHard}, std::pair{_TitleText1, hard},
                                       std::pair{_TitleText, !superHard && !hard}}) {
        if (engine::Text* text = label.Get()) {
            text->gameObject()->SetActive(shown);
        }
    }
    SetDifficultyLook(_switchesImages, superHard, hard);
    Analytics::Get().PauseDialogShown(LevelNumber());
}

// The event's argument is ignored in favour of the toggle's own state. musicEnable is read again
// after the store, so analytics gets the value in force, and the ambient check comes last so that
// it follows the change.
void UIPauseDialogLogic::SwitchMusic(bool /*isOn*/) {
    Quenmark::Log::I(std::string("[Setting Dialog]:Switch Music"));
    AudioManager::MusicEnable(IsOn(_MusicToggle, AudioManager::musicEnable));
    Analytics::Get().PauseSwitchMusicToggle(AudioManager::musicEnable, LevelNumber());
    if (AudioManager* audio = AudioManager::Default()) {
        audio->CheckingAmbient();
    }
}

void UIPauseDialogLogic::SwitchSound(bool /*isOn*/) {
    AudioManager::SoundEnable(IsOn(_SoundToggle, AudioManager::soundEnable));
    Analytics::Get().PauseSwitchSoundToggle(AudioManager::soundEnable, LevelNumber());
}

// If the toggle is gone, the present setting is written back and reported unchanged.
void UIPauseDialogLogic::SwitchVibrate(bool /*isOn*/) {
    VibratorHelper::SetVibratorEnable(IsOn(_VibrateToggle, VibratorHelper::VibratorEnable()));
    Analytics::Get().PauseSwitchVibrationToggle(VibratorHelper::VibratorEnable(), LevelNumber());
}

// Opened at timestamp 10000 and asked at 14500, it gives 4500.
std::int64_t UIPauseDialogLogic::Elapsed() const { return UI::GameTime::GetTimestamps() - _time; }

void UIPauseDialogLogic::Unregister() {
    // Closing, restarting, unloading and destruction all come here. The flag is cleared before the
    // call, so the first of them unregisters and the later ones do nothing.
    if (m_registered) {
        m_registered = false;
        BackDispatchers::Instance().UnregisterDispatcher(this);
    }
}

void UIPauseDialogLogic::CloseDialog() {
    if (m_left) {
        return;
    }
    // Set before any other work, so a second tap or a back key during the close returns at the
    // check above.
    m_left = true;
    Haptic();
    if (GameManager* manager = GameManager::Instance(); manager != nullptr && manager->State == GameState::PAUSE) {
        manager->SetGameState(GameState::STARTED);
        // Posted after the state change, so a handler that reads the state no longer finds PAUSE.
        EventBus::Instance().PostEvent<>(Events::ID_CHECK_GAME_STATE);
    }
    Unregister();
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_PauseDialog);
}

void UIPauseDialogLogic::RestartGame() {
    if (m_left) {
        return;
    }
    m_left = true;
    Haptic();
    // Taken before the window closes and the interstitial is asked for, so the reported time
    // covers the pause alone.
    const std::int64_t elapsed = Elapsed();
    SetState(GameState::QUIT);
    const GameData& data = GameManager::GameData();
    // "duration_in_sec" carries milliseconds: the analytics peers read it so.
    Analytics::Get().PauseRestar(LevelNumber(), elapsed, data.BulletCount, data.CompleteRate(), data.CostProps);
    Unregister();
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_PauseDialog);
    // The retry waits in the callback. The lambda captures nothing, so it does not depend on this
    // dialog, whose window has been told to close by then.
    WindowNeighbours::TriggerInterstitial(
        RetryScene,
        [] {
            // Reset ahead of Retry, so the new attempt does not begin under a time scale left over
            // from the pause.
            engine::Time::SetTimeScale(1);
            // The cast gives null both when there is no session and when it is of another type;
            // the retry is then skipped.
            if (auto* session = dynamic_cast<play::Session*>(GameManager::Session())) {
                session->Retry();
            }
        },
        false);
}

void UIPauseDialogLogic::GoHomeScene() {
    // The flag is checked but not set here. CloseDialog below sets it, and would return at once if
    // it were already set, leaving the window open.
    if (m_left) {
        return;
    }
    // The shooter is reset while the session is still current, ahead of the QUIT state and the
    // trip home.
    if (auto* session = dynamic_cast<play::Session*>(GameManager::Session())) {
        if (BubbleShooter* shooter = session->Shooter()) {
            shooter->ResetShooterBullet();
        }
    }
    const std::int64_t elapsed = Elapsed();
    SetState(GameState::QUIT);
    const GameData& data = GameManager::GameData();
    Analytics::Get().PauseBackHome(LevelNumber(), elapsed, data.BulletCount, data.CompleteRate(), data.CostProps);
    CloseDialog(); // the state is QUIT: nothing resumes
    WindowNeighbours::TriggerInterstitial(
        BackHomeScene, [] { play::Session::HomeBack(); }, false);
}

// Returns true even when a way out was already taken and CloseDialog does nothing.
bool UIPauseDialogLogic::HandleBackDispatch() {
    CloseDialog();
    return true;
}

void UIPauseDialogLogic::OnUnload() {
    Unregister();
    LogicBase::OnUnload();
}

// Covers an object destroyed without an unload, since the dispatcher list was given a pointer to
// it. After OnUnload the flag is already clear.
void UIPauseDialogLogic::OnDestroy() { Unregister(); }

void UIPauseDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIPauseDialogLogic>(
        "UIPauseDialogLogic", [](UIPauseDialogLogic& l, engine::LayoutFields& f) {
            // Each pair ties a layout field name to the member it fills, so a name changed here
            // must change in the template too.
            LayoutNodes::Bind(l, f,
                              {
                                  {"_TitleText", &UIPauseDialogLogic::_TitleText},
                                  {"_TitleText1", &UIPauseDialogLogic::_TitleText1},
                                  {"_TitleText2", &UIPauseDialogLogic::_TitleText2},
                                  {"_MusicToggle", &UIPauseDialogLogic::_MusicToggle},
                                  {"_SoundToggle", &UIPauseDialogLogic::_SoundToggle},
                                  {"_VibrateToggle", &UIPauseDialogLogic::_VibrateToggle},
                                  {"closeBtn", &UIPauseDialogLogic::closeBtn},
                                  {"RetryBtn", &UIPauseDialogLogic::RetryBtn},
                                  {"QuitLevelBtn", &UIPauseDialogLogic::QuitLevelBtn},
                                  {"ResumBtn", &UIPauseDialogLogic::ResumBtn},
                                  {"_switchesImages", &UIPauseDialogLogic::_switchesImages},
                                  {"_MusicLayout", &UIPauseDialogLogic::_MusicLayout},
                                  {"_SoundLayout", &UIPauseDialogLogic::_SoundLayout},
                                  {"_VibrateLayout", &UIPauseDialogLogic::_VibrateLayout},
                              });
        });
}

LogicBase::Answer UIPauseDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeBtn.Get()); }

} // namespace game::ui
