#pragma once

#include "game/foundation/board/LevelMode.h"

namespace game {

struct Level;

/// The state of the level being played: bullets, counters, stars, score and the play id with which
/// asynchronous work recognises its own play. One for the process (GameManager::GameData()); reset
/// for every level. Main thread only.
class GameData {
public:
    /// Clears the per-play state and starts a new play (new SessionId); posts HIDE_TIPS.
    void ResetStateData();
    /// ResetStateData, then also forgets the level's copy.
    void Reset();
    /// `abilityBullets` above 0 replaces the level's bullet count.
    void CopyLevelData(const Level& data, int abilityBullets, bool isDifficult);

    int BubblesCount() const noexcept { return _gameBubblesCount; }
    /// Posts ID_COUNTER_CHANGED when the value changed in a BUBBLE_EMIT level.
    void SetBubblesCount(int value);
    int TreasureCount() const noexcept { return _gameTreasureCount; }
    /// Posts ID_COUNTER_CHANGED when the value changed in a DIAMOND_COLLECT level.
    void SetTreasureCount(int value);

    /// Takes the built field's counts as the level's totals.
    void RecordCounter() noexcept;
    int GetEmitBubbles() const noexcept { return UsedBullet + _maxBubbles; }
    /// Bullets won during the play or given by a revive.
    void IncrementBullet(int count) noexcept;
    float GetBulletPercent() const;
    void GenerateSessionId() noexcept;

    float CompleteRate() const noexcept;
    /// Stores Stars and returns the star bar's fill (0.2 at one star, 0.593 at two, 1 at three).
    float CalculateStars() noexcept;
    int AdvanceCalculateStars() const noexcept;
    /// Decides victory or defeat of a running level; true when it did.
    bool CheckGameState();

    int UsedBullet = 0;
    int CostProps = 0;
    bool Retry = false;
    bool Difficult = false;
    bool ExHard = false;
    int Star1 = 0;
    int Star2 = 0;
    int Star3 = 0;
    int BossVolume = 0;
    int SessionId = 0;
    int BulletCount = 0;
    game::LevelMode LevelMode = game::LevelMode::BUBBLE_EMIT;
    int Props = 0; ///< LevelProps mask of the level
    int GemCount = 0;
    int Scores = 0;
    int Stars = 0;
    int PlayOnCount = 0;

private:
    int _maxBullet = 0;
    int _maxBubbles = 0;
    int _maxTreasureCount = 0;
    int _gameBubblesCount = 0;
    int _gameTreasureCount = 0;
};

} // namespace game
