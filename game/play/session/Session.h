#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"
#include "game/field/FieldSession.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/Node.h"
#include "game/field/board/RoundResult.h"
#include "game/field/cascade/ChainRing.h"
#include "game/foundation/board/LevelMode.h"
#include "game/foundation/settings/AssetRef.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/signals/Semaphore.h"
#include "game/play/PlayServices.h"
#include "game/play/session/ISessionPool.h"
#include "game/play/shooter/BubbleShooter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

class BubbleShooter;
class GameData;
namespace Algorithm {
class TableAlgorithm;
}
struct StartAnimationCondition;
struct ExtrusionCondition;
struct Level;
struct BubbleData;
enum class ShooterMode : std::int32_t;

namespace play {

/// The play screen's hub: one play of a level at a time. It is made with the play scene, becomes
/// the game manager's current session, builds the walls the bullets bounce on, turns a level record
/// into a field of pooled bubbles with the level's scores and state, places the board, forwards the
/// player's pointer to the shooter and runs the enter-level sequence that hands the play to the
/// shooter. Every other part of the play reaches the field, the shooter and the pools through it.
///
/// The scene references below are set by the scene's author before the object is first enabled.
/// Main thread only.
class Session : public FieldSession {
public:
    static constexpr const char* BoundariesName = "Boundaries";
    static constexpr const char* TopWoodName = "topWood";
    static constexpr const char* TopWallName = "TopWall";
    static constexpr const char* SideWallTag = "SideWall";
    static constexpr const char* TopWallTag = "TopWall";
    /// A press becomes an aim once the pointer is more than this far (world units) from where it began.
    static constexpr float DragThreshold = 0.15f;
    /// Seconds between two starts of the player's plays that still count as one active session.
    static constexpr std::int64_t ActiveWindowSeconds = 1200;

    /// The two per-level scores.
    struct LevelScores {
        int bubbleScore = 0;  ///< per burst bubble
        int fallingScore = 0; ///< per dropped bubble
        friend bool operator==(const LevelScores&, const LevelScores&) = default;
    };

    /// The score of one burst and one dropped bubble for a level index: m × (Star3 ÷ placed × 0.7)
    /// and m × (Star3 ÷ placed × 1.5), in single precision and truncated, with m = 1.6 below level
    /// index 50 and 1.0 from 50. A level without placed bubbles scores 0 for both.
    static LevelScores ComputeLevelScores(int level, int star3, int placed);

    /// A revive was just granted; the shooter's round end skips its five-bullets warning once.
    static inline engine::ProcessState<bool> isRevice{"game::play::Session::isRevice", false};

    Session();
    ~Session() override;

    // Play of a level.
    /// Starts a play of the level. Throws runtime::NotSupportedError for a boss play.
    void LoadLevel(int level, bool isTry);
    /// Builds the field and the level state, then starts the enter-level sequence.
    void LoadLevelImpl(int level);
    /// Clears the counters, the field and the shooter for a new play (state IDLE).
    void ResetGameState();
    /// Unlocks the boosters the current level introduces.
    void IsPropLock();
    /// The profile's active flag and active time.
    void judgeAppIsActive();
    /// Raises the board by one row height (the level's top row is empty).
    void IgnoreOneLine();
    /// Places the board for the first shot.
    void SetBoardComponentPosition();
    /// The board's world y for a field of `rows` rows (`hurricaneRow`: its last row holds a hurricane).
    static float BoardTargetY(int rows, bool hurricaneRow, bool ignoreOneLine);

    // Score and field.
    /// A burst bubble (negative score) adds the level's bubble score, a dropped one its falling
    /// score; nothing during the victory bonus or once the play changed. `position` and `id` are
    /// not read.
    void IncrementBubbleScore(engine::Vector3 position, int score, int id) override;
    /// Takes the bubble out of the field and out of the goal counters.
    void ClearBubble(BubbleComponent& bubble) override;
    int FallingBatterCount() const override { return _fallingBatterCount; }

    // The shot's cascade (SessionCascade.cpp).
    /// Starts the cascade of one shot; it runs by itself to its end (the caller does not wait).
    /// `chainSignal` completes once the shot's rings are queued; `collected`: drops charge the bomb.
    void StartLoop(AsyncSemaphorePtr chainSignal, bool collected);
    /// The flood fill of a placed shot bubble: queues its rings or plays the miss; completes the signal.
    void CalculateExplosive(BubbleComponent& bubble, engine::Vector3 direction, AsyncSemaphorePtr semaphore);
    /// A booster's fill: queues its rings or ends the combo; completes the signal.
    void StartSkillRound(std::unique_ptr<Algorithm::RoundResult> result, AsyncSemaphorePtr semaphore);
    /// A shot that placed nothing.
    void OnInvalidateShoot(AsyncSemaphorePtr semaphore);
    void CheckParasitic(Chain& chain, LoopTransaction& transaction) override;
    engine::Task<void> LoopChecking(bool collected) override;
    /// Drops the bubbles left without support.
    SemaphorePtr DropOutTractionBubbles(bool needCollected);
    /// Scrolls the board to its target height (`flag` is not read).
    SemaphorePtr MoveToCorrectPosition(bool flag = false);
    engine::Task<void> PostEffect() override;
    /// Play-behaviour telemetry of the shot's same-coloured groups.
    void CheckMultiConnection(const Algorithm::Node<Algorithm::ChainRing>* node, const BubbleComponent& bubble);
    void OnNotMatches() {}

    // Combos, booster charging and hit waves (SessionCombos.cpp).
    void OnCombSuccessive(bool skill);
    void ShowCombSuccessive();
    void InterruptedComb();
    void ClearRocketComb();
    void ClearBombComb();
    /// One collected dropped bubble (or more) reached the bomb gauge.
    void BombFillAmount(int count);
    bool TestBombCollected(int count) const;
    /// One more cascade in a row in which bubbles fell.
    int StartFalling() override { return ++_fallingBatterCount; }
    int FallingBatter() const noexcept { return _fallingBatterCount; }
    void SetPostMatchCount() {}
    /// The round just completed: a match in it raises the rocket streak while the play runs. The
    /// match flag is consumed either way. The shooter calls it at its round completion.
    void OnRoundCompletedComb();
    /// Pushes the bubbles around the placed shot bubble out and back, layer by layer; the bubble
    /// itself moves along the bullet's direction when that is not zero.
    void ShowWaveAnimationOnNotMatches(BubbleComponent& bubble, engine::Vector3 bulletDir);
    /// Moves the target out along `direction` (normalised) and back with the condition's timing;
    /// the sequence stops by itself once the bubble's object is gone. Nothing for a null target.
    static void WaveWithExtrusion(BubbleComponent* target, engine::Vector3 direction,
                                  const ExtrusionCondition& extrusion);
    /// A neighbour cell of `id` holds a hurricane bubble.
    bool NearbyHurrience(int id) const;
    /// Five bullets won from a rewarded advertisement, handed over when the revive effect ends.
    void RewardBulletAnimation();
    /// The bought booster of `mode` flies to its button, then `callback` runs. `sprite` is not read.
    void StartPropAnimation(ShooterMode mode, const std::string& sprite, std::function<void()> callback);
    bool IsCombSuccessive() const noexcept { return isCombSuccessive; }
    void SetCombSuccessive(bool value) noexcept { isCombSuccessive = value; }
    int StreakBatterCount() const noexcept { return _streakBatterCount; }
    /// The bomb gauge: collected drops since the last charge.
    int FallingCount() const noexcept { return _fallingCount; }
    int GuideCount() const noexcept { return _guideCount; }
    /// The bomb-guide counter the falling adds to (FieldServices::GuideCounter).
    int& GuideCounter() noexcept { return _guideCount; }

    // End of a play (SessionEnd.cpp).
    void CheckGameState();
    void SwitchGameState();
    void OnVictory();
    void OnDefeat();
    void OnReceiveSkipEvent();
    /// A revive: gives `count` bullets back.
    void Recovery(int count);
    void Retry();
    void NextLevel(bool isNext);
    static void HomeBack();
    static void HomeBacked();
    /// Covers the screen, then reloads the level as a retry; GameData::Retry holds for the new play.
    engine::Routine RetryCoroutine(int level);
    /// Covers the screen, then loads the level as a new play.
    engine::Routine NextCoroutine(int level);
    /// The level-end bullet show of the scene (a LevelEndController), or none.
    engine::Handle<engine::Behaviour> levelEndController;
    /// Sets the bomb gauge, as a scripted or restored play needs it before its end.
    void SetFallingCount(int count) noexcept { _fallingCount = count; }

    // Pointer input of the play area, at the pointer's world point.
    void InputswitchDown(engine::Vector3 pointer);
    void InputswitchMove(engine::Vector3 pointer);
    void InputswitchUp(engine::Vector3 pointer);
    void InputDown(engine::Vector3 pointer);
    void InputMove(engine::Vector3 pointer);
    void InputUp(engine::Vector3 pointer);
    /// A tap: swaps the bullets through the shoot modes.
    void InputSwitch();
    /// The cancel control: back to the bubble shoot mode.
    void OnCancel();
    /// Hooks for floating score and status texts; they show nothing.
    void ShowScore(engine::Vector3 /*position*/, int /*score*/) {}
    void ShowStatus(engine::Vector3 /*position*/, const std::string& /*status*/) {}

    // Enter-level sequence.
    /// Places the board, makes the first bullets and hands over to the enter animation once the
    /// screen is uncovered; nothing is awaited by the caller.
    void FrontEnterLevelAnimation();
    /// Fades the cover out, then starts the enter animation.
    void CloseCoverImage();
    /// Removes the start-up screen, then starts the enter animation.
    void CloseLauncherGO();
    /// Shrinks the bottom rows' bubbles before they pop in.
    void StartHideBubble();
    /// Starts the pop-in of the bottom rows and answers its length in seconds.
    float DoBoostAnimation();
    /// The pop-in's start delay of a bubble in row `r`, column `column` (lo: the row above the
    /// animated rows), before the settings' own delay: the step count s of the wave.
    static int BoostStep(int row, int column, int lo);
    void ShowWallSprite();
    void HideWallSprite();

    /// Instantiates the template under the parent, or under this session's object when none.
    engine::SceneObject* Instantiate(const PrefabRef& prefab, engine::SceneObject* parent);

    // Accessors.
    engine::Camera* MainCamera();
    ISessionPool* PoolManager() const;
    engine::SceneObject* BoardComponent() const noexcept { return _board.Get(); }
    engine::SceneObject* BubblesParent() const noexcept { return bubbles.Get(); }
    BubbleTable& DataSet() noexcept { return _dataSet; }
    const BubbleTable& DataSet() const noexcept { return _dataSet; }
    Algorithm::TableAlgorithm& TableAlgorithm() noexcept { return *_tableAlgorithm; }
    BubbleShooter* Shooter() const noexcept { return _shooter.Get(); }
    engine::SceneObject* TopWall() const noexcept { return _topWall.Get(); }
    engine::SceneObject* Boundary() const noexcept { return boundary.Get(); }
    engine::SceneObject* UIParent() const noexcept { return _uiParent.Get(); }
    int GuideStep() const noexcept { return _guideStep; }
    void SetGuideStep(int value) noexcept { _guideStep = value; }
    bool FirstRainbow() const noexcept { return _firstRainbow; }
    void SetFirstRainbow(bool value) noexcept { _firstRainbow = value; }
    bool FirstHLaser() const noexcept { return _firstHLaser; }
    void SetFirstHLaser(bool value) noexcept { _firstHLaser = value; }
    int CurrentShooterBubbleID() const noexcept { return _currentShooterBubbleID; }
    void SetCurrentShooterBubbleID(int id) noexcept { _currentShooterBubbleID = id; }
    bool IsMove() const noexcept { return isMove; }
    /// The victory bonus is being added: bursts and drops score nothing of their own meanwhile.
    bool VictoryAddScore() const noexcept { return _victoryAddScore; }
    void SetVictoryAddScore(bool value) noexcept { _victoryAddScore = value; }
    /// The camera's culling mask as found at creation.
    int CullingMask() const noexcept { return cullingMask; }

    // Scene references.
    engine::Handle<engine::SceneObject> gameReplayHand;
    /// The shooter object of the scene (the ring gun).
    engine::Handle<BubbleShooter> apertureShooter;
    /// Parent of every bubble on the board; its parent is the board.
    engine::Handle<engine::SceneObject> bubbles;
    /// The bullet-gift widget; its parent is the parent of tutorial overlays.
    engine::Handle<engine::SceneObject> bulletGift;
    /// The playground's pool manager (an ISessionPool).
    engine::Handle<engine::Behaviour> poolManager;
    /// Full-screen cover; its CanvasGroup's alpha fades.
    engine::Handle<engine::SceneObject> coverImage;
    std::string topSprite_normal;
    std::string topSprite_hard;
    /// The top wall decoration; its first child carries the sprite.
    engine::Handle<engine::SceneObject> WallSprite;
    /// BUBBLE_EMIT and DIAMOND_COLLECT are played; BEAT_BOSS is refused.
    LevelMode SessionType = LevelMode::BUBBLE_EMIT;
    engine::Handle<engine::SceneObject> guideController;
    engine::Handle<engine::SceneObject> inputManager;

    /// Star-fly time still to wait and when it started (written by the top bar).
    float playStarTime = 0;
    float playStarStartTime = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Loading a level (LoadLevelImpl's steps).
    /// What the layout's cells placed: bubbles, gem-carrying ones, and the ones the goal counts.
    struct PlacedCounts {
        int placed = 0;
        int treasures = 0;
        int counted = 0;
    };
    /// The level's data for the play (its bullets, with the difficulty experiment's), its boosters and
    /// the new-level event.
    void StartLevelData(int level, int index, const Level& record);
    /// The layout's bubbles from the pool, cell by cell, with the big coin linked.
    PlacedCounts PlaceBubbles(int level, const Level& record);
    /// One cell's bubble; an empty cell, or one the pool has no bubble for, stays empty.
    void PlaceCell(int level, int id, const BubbleData& cell, ISessionPool* pool, PlacedCounts& counts);
    /// The top wall above the first row, the board raised a row when that row is empty.
    void PlaceTopWall();
    /// The level's scores, goal counters, bullets and star guide; the play's state START.
    void ApplyLevelCounts(int level, const PlacedCounts& counts);

    // End of a play.
    engine::Task<void> CheckGameStateAsync();
    engine::Routine Victory();
    engine::Routine Defeat();
    /// Step 3 of the victory: the level's record, the ability data and the rank, errors logged.
    void SaveVictory();
    /// The cover fades in over 1 s, then 1 s of game time passes.
    engine::Routine CoverScreen();
    void ResetShooterRotation();

    void BuildWalls();
    void StartSession();
    void SetWallSpriteAlpha(float alpha);
    engine::SpriteRenderer* WallRenderer() const;
    engine::Routine FrontEnterLevelRoutine();
    engine::Routine CloseCoverRoutine();
    engine::Routine CloseLauncherRoutine();
    engine::Routine EnterLevelAnimation();
    /// The bottom rows the enter animation acts on: the first row (exclusive) above them.
    int BoostLowRow() const;
    const StartAnimationCondition& ConditionOf(const BubbleComponent& bubble, bool byObjects) const;

    // Per-play counters (the combo, booster-charge and end-of-play parts read and write them).
    std::int32_t _streakBatterCount = 0;
    std::int32_t _fallingCount = 0;
    std::int32_t _guideCount = 0;
    std::int32_t _fallingBatterCount = 0;
    bool isCombSuccessive = false;
    GameData* _gameData = nullptr;
    bool _firstHLaser = false;
    bool _firstRainbow = false;
    std::int32_t _guideStep = 0;
    bool _victoryAddScore = false;
    std::int32_t _currentShooterBubbleID = 0;
    engine::Vector3 startPosition{};
    bool isMove = false;

    BubbleTable _dataSet;
    std::unique_ptr<Algorithm::TableAlgorithm> _tableAlgorithm;
    engine::Handle<BubbleShooter> _shooter;
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::Camera> _mainCamera;
    engine::Handle<engine::SceneObject> _uiParent;
    engine::Handle<engine::SceneObject> _topWall;
    engine::Handle<engine::SceneObject> boundary;
    engine::Handle<engine::SceneObject> _board;
    int cullingMask = -1;
    bool isAwake = false;
    /// The level's big coin, collected while the field is built.
    BubbleComponent* _bigCoinMain = nullptr;
    std::vector<BubbleComponent*> _bigCoinEdges;
};

} // namespace play
} // namespace game
