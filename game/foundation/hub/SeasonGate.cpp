/*
 * Without a role component the season counts as locked; otherwise level 29 is refused and 30
 * passes.
 */
#include "game/foundation/hub/SeasonGate.h"

#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"

namespace game {

bool SeasonGate::UnlockedSeason() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr && role->TopestLevel() >= UnlockLevel;
}

} // namespace game
