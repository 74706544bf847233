/*
 * Opens the season once the role's TopestLevel reaches UnlockLevel; without a role it stays
 * locked.
 */
#include "game/foundation/SeasonManager.h"

#include "game/foundation/GameManager.h"
#include "game/foundation/RoleComponent.h"

namespace game {

bool SeasonManager::UnlockedSeason() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr && role->TopestLevel() >= UnlockLevel;
}

} // namespace game
