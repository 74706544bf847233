#include "game/effects/attachments/AttachmentKinds.h"

#include "game/field/BubbleComponent.h"
#include "game/foundation/BubbleFlags.h"

namespace game {

void MetalAttachment::OnAttachToBubble() {
    const BubbleComponent* bubble = Bubble();
    _interrupted = bubble != nullptr && bubble->HasFlag(BubbleFlags::MetalState);
}

} // namespace game
