/*
 * Looks the play up afresh on each call, so callers see a change of session.
 */
#include "game/effects/follow/FollowSession.h"

#include "game/foundation/hub/GameManager.h"
#include "game/play/session/Session.h"

namespace game {

play::Session* FollowSession() { return dynamic_cast<play::Session*>(GameManager::Session()); }

} // namespace game
