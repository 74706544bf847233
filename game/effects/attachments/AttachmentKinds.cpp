#include "game/effects/attachments/AttachmentKinds.h"

#include "game/effects/pools/BubbleBehaviour.h"
#include "game/foundation/BubbleFlags.h"

namespace game {

void MetalAttachment::OnAttachToBubble() {
    const BubbleBehaviour* bubble = Bubble();
    _interrupted = bubble != nullptr && bubble->HasFlag(BubbleFlags::MetalState);
}

} // namespace game
