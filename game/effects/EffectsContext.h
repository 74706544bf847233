#pragma once

#include "engine/Object.h"
#include "game/effects/Fwd.h"
#include "game/foundation/Fwd.h"

#include <functional>
#include <utility>

namespace game {

/// What the playground objects read of the level play and of the services around it, which live in
/// the layers above. The level play registers the pool manager it makes with the play screen; the
/// sound service installs its hook. Tests set both and call Reset.
///
/// "No session" is the game manager's: without a current play (GameManager::Session) the pools are
/// out of reach, and pooled effects remove themselves instead of going back to a pool.
class EffectsContext {
public:
    /// The registered pool manager while a play is current; nullptr without a session, without a
    /// registered manager or once it is destroyed.
    static ObjectPoolManager* PoolManager() noexcept;
    static void SetPoolManager(ObjectPoolManager* poolManager) noexcept;

    /// Plays an attachment kind's explosion sound.
    using AttachmentSound = std::function<void(BubbleAttachment)>;
    static void SetAttachmentDetachSound(AttachmentSound sound) { s_attachmentSound = std::move(sound); }
    static void OnAttachmentDetach(BubbleAttachment kind) {
        if (s_attachmentSound) {
            s_attachmentSound(kind);
        }
    }

    /// No pool manager, no sound.
    static void Reset() noexcept;

private:
    static engine::Handle<ObjectPoolManager> s_poolManager;
    static AttachmentSound s_attachmentSound;
};

} // namespace game
