/*
 * Finds the device language in two stages: the engine's system language first, then the Android
 * locale when the engine answers Unknown. The second stage walks from the activity to its
 * resources, configuration and locale, and looks the code up in the language table. Errors on that
 * walk end in one handler, which logs them and answers English.
 */
#include "localisation/GetLocaleLanguage.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidPlayerStandIn.h"
#include "localisation/LanguageExtension.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

namespace Languages {

namespace {

/// The error's kind and message, as the log line shows them.
std::string Describe(const std::exception& error) {
    // The reference is polymorphic, so typeid names the thrown type, not std::exception.
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free has to release it; the mangled
    // name serves when demangling fails.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    return kind + ": " + error.what();
}

} // namespace

LocalLanguage GetLocaleLanguage::GetCurrentLocaleLanguage() {
    const engine::SystemLanguage system = engine::Application::systemLanguage();
    if (system != engine::SystemLanguage::Unknown) {
        const LocalLanguage language = LanguageExtension::ToLocal(system);
        engine::Console::Log("Orvan Get Language " + ToString(language));
        return language;
    }
    // The code lookup stays inside the try because it throws for a code outside the table. "ms"
    // gives Malay here, which the engine stage cannot report.
    try {
        const engine::AndroidJavaClass player(engine::AndroidPlayerStandIn::kClass);
        const auto activity = player.GetStatic<engine::AndroidJavaObject>("currentActivity");
        const auto resources = activity.Call<engine::AndroidJavaObject>("getResources");
        const auto configuration = resources.Call<engine::AndroidJavaObject>("getConfiguration");
        const auto locale = configuration.Get<engine::AndroidJavaObject>("locale");
        const auto code = locale.Call<std::string>("getLanguage");
        engine::Console::Log("Current Language : " + code);
        return LanguageExtension::LanguageCode2Enum(code);
    } catch (const std::exception& error) {
        engine::Console::LogError("GetLanguage Exception: " + Describe(error));
        return LocalLanguage::English;
    }
}

} // namespace Languages
