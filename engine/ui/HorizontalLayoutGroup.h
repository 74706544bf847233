#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

/// Lays its active children out left to right, `spacing` canvas units apart, from its left edge
/// (each child's rect transform anchored and pivoted on its left middle). It arranges them in the
/// frame's late step when the row changed (a child added, shown, hidden or resized, the group's own
/// settings or width), so the drawing path shows the row and a tween may still move a child.
class HorizontalLayoutGroup : public Behaviour {
public:
    float spacing = 0;
    float paddingLeft = 0;
    /// The row centred in the group's width instead of starting at its left edge.
    bool centre = false;

    /// Places the children now.
    void SetLayoutHorizontal() {
        m_laidOut = Row();
        float x = paddingLeft;
        if (centre) {
            float total = 0;
            int shown = 0;
            for (const auto& child : gameObject()->children()) {
                if (auto* rect = child->GetComponent<RectTransform>(); rect != nullptr && child->activeSelf()) {
                    total += rect->sizeDelta.x;
                    ++shown;
                }
            }
            total += spacing * static_cast<float>(std::max(0, shown - 1));
            const auto* own = gameObject()->GetComponent<RectTransform>();
            x = own != nullptr ? (own->sizeDelta.x - total) / 2 : 0;
        }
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
    void LateUpdate() override {
        if (Row() != m_laidOut) {
            SetLayoutHorizontal();
        }
    }

private:
    /// What the places depend on: the settings, the group's width and each shown child with its width.
    struct Shape {
        float spacing = 0;
        float paddingLeft = 0;
        bool centre = false;
        float width = 0;
        std::vector<std::pair<std::uint64_t, float>> children;
        bool operator==(const Shape&) const = default;
    };
    Shape Row() const {
        const auto* own = gameObject()->GetComponent<RectTransform>();
        Shape shape{spacing, paddingLeft, centre, own != nullptr ? own->sizeDelta.x : 0, {}};
        for (const auto& child : gameObject()->children()) {
            if (auto* rect = child->GetComponent<RectTransform>(); rect != nullptr && child->activeSelf()) {
                shape.children.emplace_back(child->InstanceId(), rect->sizeDelta.x);
            }
        }
        return shape;
    }
    std::optional<Shape> m_laidOut;
};

} // namespace engine
