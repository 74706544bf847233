#pragma once

#include "game/foundation/signals/Semaphore.h"

namespace game {

class BubbleComponent;

/// What a cut-off bubble carries when it flies to a new cell instead of falling (the canary).
class IFallingReLocator {
public:
    virtual ~IFallingReLocator() = default;
    /// Takes the bubble out of its cell.
    virtual void StartFalling(BubbleComponent* bubble) = 0;
    /// Flies the bubble to a free cell; completes once it has arrived.
    virtual SemaphorePtr Relocate(BubbleComponent* bubble) = 0;
};

} // namespace game
