#pragma once

#include "game/field/Semaphore.h"

namespace game {

class BubbleComponent;

/// An attachment that moves its bubble to another cell instead of letting it fall (the canary).
class IFallingReLocator {
public:
    virtual ~IFallingReLocator() = default;
    /// The bubble leaves its cell.
    virtual void StartFalling(BubbleComponent& bubble) = 0;
    /// Seats the bubble in a free cell; the signal completes when it has arrived.
    virtual SemaphorePtr Relocate(BubbleComponent& bubble) = 0;
};

} // namespace game
