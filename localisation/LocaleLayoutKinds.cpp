/*
 * Registers three localised components with the layout reader, each with a function that fills its
 * fields from a layout entry. These functions only store values: the text or picture is looked up
 * when the component's Awake calls Bind. The key and arguments must therefore be in place before
 * Awake, or the first Bind works with the old ones.
 */
#include "localisation/LocaleLayoutKinds.h"

#include "engine/io/Layout.h"
#include "localisation/LocaleImage.h"
#include "localisation/LocaleRawImage.h"
#include "localisation/LocaleText.h"

#include <string>
#include <vector>

namespace Languages {

namespace {

// Reads the argument list in order, since GetFormatLocale matches arguments to parameters by
// position.
std::vector<std::string> Arguments(engine::LayoutFields& f) {
    const nlohmann::json& raw = f.Raw("arguments");
    std::vector<std::string> arguments;
    // Null means no arguments, which makes BindText look the key up as a plain text instead of
    // calling a text function.
    if (raw.is_null()) {
        return arguments;
    }
    if (!raw.is_array()) {
        f.Fail("arguments", "wants a list of texts");
    }
    for (const auto& argument : raw) {
        // Numbers and booleans must be written as texts, "5" and not 5; the conversion to the
        // parameter's kind happens later, in GetFormatLocale.
        if (!argument.is_string()) {
            f.Fail("arguments", "wants a list of texts");
        }
        arguments.push_back(argument.get<std::string>());
    }
    return arguments;
}

} // namespace

void RegisterLayoutKinds() {
    engine::ComponentRegistry::Register<LocaleText>("Languages::LocaleText",
                                                    [](LocaleText& t, engine::LayoutFields& f) {
                                                        // The component's present value is passed along with
                                                        // the field name, here and in the other reads.
                                                        t.key = f.String("key", t.key);
                                                        t.arguments = Arguments(f);
                                                        engine::ReadTextFields(t, f);
                                                    });
    engine::ComponentRegistry::Register<LocaleImage>("Languages::LocaleImage",
                                                     [](LocaleImage& i, engine::LayoutFields& f) {
                                                         i.key = f.String("key", i.key);
                                                         // This is the image's own sprite; Bind writes the
                                                         // override sprite, so the two do not overwrite each
                                                         // other.
                                                         i.sprite = f.String("sprite", i.sprite);
                                                         i.color = f.Colour("color", i.color);
                                                         i.raycastTarget = f.Bool("raycastTarget", i.raycastTarget);
                                                     });
    engine::ComponentRegistry::Register<LocaleRawImage>("Languages::LocaleRawImage",
                                                        [](LocaleRawImage& i, engine::LayoutFields& f) {
                                                            i.key = f.String("key", i.key);
                                                            // Bind writes this same field, so a key that is not
                                                            // empty replaces the texture given here.
                                                            i.texture = f.String("texture", i.texture);
                                                            i.color = f.Colour("color", i.color);
                                                            i.raycastTarget = f.Bool("raycastTarget", i.raycastTarget);
                                                        });
}

} // namespace Languages
