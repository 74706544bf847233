#pragma once

#include "engine/Object.h"
#include "game/effects/Fwd.h"
#include "game/foundation/Fwd.h"

#include <functional>
#include <utility>

namespace game {

/// What the playground objects read of the level play and of the services around it, which live in
/// the layers above. The play screen's session sets its pool manager when it is made and clears it
/// when it goes; the sound service installs its hook. Tests set both and call Reset.
///
/// A pool manager of none stands for "no session": pooled effects then remove themselves instead
/// of going back to a pool.
class EffectsContext {
public:
    /// The current session's pool manager, or nullptr without a session (or once it is destroyed).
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

    /// No session, no sound.
    static void Reset() noexcept;

private:
    static engine::Handle<ObjectPoolManager> s_poolManager;
    static AttachmentSound s_attachmentSound;
};

} // namespace game
