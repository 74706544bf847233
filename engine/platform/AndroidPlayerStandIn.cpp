/*
 * Builds a small graph of Java objects from the leaves up and publishes the activity at its root
 * as a static field. Each getter captures a shared pointer to the object it returns, so the graph
 * lives as long as the activity does. The language is the one answer worked out at call time; the
 * GL version is fixed at registration.
 */
#include "engine/platform/AndroidPlayerStandIn.h"

#include "engine/core/Application.h"
#include "engine/platform/AndroidBridge.h"

#include <cstdint>
#include <string>

namespace engine {

namespace {

/// Java's Integer.toString(int, radix): lower-case digits, a leading minus, radix 10 outside 2..36.
std::string IntegerToString(std::int32_t value, std::int32_t radix) {
    // A radix outside the range falls back to 10 and does not fail: 255 with radix 1 gives "255",
    // with radix 16 "ff".
    if (radix < 2 || radix > 36) {
        radix = 10;
    }
    const bool negative = value < 0;
    // Widened to 64 bits before negating, because the smallest 32-bit value has no positive
    // counterpart: -2147483648 in radix 16 becomes "-80000000".
    std::int64_t rest = value;
    rest = negative ? -rest : rest;
    std::string digits;
    // The body runs before the test so that zero still yields one digit, "0".
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[rest % radix]);
        rest /= radix;
    } while (rest != 0);
    return negative ? "-" + digits : digits;
}

} // namespace

void AndroidPlayerStandIn::Register(int glEsVersion) {
    auto locale = JavaObjectStandIn::Make("java.util.Locale");
    locale->Method("getLanguage", [](const JavaArgs&) {
        return JavaValue(std::string(LanguagePartOfLocale(Application::deviceLocale())));
    });
    auto configuration = JavaObjectStandIn::Make("android.content.res.Configuration");
    configuration->Field("locale", locale);
    auto resources = JavaObjectStandIn::Make("android.content.res.Resources");
    resources->Method("getConfiguration", [configuration](const JavaArgs&) { return JavaValue(configuration); });
    auto activity = JavaObjectStandIn::Make("android.app.Activity");
    activity->Method("getResources", [resources](const JavaArgs&) { return JavaValue(resources); });
    auto configurationInfo = JavaObjectStandIn::Make("android.content.pm.ConfigurationInfo");
    configurationInfo->Field("reqGlEsVersion", JavaValue(static_cast<std::int32_t>(glEsVersion)));
    auto activityManager = JavaObjectStandIn::Make("android.app.ActivityManager");
    activityManager->Method("getDeviceConfigurationInfo",
                            [configurationInfo](const JavaArgs&) { return JavaValue(configurationInfo); });
    auto application = JavaObjectStandIn::Make("android.app.Application");
    application->Method("getSystemService", [activityManager](const JavaArgs& args) {
        // The type is tested before the text is read; any other service name or argument count
        // gets the null below.
        if (args.size() == 1 && args[0].GetType() == JavaValue::Type::String && args[0].AsString() == "activity") {
            return JavaValue(activityManager);
        }
        return JavaValue();
    });
    activity->Method("getApplication", [application](const JavaArgs&) { return JavaValue(application); });
    activity->Method("finish", [](const JavaArgs&) { return JavaValue(); }); // a call the record keeps
    JavaRuntime::RegisterClass("java.lang.Integer")->StaticMethod("toString", [](const JavaArgs& args) {
        if (args.size() != 2) {
            throw JavaException("java.lang.NoSuchMethodError", "toString");
        }
        return JavaValue(IntegerToString(args[0].AsInt(), args[1].AsInt()));
    });
    // Published last, when the activity already has all its methods.
    JavaRuntime::RegisterClass(kClass)->StaticField("currentActivity", activity);
}

} // namespace engine
