#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/levels/LevelInfo.h"

#include <optional>
#include <vector>

namespace engine {
class Animation;
class Button;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

class LevelLoader;
class SwitchImage;
class SwitchesImage;

/// The level offered by "UI_Start".
struct UIConfirmDialogData : LogicData {
    std::optional<LevelInfo> levelInfo;
    UIConfirmDialogData() = default;
    explicit UIConfirmDialogData(const LevelInfo& level) : levelInfo(level) {}
};

/// "UI_Start": the chosen level's number, goal, best stars and difficulty between the level map and
/// the play scene; its play button hands the level over in RoleComponent::CurrentLevel and posts
/// ID_LOAD_GAME. While it is open it lies over the level list (one overlay, taken at the opening and
/// given back at the unloading however the window closed).
class UIConfirmDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr const char* LoopClip = "UI_Start_Ani_Loop";

    engine::Handle<engine::Text> _TitleText;
    engine::Handle<engine::Text> _TitleText1;
    engine::Handle<engine::Text> _TitleText2;
    engine::Handle<engine::Text> _MessageText;
    engine::Handle<engine::Text> _MessageText1;
    engine::Handle<engine::Text> _MessageText2;
    engine::Handle<engine::SceneObject> _Star1Object;
    engine::Handle<engine::SceneObject> _Star2Object;
    engine::Handle<engine::SceneObject> _Star3Object;
    engine::Handle<SwitchImage> _IconSwitch;
    std::vector<engine::Handle<SwitchesImage>> switches;
    engine::Handle<engine::Button> btnOk;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::SceneObject> hardTarget;
    engine::Handle<engine::SceneObject> SuperHardTarget;
    std::optional<LevelInfo> levelInfo;
    engine::Handle<engine::Animation> _animation;

    void OnUnload() override;
    void SetLevelInfo();
    void PlayGame();
    void CloseDialog();

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;
    /// A window destroyed without its unloading (its scene went) still gives its overlay back.
    void OnDestroy() override;

private:
    engine::Routine QueueLoop();

    bool m_overLayer = false;
    bool m_leaving = false;
};

struct UIConfirmDialogBossData : LogicData {
    engine::Handle<LevelLoader> loader;
    bool isGuid = false;
};

/// "UI-ConfirmDialogBoss": the start window of a boss level, with a one-time hint: the first one
/// of the player's life leads on to the map's start window when closed.
class UIConfirmDialogBossLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr const char* KeyBossLevelGuide = "BossLevelGuide";

    engine::Handle<engine::SceneObject> loadButton;
    engine::Handle<engine::Button> btnOk;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<LevelLoader> loader;
    bool isGuid = false;

    void OnUnload() override;
    void PlayGame();
    void CloseDialog();

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;
    void OnDestroy() override;

private:
    bool m_overLayer = false;
    bool m_leaving = false;
};

} // namespace game::ui
