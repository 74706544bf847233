/*
 * Registers the graphic and text effects as layout kinds, each with a function that copies layout
 * fields into the new component. Most fields are read with the component's present value as the
 * fallback, so a layout needs to name only what differs from the defaults set in the class.
 */
#include "ui/effects/EffectKinds.h"

#include "engine/io/Layout.h"
#include "ui/effects/TextEffects.h"
#include "ui/effects/TextProOnAcircleCurve.h"
#include "ui/effects/UIGradientImage.h"

namespace game::ui {

void RegisterEffectKinds() {
    engine::ComponentRegistry::Register<UIGradientImage>(
        "UIGradientImage", [](UIGradientImage& g, engine::LayoutFields& f) {
            // Only the exact word "Vertical" selects the vertical direction; a missing field or
            // any other word gives Horizontal, whatever the component held before.
            g.TapeDirection = f.String("TapeDirection", "Horizontal") == "Vertical" ? E_DrawDirection::Vertical
                                                                                    : E_DrawDirection::Horizontal;
            g.Outline = f.Bool("Outline", g.Outline);
            g.OuelineWidth = f.Float("OuelineWidth", g.OuelineWidth);
            g.OutlineColor = f.Colour("OutlineColor", g.OutlineColor);
            // Without the field the component keeps the colours it already has; an empty list, by
            // contrast, replaces them with none.
            if (f.Has("_Colors")) {
                const auto& raw = f.Raw("_Colors");
                if (!raw.is_array()) {
                    f.Fail("_Colors", "a list of colours");
                }
                // Collected in a separate list and moved over at the end, so the layout's colours
                // replace the old ones instead of being added to them.
                std::vector<engine::Color> colors;
                for (const auto& c : raw) {
                    // Three numbers are red, green and blue with full opacity, a fourth is the
                    // alpha: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
                    if (!c.is_array() || c.size() < 3 || c.size() > 4) {
                        f.Fail("_Colors", "colours of 3 or 4 numbers");
                    }
                    colors.push_back({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                      c.size() == 4 ? c[3].get<float>() : 1.0f});
                }
                g._Colors = std::move(colors);
            }
        });
    engine::ComponentRegistry::Register<TextOutline>("TextOutline", [](TextOutline& o, engine::LayoutFields& f) {
        o.outlineColor = f.Colour("outlineColor", o.outlineColor);
        o.outlineDistance = f.Vec2("outlineDistance", o.outlineDistance);
    });
    engine::ComponentRegistry::Register<TextSpacing>("TextSpacing", [](TextSpacing& s, engine::LayoutFields& f) {
        s.spacing_x = f.Float("spacing_x", s.spacing_x);
        s.spacing_y = f.Float("spacing_y", s.spacing_y);
    });
    engine::ComponentRegistry::Register<UIFlowLight>("UIFlowLight", [](UIFlowLight& l, engine::LayoutFields& f) {
        l.useMask = f.Bool("useMask", l.useMask);
        l.flowTexture = f.String("flowTexture", l.flowTexture);
        l.startDelay = f.Float("startDelay", l.startDelay);
        l.duration = f.Float("duration", l.duration);
        l.interval = f.Float("interval", l.interval);
        // Has to come after the fields are read, because it copies them into the material. If
        // Awake has not made a material yet this does nothing, and Awake does the copying itself.
        l.RefreshMaterial();
    });
    engine::ComponentRegistry::Register<TextProOnAcircleCurve>("TextProOnAcircleCurve",
                                                               [](TextProOnAcircleCurve& t, engine::LayoutFields& f) {
                                                                   t.radius = f.Float("radius", t.radius);
                                                                   t.isUp = f.Bool("isUp", t.isUp);
                                                               });
}

} // namespace game::ui
