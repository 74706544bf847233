#pragma once

#include "engine/core/Task.h"
#include "engine/media/Animation.h"
#include "engine/scene/Object.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/foundation/signals/Semaphore.h"

#include <vector>

namespace game {

class BigCoinEdgeBubble;

/// BIG_COIN_MAIN: the centre of a coin level's big coin. Bursting it, or its losing support, ends
/// the coin level: the board slides into view, the coin bursts and a wave kills every bubble left,
/// outward from it; then the level play decides victory or defeat (ID_CHECK_GAME_STATE). The
/// windows take no input from the burst until the wave is over. The coin never falls.
class BigCoinMainBubble final : public DynamicBubbleComponent {
public:
    static constexpr const char* SelectionName = "Selection";
    static constexpr const char* BoomName = "Boom";
    static constexpr const char* SquareName = "Square";
    static constexpr const char* DefaultClip = "Default";
    static constexpr float ShakeDelaySeconds = 0.2f; ///< real time
    static constexpr int ShakeLevel = 3;
    static constexpr float ShakeSeconds = 1.0f;
    static constexpr float BurstSeconds = 0.7f;      ///< game time from the burst to the wave
    static constexpr float WaveStepSeconds = 0.035f; ///< real time per step of distance
    static constexpr float EndSeconds = 0.5f;        ///< game time after the wave starts ...
    static constexpr float EndStepSeconds = 0.05f;   ///< ... plus this per step of the farthest bubble
    static constexpr float SlowMoveDistance = 2.5f;
    static constexpr float SlowMoveFactor = 0.4f;

    /// The edges of the coin, given by the level build.
    std::vector<engine::Handle<BigCoinEdgeBubble>> bigCoinEdgeBubbles;
    engine::Handle<engine::SceneObject> SelectionGo;
    engine::Handle<engine::ParticleSystem> BoomGo;
    engine::Handle<engine::Animation> Animation;
    engine::Handle<engine::SceneObject> Square;
    bool IsExploding = false;

    void Awake() override;
    void OnInitialized(IBubblePools* pool) override;
    /// Ends the coin level; nothing else bursts with it, no follow event.
    FollowEvent Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) override;
    /// Ends the coin level instead of falling: false.
    bool StartFalling(int fallingStreak) override;

    /// Starts the ending without waiting for it. A second call before the coin has burst repeats
    /// the sound and the shake; only one ending gets past the slide.
    void CoinLevelEnd();
    /// Slides the board to a world height; the signal completes when it is there.
    SemaphorePtr SetBoardComponentPosition(float offset);
    /// The board height the coin bursts at.
    static float TargetBoardHeight();
    /// The wave's step count from the coin's cell to a cell.
    static int WaveDistance(int coinRow, int coinColumn, int row, int column) noexcept;

    // The coin level's big coin, as the level build links it and the rules ask about it.
    /// The level build's link: the main bubble, its edges and the edges' main bubble.
    static void Link(BigCoinMainBubble& main, const std::vector<BubbleComponent*>& edges);
    /// The linked main bubble of the current play, or nullptr once it is gone.
    static BigCoinMainBubble* Current();
    /// The coin level has ended: its main bubble is gone.
    static bool IsCoinLevelEnd();
    /// The main bubble exists and is bursting: the shooter takes no touch.
    static bool IsCoinExploding();
    /// The cells of the linked edges.
    static const std::vector<int>& EdgeIds();

private:
    engine::Task<void> CoinLevelEndAsync();
};

/// BIG_COIN_EDGE: a piece of the big coin's ring; it bursts as a plain special bubble and its
/// follow operator then bursts the main piece.
class BigCoinEdgeBubble final : public DynamicBubbleComponent {
public:
    /// The main piece, given by the level build.
    engine::Handle<BigCoinMainBubble> bigCoinMainBubble;
};

/// Fills the level play's big-coin seams (the link, the coin lookup of the aim) and the coin
/// level's end tests. Called by the effects' install function.
void InstallBigCoinSeams();

} // namespace game
