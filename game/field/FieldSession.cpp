/*
 * Gives nullptr both without a session and for another session type.
 */
#include "game/field/FieldSession.h"

#include "game/foundation/hub/GameManager.h"

namespace game {

FieldSession* FieldSession::Current() { return dynamic_cast<FieldSession*>(GameManager::Session()); }

} // namespace game
