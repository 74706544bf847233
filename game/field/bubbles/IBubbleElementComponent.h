#pragma once

#include "game/field/bubbles/BubbleElementExtension.h"

namespace game {

class BubbleComponent;

/// A component that marks one cell element on a bubble (the missile target, ...).
class IBubbleElementComponent {
public:
    virtual ~IBubbleElementComponent() = default;
    virtual bool IsVisible() const = 0;
    virtual BubbleComponent* Bubble() const = 0;
    virtual BubbleElement ElementType() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void OnInitialize(BubbleElement element, BubbleComponent* bubble) = 0;
    virtual void OnRecycle() = 0;
};

} // namespace game
