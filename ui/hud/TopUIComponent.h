#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/board/LevelMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/BackDispatchers.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {
class AnimateStarComponent;
namespace play {
class Session;
}
} // namespace game

namespace game::ui {

class AnimateText;
class SwitchImage;
class SwitchesImage;

/// How the next score change treats newly earned stars.
enum class FlyStarState { Fly = 0, NotFly = 1, Intercept = 2 };

/// The heads-up bar at the top of the play screen: the goal counter, the counting score, the star
/// bar whose marks light (with flying stars) as the score passes the level's thresholds, the
/// level-mode icon and the pause button; in a coin level the challenge's day and month instead.
/// It pauses the game from its button and the back key. Main thread only.
class TopUIComponent : public engine::Behaviour, public IBackDispatcher {
public:
    static constexpr float StarTimeSeconds = 1.4f; ///< the session's wait for the flight
    static constexpr float StarGapSeconds = 0.1f;
    static constexpr float StarTailSeconds = 1.6f;

    /// The top bar of the play screen, or nullptr.
    static TopUIComponent* Current() noexcept { return s_current->Get(); }
    /// The first flying-star template for a flight from `stars` to `newStars`.
    static int FirstTemplate(int stars, int newStars) noexcept { return newStars - stars == 2 ? 1 : 0; }

    void ResetState(bool switchSkin);
    void RefreshTopUICounter();
    void OnGemCollected();
    void UpdateRatingStar();
    engine::Routine PlayStarAnimationing(int stars, int newStars);
    engine::Routine PlayStarAnimation(engine::Handle<play::Session> session, int stars, int newStars);
    void SetStarHighlight(int index);
    engine::SceneObject* GetStar(int index) const;
    void ResetStarsState();
    void CancelStarAnimation();
    void SetSkinDifficult();
    void SetLevelMode(LevelMode levelMode);
    void PauseButtonDown();
    bool HandleBackDispatch() override;
    void TopUIActive(bool isShow);
    void StartReset();
    void DoCounterBarAnimation();
    void ShowTopUI(bool isShow);
    void OnUserInputDown();
    void OnUserInputUp();
    engine::Vector3 GameModePosition() const;
    engine::Vector3 GetGroupIconPosition() const { return GameModePosition(); }

    FlyStarState starState = FlyStarState::Fly;
    int OldStar() const noexcept { return oldStar; }
    bool IsEnd() const noexcept { return isEnd; }
    bool StarRoutineRunning() const noexcept { return StarRoutine.IsRunning(); }
    AnimateStarComponent* AnimateObject(int slot) const;
    engine::CanvasGroup* Group() const noexcept { return _Group.Get(); }
    LevelMode CurrentLevelMode() const noexcept { return levelMode; }

    engine::Handle<engine::Text> _GameCounter;
    engine::Handle<engine::Text> _GameCounterHard;
    engine::Handle<SwitchesImage> _VerticalLine;
    engine::Handle<SwitchesImage> _BubbleCollectBg;
    engine::Handle<SwitchesImage> _ProgressImageBg;
    engine::Handle<SwitchesImage> _GroupSprite;
    engine::Handle<SwitchesImage> _PauseButtonSprite;
    engine::Handle<SwitchesImage> bgMask;
    engine::Handle<SwitchesImage> _Star1Sprite;
    engine::Handle<SwitchesImage> _Star2Sprite;
    engine::Handle<SwitchesImage> _Star3Sprite;
    engine::Handle<engine::Image> _ProgressImage;
    engine::Handle<SwitchImage> _LevelModeIcon;
    engine::Handle<SwitchImage> _BubbleCollectImage;
    engine::Handle<AnimateText> _ScoreText;
    engine::Handle<AnimateText> _ScoreTextHard;
    engine::Handle<AnimateText> _ScoreTextSuperHard;
    engine::Handle<engine::SceneObject> _StateObject;
    engine::Handle<engine::SceneObject> startRoot;
    engine::Handle<engine::SceneObject> pauseGo;
    engine::Handle<engine::Text> CoinDayTxt;
    engine::Handle<engine::Text> CoinMonthTxt;
    std::vector<engine::Handle<engine::SceneObject>> commongos;
    std::vector<engine::Handle<engine::SceneObject>> coingos;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    SwitchesImage* StarMark(int index) const;
    /// The bar is laid out for a normal level (local x `normalX`); the object goes `x - normalX` from there.
    static void SetX(const engine::Handle<engine::SceneObject>& object, float x, float normalX,
                     std::optional<float>& laidOutX);
    std::optional<float> m_starsX;
    std::optional<float> m_pauseX;

    engine::Handle<engine::CanvasGroup> _Group;
    engine::Tween tween;
    engine::Tween activetween;
    LevelMode levelMode = LevelMode::BUBBLE_EMIT;
    engine::RoutineHandle StarRoutine;
    bool isEnd = false;
    std::array<engine::Handle<AnimateStarComponent>, 3> animateObjects;
    int oldStar = 0;
    bool isShow = true;
    EventConnection m_scoreChanged;
    EventConnection m_newLevel;
    /// Star flights held back while the word queue shows, started when it drains (ID_MESSAGE_END).
    std::vector<std::pair<int, int>> m_heldFlights;
    ScopedEventConnection m_messageEnd;

    void StartHeldFlights();

    static inline engine::ProcessState<engine::Handle<TopUIComponent>> s_current{"game::ui::TopUIComponent::s_current"};
};

} // namespace game::ui
