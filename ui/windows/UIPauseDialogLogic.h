#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "game/foundation/hub/LogicBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class SceneObject;
class Text;
class Toggle;
} // namespace engine

namespace game::ui {

class SwitchesImage;

/// "UI-PauseDialog": the paused level's music, sound and vibration switches and its three ways out
/// (resume, restart, quit to the map). While open it owns the back key, which resumes.
///
/// Each way out acts once: from the start of the close no tap restarts or quits again.
class UIPauseDialogLogic : public LogicBase, public IBackDispatcher {
public:
    Answer PayingNothingAnswer() override;
    static constexpr const char* RetryScene = "pauseRetry";
    static constexpr const char* BackHomeScene = "pauseBackHome";

    engine::Handle<engine::Text> _TitleText;
    engine::Handle<engine::Text> _TitleText1;
    engine::Handle<engine::Text> _TitleText2;
    engine::Handle<engine::Toggle> _MusicToggle;
    engine::Handle<engine::Toggle> _SoundToggle;
    engine::Handle<engine::Toggle> _VibrateToggle;
    engine::Handle<engine::Button> closeBtn;
    engine::Handle<engine::Button> RetryBtn;
    engine::Handle<engine::Button> QuitLevelBtn;
    engine::Handle<engine::Button> ResumBtn;
    std::vector<engine::Handle<SwitchesImage>> _switchesImages;
    engine::Handle<engine::SceneObject> _MusicLayout;
    engine::Handle<engine::SceneObject> _SoundLayout;
    engine::Handle<engine::SceneObject> _VibrateLayout;
    std::int64_t _time = 0;

    void SwitchMusic(bool isOn);
    void SwitchSound(bool isOn);
    void SwitchVibrate(bool isOn);
    void CloseDialog();
    void RestartGame();
    void GoHomeScene();
    bool HandleBackDispatch() override;

    void OnUnload() override;
    void OnDestroy() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    /// Milliseconds since the window opened.
    std::int64_t Elapsed() const;
    void Unregister();

    bool m_registered = false;
    bool m_left = false;
};

/// The switch rows of a device without vibration: music and sound side by side, no vibration row.
void LayOutSwitchRows(const engine::Handle<engine::SceneObject>& music,
                      const engine::Handle<engine::SceneObject>& sound,
                      const engine::Handle<engine::SceneObject>& vibrate);

} // namespace game::ui
