#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Lays its active children out in rows of `constraintCount` cells from its top left corner, each
/// `cellSize` big and `spacing` apart, in sibling order. It arranges them in the frame's late step;
/// `ForceRebuild` places them at once (a caller that reads positions in the same frame).
class GridLayoutGroup : public Behaviour {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int constraintCount = 7; ///< columns

    void ForceRebuild() {
        const int columns = constraintCount > 0 ? constraintCount : 1;
        int index = 0;
        for (const auto& child : gameObject()->children()) {
            if (!child->activeSelf()) {
                continue;
            }
            auto* rect = child->GetComponent<RectTransform>();
            if (rect == nullptr) {
                continue;
            }
            const int row = index / columns;
            const int column = index % columns;
            rect->anchorMin = {0, 1};
            rect->anchorMax = {0, 1};
            rect->pivot = {0, 1};
            rect->sizeDelta = cellSize;
            rect->SetAnchoredPosition({column * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y)});
            ++index;
        }
    }
    void LateUpdate() override { ForceRebuild(); }
};

} // namespace engine
