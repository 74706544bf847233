/*
 * Connects the generated texts to the localisation library and to the game. Install hands the
 * library a factory and the function table, then fills two game seams: one reads texts straight
 * from Locale, the other sets the start-up language when the game calls it.
 */
#include "localisation/generated/Install.h"

#include "engine/core/ProcessState.h"
#include "game/foundation/FoundationServices.h"
#include "localisation/GetLocaleLanguage.h"
#include "localisation/GlobalState.h"
#include "localisation/LocaleRuntime.h"
#include "localisation/LocalizeHandler.h"
#include "localisation/generated/LanguageRuntime.h"
#include "localisation/generated/Locale.h"
#include "runtime/core/Installation.h"

#include <memory>
#include <string>

namespace Languages::Generated {

namespace {
// Shared by Install and Uninstall, so that the second can undo what the first filled.
engine::ProcessState<hooks::Installation> installed{"Languages::Generated::Install"};
} // namespace

void Install() {
    // Outside Fill, so it runs on every Install; the lambda only builds the runtime when the
    // library asks for it.
    LocaleRuntime::Register([] { return std::make_unique<LanguageRuntime>(); }, Locale::Functions());
    installed->Fill([] {
        auto& foundation = game::FoundationServices::Get();
        foundation.LocalisedText = [](std::string_view key) {
            // A key without a text gives an empty string.
            return std::string(Locale::GetProperty(key).value_or(""));
        };
        foundation.InitializeLocale = [] {
            LocalizeHandler::Initialize();
            GlobalState::Instance().SetLocaleLanguage(GetLocaleLanguage::GetCurrentLocaleLanguage());
        };
    });
}

void Uninstall() { installed->Clear(); }

} // namespace Languages::Generated
