/*
 * Answers the library's queries from Locale. The two lookups treat an unknown key differently: a
 * text query returns nothing, while a picture query throws.
 */
#include "localisation/generated/LanguageRuntime.h"

#include "localisation/LocalisationErrors.h"
#include "localisation/generated/Locale.h"

namespace Languages::Generated {

LocalLanguage LanguageRuntime::GetDefaultLanguage() { return LocalLanguage::English; }

std::optional<std::string> LanguageRuntime::FindProperty(std::string_view key) {
    if (auto text = Locale::GetProperty(key)) {
        // Copied, because the interface hands out an owning string while Locale gives a view.
        return std::string(*text);
    }
    return std::nullopt;
}

std::optional<engine::Sprite> LanguageRuntime::FindPicture(std::string_view key) {
    // Keys are matched exactly, so a further picture needs its own branch here.
    if (key == "CoinLevelCongratulation") {
        return Locale::CoinLevelCongratulation();
    }
    if (key == "PlaygroundTip5") {
        return Locale::PlaygroundTip5();
    }
    throw NotSupportedError("Can't find picture for key " + std::string(key));
}

} // namespace Languages::Generated
