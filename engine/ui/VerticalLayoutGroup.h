#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Lays its active children out top to bottom, `spacing` canvas units apart, from its top edge
/// below `paddingTop`, each centred across (anchored and pivoted on its top middle), and makes its
/// own height the rows' total so a scroll view around it knows how far it scrolls. It arranges them
/// in the frame's late step; `SetLayoutVertical` places them at once.
class VerticalLayoutGroup : public Behaviour {
public:
    float spacing = 0;
    float paddingTop = 0;

    void SetLayoutVertical() {
        float y = paddingTop;
        bool any = false;
        for (const auto& child : gameObject()->children()) {
            if (!child->activeSelf()) {
                continue;
            }
            auto* rect = child->GetComponent<RectTransform>();
            if (rect == nullptr) {
                continue;
            }
            if (any) {
                y += spacing;
            }
            any = true;
            rect->anchorMin = {0.5f, 1};
            rect->anchorMax = {0.5f, 1};
            rect->pivot = {0.5f, 1};
            rect->SetAnchoredPosition({0, -y});
            y += rect->sizeDelta.y;
        }
        // A box of its own height (not stretched with its parent) becomes as tall as its rows.
        if (auto* own = gameObject()->GetComponent<RectTransform>();
            own != nullptr && own->anchorMin.y == own->anchorMax.y) {
            own->sizeDelta.y = y;
        }
    }
    void LateUpdate() override { SetLayoutVertical(); }
};

} // namespace engine
