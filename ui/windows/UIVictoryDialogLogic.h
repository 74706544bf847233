#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tweener.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/LogicBase.h"

#include <string_view>
#include <vector>

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine

namespace game {
class RoleComponent;
}

namespace game::ui {

class SwitchImage;
class SwitchesImage;

/// "UI-VictoryDialog": the stars won, the level number and the score counting up; it hands the
/// win over to the level map's features through stored preferences, then leads back to the map
/// (next) or replays the level (retry). Opened without data by the play scene's skin loader.
///
/// Next, retry and close act once: a second tap while the window closes does nothing.
class UIVictoryDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    // The stored hand-over keys.
    static constexpr std::string_view KeyVictoryCount = "VictoryCount";
    static constexpr std::string_view KeyTaskSystemAddCount = "TaskSystemAddCount";
    static constexpr std::string_view KeySeasonEmitBubbles = "SeasonEmitBubbles";
    static constexpr std::string_view KeySeasonTaskPasserLevel = "SeasonTaskPasserLevel";
    static constexpr std::string_view KeyTopestLevelMax = "TopestLevelMax";
    static constexpr std::string_view KeyLevelClear = "ID_LEVEL_CLEAR";
    static constexpr std::string_view KeyOpenBoxLevel = "OpenBoxLevel";
    static constexpr std::string_view KeyLevelDialogGuide = "LevelDialogGuide";
    static constexpr float CountUpDelaySeconds = 0.5f;
    static constexpr float CountUpSeconds = 0.8f;

    engine::Handle<engine::Text> mLevelTex;
    engine::Handle<engine::Text> mLevelTexHard;
    engine::Handle<engine::Text> mLevelTexSuperHard;
    engine::Handle<engine::SceneObject> texHard;
    engine::Handle<engine::SceneObject> texSuperHard;
    engine::Handle<engine::Text> mScoreTex;
    engine::Handle<engine::Button> nextButton;
    engine::Handle<engine::Button> retryButton;
    engine::Handle<engine::SceneObject> hardTarget;
    engine::Handle<engine::SceneObject> LeftFlag;
    engine::Handle<engine::SceneObject> RightFlag;
    engine::Handle<engine::SceneObject> Star1;
    engine::Handle<engine::SceneObject> Star2;
    engine::Handle<engine::SceneObject> Star3;
    std::vector<engine::Handle<SwitchImage>> switchImages;
    engine::Handle<SwitchesImage> switchesImages;

    /// What the opening did to the top level, for the analytics and the tests.
    struct HandOver {
        int oldTop = 0;
        int newTop = 0;
        bool isTopestLevelMax = false;
        /// The win raised nothing: the analytics scene "retry".
        bool Replay() const noexcept { return newTop <= oldTop; }
    };

    /// The opening's hand-over, in its order: "VictoryCount", the daily-task or season progress,
    /// the raised top level and "TopestLevelMax", "ID_LEVEL_CLEAR", the treasure box and
    /// "LevelDialogGuide". `levelCount` is the size of the catalogue.
    static HandOver WriteHandOver(RoleComponent& role, const GameData& data, int levelCount);

    void OnUnload() override;

    void NextLevel();
    void RetryLevel();
    void NextAndRetryLevel(bool isNext);
    /// For a close control of the template.
    void Close();

    int GetCurrentScore() const noexcept { return _currentScore; }
    /// Shows the score as a whole number with digit-group separators.
    void SetCurrentScore(int score);

    const HandOver& LastHandOver() const noexcept { return m_handOver; }
    bool IsScoreCounting() const { return _mScoreAnimation.IsPlaying(); }

    /// Registers the layout kind "UIVictoryDialogLogic" (fields: the paths of its nodes).
    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    engine::Routine CountUp();
    void ShowLook();

    int _currentScore = 0;
    int _currentLevel = 0;
    engine::Tweener _mScoreAnimation;
    bool isTopestLevelMax = false;
    GameData _scoreData;
    HandOver m_handOver;
    bool m_leaving = false;
};

} // namespace game::ui
