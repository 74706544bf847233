/*
 * Teaches the layout reader to fill three widget types, each through a callback that copies named
 * fields into the component it is given.
 */
#include "ui/widgets/WidgetLayoutKinds.h"

#include "engine/io/Layout.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/SwitchImages.h"

namespace game::ui {

namespace {

// Each read passes the member's current value as the fallback, so a field the layout omits keeps
// what the component was built with. Both image widgets use this for their common fields and then
// read their own sprites.
void ReadImage(engine::Image& image, engine::LayoutFields& f) {
    image.sprite = f.String("sprite", image.sprite);
    image.color = f.Colour("color", image.color);
    image.raycastTarget = f.Bool("raycastTarget", image.raycastTarget);
}

} // namespace

void RegisterWidgetLayoutKinds() {
    // The windows' canvases: the width on a phone, the height on a pad, decided when the window is made.
    engine::ComponentRegistry::Register<UIScaler>("UIScaler", [](UIScaler& scaler, engine::LayoutFields& f) {
        scaler.referenceResolution = f.Vec2("referenceResolution", scaler.referenceResolution);
        scaler._Ratio = f.Float("_Ratio", scaler._Ratio);
        // Comes after both reads, so the device check runs with the layout's values already in
        // place.
        scaler.CheckDeviceMode();
    });
    engine::ComponentRegistry::Register<SwitchImage>("SwitchImage", [](SwitchImage& image, engine::LayoutFields& f) {
        ReadImage(image, f);
        image._CheckedSprite = f.String("_CheckedSprite", image._CheckedSprite);
    });
    engine::ComponentRegistry::Register<SwitchesImage>(
        "SwitchesImage", [](SwitchesImage& image, engine::LayoutFields& f) {
            ReadImage(image, f);
            image._SkinSprite = f.String("_SkinSprite", image._SkinSprite);
            image._HighLightSprite = f.String("_HighLightSprite", image._HighLightSprite);
        });
}

} // namespace game::ui
