/*
 * Registers a small chain of Java objects through which callers can ask for the device language as
 * on Android. From the activity the path runs through its resources and configuration to the
 * locale.
 */
#include "engine/AndroidPlayerStandIn.h"

#include "engine/AndroidBridge.h"
#include "engine/Application.h"

#include <string>

namespace engine {

void AndroidPlayerStandIn::Register() {
    auto locale = JavaObjectStandIn::Make("java.util.Locale");
    // The language is worked out at each call, so it follows the application's current device
    // locale.
    locale->Method("getLanguage", [](const JavaArgs&) {
        return JavaValue(std::string(LanguagePartOfLocale(Application::deviceLocale())));
    });
    auto configuration = JavaObjectStandIn::Make("android.content.res.Configuration");
    configuration->Field("locale", locale);
    auto resources = JavaObjectStandIn::Make("android.content.res.Resources");
    resources->Method("getConfiguration", [configuration](const JavaArgs&) { return JavaValue(configuration); });
    auto activity = JavaObjectStandIn::Make("android.app.Activity");
    activity->Method("getResources", [resources](const JavaArgs&) { return JavaValue(resources); });
    JavaRuntime::RegisterClass(kClass)->StaticField("currentActivity", activity);
}

} // namespace engine
