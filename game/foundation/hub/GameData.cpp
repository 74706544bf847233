/*
 * Keeps the counters of one level play and turns them into stars, progress and the final result.
 * CopyLevelData belongs after a reset, which zeroes the bullet maximum, and RecordCounter belongs
 * after the field is built, since CompleteRate measures against its totals. During play the
 * setters announce counter changes, and CheckGameState compares the counters with the goal of the
 * level mode and moves GameManager to victory or defeat.
 */
#include "game/foundation/hub/GameData.h"

#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/guides/SkillGuide.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/Session.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/Level.h"

#include <climits>
#include <string>

namespace game {

void GameData::ResetStateData() {
    _maxBullet = 0;
    _maxBubbles = 0;
    _maxTreasureCount = 0;
    _gameBubblesCount = 0;
    _gameTreasureCount = 0;
    UsedBullet = 0;
    CostProps = 0;
    Retry = false;
    GemCount = 0;
    Scores = 0;
    Stars = 0;
    PlayOnCount = 0;

    SkillGuide::SkillGuideType = 0;
    hooks::Call(FoundationServices::Get().ResetUserActions);
    Session::isIgnoreOneLine = false;

    // SessionId is advanced, not cleared, so work begun in the previous play no longer matches.
    GenerateSessionId();

    // The bomb-collection guide belongs to level index 3 only.
    const RoleComponent* role = GameManager::Role();
    GuideComponent::firstGuideBombCollected = role == nullptr || role->CurrentLevel != 3;
    GuideComponent::firstGuideRocketCollected = false;
    GuideComponent::boomGuideMessageTip = false;
    GuideComponent::rocketGuideMessageTip = false;

    // Posted last, so subscribers already see the cleared counters and guide flags.
    EventBus::Instance().PostEvent<>(Events::HIDE_TIPS);
}

void GameData::Reset() {
    ResetStateData();
    Difficult = false;
    ExHard = false;
    Props = 0;
    _maxBullet = 0;
    _maxBubbles = 0;
    BulletCount = 0;
    LevelMode = game::LevelMode::BUBBLE_EMIT;
    Star1 = 0;
    Star2 = 0;
    Star3 = 0;
    BossVolume = 0;
}

void GameData::CopyLevelData(const Level& data, int abilityBullets, bool isDifficult) {
    Difficult = isDifficult;
    ExHard = data.isExHardLevel;
    // An ability count of 35 replaces a level's 30 bullets; 0 keeps the 30. The remaining and
    // maximum counts start equal, so the used count starts at 0.
    const int bullets = abilityBullets > 0 ? abilityBullets : data.bulletCount;
    BulletCount = bullets;
    _maxBullet = bullets;
    LevelMode = data.levelMode;
    Star1 = data.star1;
    Star2 = data.star2;
    Star3 = data.star3;
    Props = data.propsMask;
}

void GameData::SetBubblesCount(int value) {
    if (value == _gameBubblesCount) {
        return;
    }
    // The value is stored before the event goes out, so a subscriber reads the new count. In other
    // modes it is stored silently.
    _gameBubblesCount = value;
    if (LevelMode == game::LevelMode::BUBBLE_EMIT) {
        EventBus::Instance().PostEvent<>(Events::ID_COUNTER_CHANGED);
    }
}

void GameData::SetTreasureCount(int value) {
    if (value == _gameTreasureCount) {
        return;
    }
    _gameTreasureCount = value;
    if (LevelMode == game::LevelMode::DIAMOND_COLLECT) {
        EventBus::Instance().PostEvent<>(Events::ID_COUNTER_CHANGED);
    }
}

void GameData::RecordCounter() noexcept {
    _maxBubbles = _gameBubblesCount;
    _maxTreasureCount = _gameTreasureCount;
}

// Raises both counts so that the bullets used stay the same: with 10 of 30 left, adding 5 gives 15
// of 35, still 20 used.
void GameData::IncrementBullet(int count) noexcept {
    _maxBullet += count;
    BulletCount += count;
}

float GameData::GetBulletPercent() const {
    const int used = _maxBullet - BulletCount;
    Quenmark::Log::I("bullet percent", "used is " + std::to_string(used) + ", max is " + std::to_string(_maxBullet));
    return static_cast<float>(used) / static_cast<float>(_maxBullet);
}

// Starts again at 0 after INT_MAX, where adding 1 would overflow a signed int.
void GameData::GenerateSessionId() noexcept { SessionId = SessionId == INT_MAX || SessionId < 0 ? 0 : SessionId + 1; }

// The share of the recorded total that is gone: 10 bubbles left of 40 gives 0.75. Every mode but
// BUBBLE_EMIT measures treasures, and a total of 0 gives 0 instead of a division by zero.
float GameData::CompleteRate() const noexcept {
    if (LevelMode != game::LevelMode::BUBBLE_EMIT) {
        return _maxTreasureCount <= 0
                   ? 0.0f
                   : 1.0f - static_cast<float>(_gameTreasureCount) / static_cast<float>(_maxTreasureCount);
    }
    return _maxBubbles <= 0 ? 0.0f : 1.0f - static_cast<float>(_gameBubblesCount) / static_cast<float>(_maxBubbles);
}

float GameData::CalculateStars() noexcept {
    const int s = Scores;
    if (s < Star1) {
        Stars = 0;
        return static_cast<float>(s) / static_cast<float>(Star1) * 0.2f;
    }
    if (s < Star2) {
        Stars = 1;
        // Each segment is scaled to its share of the bar and added to the previous mark. With
        // Star1 1000 and Star2 2000, a score of 1500 gives 0.5 * 0.393 + 0.2, about 0.397.
        return static_cast<float>(s - Star1) / static_cast<float>(Star2 - Star1) * 0.393f + 0.2f;
    }
    if (s < Star3) {
        Stars = 2;
        return static_cast<float>(s - Star2) / static_cast<float>(Star3 - Star2) * 0.356f + 0.593f;
    }
    Stars = 3;
    return 1.0f;
}

// The same thresholds as CalculateStars, but Stars is left untouched.
int GameData::AdvanceCalculateStars() const noexcept {
    if (Scores < Star1) {
        return 0;
    }
    if (Scores < Star2) {
        return 1;
    }
    return Scores < Star3 ? 2 : 3;
}

bool GameData::CheckGameState() {
    GameManager* manager = GameManager::Instance();
    // Only STARTED is judged, so once a result is set a further call returns false.
    if (manager == nullptr || manager->State != GameState::STARTED) {
        return false;
    }
    bool victory = false;
    switch (LevelMode) {
    case game::LevelMode::BEAT_BOSS: victory = BossVolume <= 0; break;
    case game::LevelMode::DIAMOND_COLLECT: victory = GemCount >= _gameTreasureCount; break;
    case game::LevelMode::BUBBLE_EMIT: {
        const RoleComponent* role = GameManager::Role();
        const bool coinLevel = role != nullptr && role->CurrentLevel > 999999;
        // Coin levels are numbered from 1000000 and ask their own manager for the end; the bubble
        // count does not matter there.
        victory = coinLevel ? CoinLevelManager::Ins().IsCoinLevelEnd() : _gameBubblesCount <= 0;
        break;
    }
    default: return false;
    }
    // Victory is tested before the bullets, so reaching the goal with the last bullet wins.
    if (victory) {
        manager->SetGameState(GameState::VICTORY);
        // With a maximum of 30 and 8 bullets left, 22 were used; a defeat counts the whole
        // maximum.
        UsedBullet = _maxBullet - BulletCount;
        return true;
    }
    if (BulletCount <= 0) {
        manager->SetGameState(GameState::DEFEAT);
        UsedBullet = _maxBullet;
        return true;
    }
    return false;
}

} // namespace game
