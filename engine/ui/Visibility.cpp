/*
 * Works out whether a tap would reach a control, and at which pixel, by testing sample points
 * against one layout of the interface. OfControl gathers two sets of visible rectangles from the
 * control's subtree, those that catch touches and those that show something, then looks for a
 * point lying in both whose topmost target belongs to the control. The first such point wins;
 * otherwise the first obstruction met is reported. OfOpenPoint asks the opposite question,
 * succeeding where no target is hit.
 */
#include "engine/ui/Visibility.h"

#include "engine/core/Application.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace engine {

namespace {

// Walks up the parent chain, so the object itself counts as a match. A null object gives false,
// which lets callers pass the result of a raycast that hit nothing.
bool IsAtOrBelow(const SceneObject* object, const SceneObject* top) {
    for (; object != nullptr; object = object->parent()) {
        if (object == top) {
            return true;
        }
    }
    return false;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Disjoint rectangles would give a negative size, so it is clamped to zero: x ranges 0..50 and
    // 80..150 give x0 = 80, x1 = 50 and a width of 0, which Empty() then recognises.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// The part of a laid-out graphic a player can see: inside the screen and its clip.
Rect Seen(const SceneDrawer::UiGraphic& graphic, const Rect& screen) {
    return Intersect(Intersect(graphic.screenRect, graphic.clip), screen);
}

bool Empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

/// The topmost blocking raycast target at a point of one layout, as the drawer's raycast finds it.
const SceneDrawer::UiGraphic* TopAt(const std::vector<SceneDrawer::UiGraphic>& graphics, Vector2 point) {
    // Walked backwards because later entries of the layout lie on top of earlier ones.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if (it->raycastTarget && it->blocksRaycasts && it->screenRect.Contains(point) && it->clip.Contains(point) &&
            it->graphic.IsAlive()) {
            return &*it;
        }
    }
    return nullptr;
}

std::string NameOf(const SceneObject* object) { return object != nullptr ? object->name() : "nothing"; }

/// Points over a rectangle, its centre first, then spread towards its edges.
std::vector<Vector2> Spread(const Rect& r) {
    // Gives 25 points, row by row with x varying fastest. For a 100 by 40 rectangle at the origin
    // the first is (50, 20), followed by (25, 20) and (75, 20).
    static constexpr float Fractions[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
    std::vector<Vector2> points;
    for (float fy : Fractions) {
        for (float fx : Fractions) {
            points.push_back({r.x + r.width * fx, r.y + r.height * fy});
        }
    }
    return points;
}

} // namespace

std::string TapVisibility::Why() const {
    switch (reason) {
    case Reason::Visible: return "visible";
    case Reason::OffScreen: return "off screen";
    case Reason::NotDrawn: return "not drawn";
    case Reason::Covered: return "covered by " + cover;
    }
    return "not drawn";
}

// Takes the base alpha from the concrete graphic type, and a type not listed here counts as
// undrawn. The walk upwards starts at the graphic's own object, so a group there counts too: a
// colour alpha of 0.8 under two enabled groups of 0.5 gives 0.2.
float Visibility::DrawnAlpha(const Behaviour& graphic) {
    const SceneObject* object = graphic.gameObject();
    if (object == nullptr || !graphic.enabled() || !object->activeInHierarchy()) {
        return 0;
    }
    float alpha = 0;
    if (auto* image = dynamic_cast<const Image*>(&graphic)) {
        // A filled image with no fill covers no pixels, so it counts as transparent whatever its
        // colour.
        alpha = image->color.a * (image->type == Image::Type::Filled && image->fillAmount <= 0 ? 0.0f : 1.0f);
    } else if (auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
        alpha = raw->color.a;
    } else if (auto* text = dynamic_cast<const Text*>(&graphic)) {
        alpha = text->text.empty() ? 0.0f : text->color.a;
    } else if (auto* mesh = dynamic_cast<const MaskableGraphic*>(&graphic)) {
        alpha = mesh->color.a;
    }
    for (const SceneObject* o = object; o != nullptr && alpha > 0; o = o->parent()) {
        if (auto* group = o->GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
            alpha *= group->alpha;
        }
    }
    return std::max(0.0f, alpha);
}

TapVisibility Visibility::OfControl(const SceneObject& control) {
    return OfControl(control, Application::screenWidth(), Application::screenHeight());
}

TapVisibility Visibility::OfControl(const SceneObject& control, int width, int height) {
    using Reason = TapVisibility::Reason;
    if (!control.activeInHierarchy()) {
        return {Reason::NotDrawn, {}, {}};
    }
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const auto graphics = SceneDrawer::LayoutUi(width, height);
    std::vector<Rect> touchAreas; // where the control catches a touch, own graphic first
    std::vector<Rect> drawn;      // where it shows
    bool catches = false;
    for (const auto& graphic : graphics) {
        const Behaviour* behaviour = graphic.graphic.Get();
        if (behaviour == nullptr || !IsAtOrBelow(behaviour->gameObject(), &control)) {
            continue;
        }
        const Rect seen = Seen(graphic, screen);
        if (graphic.raycastTarget && graphic.blocksRaycasts) {
            // Set even when nothing of the target is visible, so that a control clipped away or
            // outside the screen is told apart from one that has no touch target at all.
            catches = true;
            if (!Empty(seen)) {
                if (behaviour->gameObject() == &control) {
                    // The control's own graphic goes to the front, so its points are tried before
                    // those of its children.
                    touchAreas.insert(touchAreas.begin(), seen);
                } else {
                    touchAreas.push_back(seen);
                }
            }
        }
        if (!Empty(seen) && DrawnAlpha(*behaviour) > 0) {
            drawn.push_back(seen);
        }
    }
    if (!catches) {
        return {Reason::NotDrawn, {}, {}};
    }
    if (touchAreas.empty()) {
        return {Reason::OffScreen, {}, {}};
    }
    if (drawn.empty()) {
        return {Reason::NotDrawn, {}, {}};
    }
    std::optional<TapVisibility> covered;
    for (const Rect& area : touchAreas) {
        for (const Vector2 point : Spread(area)) {
            // A touch area may itself be transparent, so the point must also lie on something
            // drawn. With a clear area spanning x 0..100 and a label over x 80..100 across its
            // middle, the centre at 50 is passed over and the point at 90 is the first to qualify.
            const bool shows =
                std::any_of(drawn.begin(), drawn.end(), [&](const Rect& r) { return r.Contains(point); });
            if (!shows) {
                continue;
            }
            const SceneDrawer::UiGraphic* top = TopAt(graphics, point);
            const SceneObject* hit = top != nullptr ? top->graphic.Get()->gameObject() : nullptr;
            if (!IsAtOrBelow(hit, &control)) {
                // Only the first obstruction is kept, which favours the point nearest the front of
                // the search order; later points may still prove visible.
                if (!covered) {
                    covered = TapVisibility{Reason::Covered, point, NameOf(hit)};
                }
                continue;
            }
            // Hit providers (an overlay drawn over the interface) rank above every raycast target.
            const SceneObject* target = EventSystem::TargetAt(point, graphics);
            if (!IsAtOrBelow(target, &control)) {
                if (!covered) {
                    covered = TapVisibility{Reason::Covered, point, NameOf(target)};
                }
                continue;
            }
            return {Reason::Visible, point, {}};
        }
    }
    // With no obstruction recorded, none of the sampled points fell on a drawn part of the
    // control.
    return covered ? *covered : TapVisibility{Reason::NotDrawn, {}, {}};
}

TapVisibility Visibility::OfOpenPoint(Vector2 point, int width, int height) {
    using Reason = TapVisibility::Reason;
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (!screen.Contains(point)) {
        return {Reason::OffScreen, point, {}};
    }
    if (const SceneObject* target = EventSystem::TargetAt(point, width, height)) {
        return {Reason::Covered, point, target->name()};
    }
    return {Reason::Visible, point, {}};
}

} // namespace engine
