#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Lays its active children out left to right, `spacing` canvas units apart, from its left edge
/// (each child's rect transform anchored and pivoted on its left middle). It arranges them in the
/// frame's late step, so the drawing path shows the row.
class HorizontalLayoutGroup : public Behaviour {
public:
    float spacing = 0;
    float paddingLeft = 0;

    /// Places the children now.
    void SetLayoutHorizontal() {
        float x = paddingLeft;
        for (const auto& child : gameObject()->children()) {
            if (!child->activeSelf()) {
                continue;
            }
            auto* rect = child->GetComponent<RectTransform>();
            if (rect == nullptr) {
                continue;
            }
            rect->anchorMin = {0, 0.5f};
            rect->anchorMax = {0, 0.5f};
            rect->pivot = {0, 0.5f};
            rect->anchoredPosition = {x, 0};
            x += rect->sizeDelta.x + spacing;
        }
    }
    void LateUpdate() override { SetLayoutHorizontal(); }
};

} // namespace engine
