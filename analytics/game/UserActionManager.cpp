/*
 * Turns what the play wrote into the static fields during a shot into a score and events, and adds
 * a level's score to a stored total after a win. `SetEachRound` runs per bubble shot and
 * `SetEachLevel` after a win, before `ResetData` clears the score for the next level.
 */
#include "analytics/game/UserActionManager.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"

#include <exception>

namespace game {

namespace {

const engine::ResetOnce reset{"UserActionManager", [] { UserActionManager::ResetAll(); }};

int CurrentLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->CurrentLevel : 0;
}

} // namespace

bool UserActionManager::IsBossLevel() { return GameManager::GameData().LevelMode == LevelMode::BEAT_BOSS; }

void UserActionManager::SetEachRound() {
    if (IsBossLevel()) {
        return;
    }
    // Zero means the shot matched nothing: it advances the index but earns no points, even with
    // bounces or a swap.
    const int a = orphans + connections;
    if (a == 0) {
        ++bulletIndex;
        return;
    }
    // With 3 falls, `a` at 2, a swap and one bounce this adds 1 + 1 + 0.5 + 0.5 = 3. It stands
    // before the reports, so a failing one does not cost the points.
    score += (fallCount > 0 ? 1.0f : 0.0f) + (a >= 2 ? 1.0f : 0.0f) + (isSwitch ? 0.5f : 0.0f) +
             0.5f * static_cast<float>(reflexCount);
    try {
        // Both numbers are shown from 1: level 4 with `bulletIndex` 6 gives "5_7".
        const std::string shootId = std::to_string(CurrentLevel() + 1) + "_" + std::to_string(bulletIndex + 1);
        if (isSwitch) {
            Analytics::Get().SendPopBySwitch(shootId);
        }
        if (reflexCount > 0) {
            Analytics::Get().SendPopByBounce(shootId, reflexCount);
        }
        if (fallCount > 0) {
            Analytics::Get().SendDrop(shootId, fallCount);
        }
        ++bulletIndex;
    } catch (const std::exception& error) {
        // A report that fails leaves the shot uncounted; the play goes on.
        engine::Console::LogWarning(std::string("UserActionManager: ") + error.what());
    }
}

void UserActionManager::SetEachLevel() {
    if (IsBossLevel()) {
        return;
    }
    const RoleComponent* role = GameManager::Role();
    const int level = CurrentLevel();
    // The level counts from 0, so 3 is the first that scores; one below the player's highest is a
    // repeat and adds nothing.
    if (level <= 2 || role == nullptr || level < role->TopestLevel()) {
        return;
    }
    const float total = engine::PlayerPrefs::GetFloat(ScoreKey, 0.0f) + score;
    engine::PlayerPrefs::SetFloat(ScoreKey, total);
    Analytics::Get().SetUserBehavior(total);
}

// Leaves `isSwitch`, `reflexCount` and `fallCount` as they are; `ResetAll` clears those as well.
void UserActionManager::ResetData() {
    score = 0;
    bulletIndex = 0;
    lastMaxBubbleCount = maxBubbleCount = 0;
    orphans = 0;
    connections = 0;
}

void UserActionManager::SetMaxBubbleCount(int count) {
    lastMaxBubbleCount = maxBubbleCount;
    maxBubbleCount = count;
}

void UserActionManager::SubmitEvent(int id) {
    const std::string key = std::string(BehaviorDonePrefix) + std::to_string(id);
    if (engine::PlayerPrefs::HasKey(key)) {
        return;
    }
    // Marked before sending, so an id goes out at most once, even if the send fails.
    engine::PlayerPrefs::SetInt(key, 1);
    Analytics::Get().SendBehaviorDone(id);
}

void UserActionManager::ResetAll() {
    ResetData();
    isSwitch = false;
    reflexCount = 0;
    fallCount = 0;
    tempMaxBubbleCount = 0;
}

} // namespace game
