/*
 * Keeps the wheel's daily limit as two stored integers, a UTC day number and the spins counted for
 * that day. The count has meaning only together with its day: a read on another day gives 0 and
 * writes nothing, and the next counted spin replaces the old count.
 */
#include "progression/wheel/TurnTableManager.h"

#include "engine/io/PlayerPrefs.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "ui/widgets/GameTime.h"

namespace game::progression {

using engine::PlayerPrefs;

bool TurnTableManager::UnlockedTurnTable() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr && role->TopestLevel() >= UnlockTopestLevel;
}

int TurnTableManager::Today() {
    using ui::UI::DateTime;
    using ui::UI::GameTime;
    const DateTime now{GameTime::GetTimestamps() * DateTime::TicksPerMillisecond, ui::UI::DateTimeKind::Utc};
    return GameTime::GetDeltaDays(now);
}

int TurnTableManager::GetTurnTableCount() {
    return PlayerPrefs::GetInt(KeyTurnTableDay, 0) == Today() ? PlayerPrefs::GetInt(KeyTurnTableCount, 0) : 0;
}

bool TurnTableManager::HaveTurnTableCount() { return GetTurnTableCount() < SpinsPerDay; }

void TurnTableManager::CountTurnTable() {
    const int today = Today();
    int count = 1;
    if (today == PlayerPrefs::GetInt(KeyTurnTableDay, 0)) {
        count = PlayerPrefs::GetInt(KeyTurnTableCount, 0);
        if (count > 1) {
            return;
        }
        ++count;
    } else {
        // The day and a count of 1 are written together; moving the day alone would bring the old
        // day's count back to life.
        PlayerPrefs::SetInt(KeyTurnTableDay, today);
    }
    PlayerPrefs::SetInt(KeyTurnTableCount, count);
}

} // namespace game::progression
