#pragma once

#include "engine/scene/Object.h"
#include "game/effects/Fwd.h"
#include "game/foundation/Fwd.h"

namespace game {

/// The pool manager of the play screen, as the playground objects reach it. The play scene
/// registers the manager it makes; the playground asks the layers above through FieldServices and
/// PlayServices.
///
/// "No session" is the game manager's: without a current play (GameManager::Session) the pools are
/// out of reach, and pooled effects remove themselves instead of going back to a pool.
class EffectsContext {
public:
    /// The registered pool manager while a play is current; nullptr without a session, without a
    /// registered manager or once it is destroyed.
    static ObjectPoolManager* PoolManager() noexcept;
    static void SetPoolManager(ObjectPoolManager* poolManager) noexcept;

    /// No pool manager.
    static void Reset() noexcept;

private:
    static engine::Handle<ObjectPoolManager> s_poolManager;
};

} // namespace game
