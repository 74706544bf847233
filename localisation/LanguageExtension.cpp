/*
 * Converts between display languages, engine languages, names and codes. Names and codes come from
 * one constant table searched from the front, while the two language enums are converted by
 * number. A language without a row makes ToCode throw, whereas ToString falls back to its number
 * and so can serve log lines.
 */
#include "localisation/LanguageExtension.h"

#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "localisation/LocalisationErrors.h"

#include <array>

namespace Languages {

namespace {

// Both views point at string literals, which live as long as the program.
struct Entry {
    LocalLanguage language;
    std::string_view name;
    std::string_view code;
};

// A new language needs its row here, or ToCode throws for it and its code is not recognised. The
// array size must equal the number of rows: a larger size adds blank rows, whose empty code would
// match an empty text.
constexpr std::array<Entry, 45> kLanguages{{
    {LocalLanguage::Afrikaans, "Afrikaans", "af"},
    {LocalLanguage::Arabic, "Arabic", "ar"},
    {LocalLanguage::Basque, "Basque", "eu"},
    {LocalLanguage::Belarusian, "Belarusian", "be"},
    {LocalLanguage::Bulgarian, "Bulgarian", "bg"},
    {LocalLanguage::Catalan, "Catalan", "ca"},
    {LocalLanguage::Chinese, "Chinese", "zh"},
    {LocalLanguage::Czech, "Czech", "cs"},
    {LocalLanguage::Danish, "Danish", "da"},
    {LocalLanguage::Dutch, "Dutch", "nl"},
    {LocalLanguage::English, "English", "en"},
    {LocalLanguage::Estonian, "Estonian", "et"},
    {LocalLanguage::Faroese, "Faroese", "fo"},
    {LocalLanguage::Finnish, "Finnish", "fi"},
    {LocalLanguage::French, "French", "fr"},
    {LocalLanguage::German, "German", "de"},
    {LocalLanguage::Greek, "Greek", "el"},
    {LocalLanguage::Hebrew, "Hebrew", "he"},
    {LocalLanguage::Hungarian, "Hungarian", "hu"},
    {LocalLanguage::Icelandic, "Icelandic", "is"},
    {LocalLanguage::Indonesian, "Indonesian", "in"},
    {LocalLanguage::Italian, "Italian", "it"},
    {LocalLanguage::Japanese, "Japanese", "ja"},
    {LocalLanguage::Korean, "Korean", "ko"},
    {LocalLanguage::Latvian, "Latvian", "lv"},
    {LocalLanguage::Lithuanian, "Lithuanian", "lt"},
    {LocalLanguage::Norwegian, "Norwegian", "no"},
    {LocalLanguage::Polish, "Polish", "pl"},
    {LocalLanguage::Portuguese, "Portuguese", "pt"},
    {LocalLanguage::Romanian, "Romanian", "ro"},
    {LocalLanguage::Russian, "Russian", "ru"},
    {LocalLanguage::SerboCroatian, "SerboCroatian", "sr"},
    {LocalLanguage::Slovak, "Slovak", "sk"},
    {LocalLanguage::Slovenian, "Slovenian", "sl"},
    {LocalLanguage::Spanish, "Spanish", "es"},
    {LocalLanguage::Swedish, "Swedish", "sv"},
    {LocalLanguage::Thai, "Thai", "th"},
    {LocalLanguage::Turkish, "Turkish", "tr"},
    {LocalLanguage::Ukrainian, "Ukrainian", "uk"},
    {LocalLanguage::Vietnamese, "Vietnamese", "vi"},
    {LocalLanguage::ChineseSimplified, "ChineseSimplified", "zh_CN"},
    {LocalLanguage::ChineseTraditional, "ChineseTraditional", "zh-HK"},
    {LocalLanguage::Malay, "Malay", "ms"},
    {LocalLanguage::Hindi, "Hindi", "hi"},
    // Unknown has no code of its own; it comes last so that "en" finds English.
    {LocalLanguage::Unknown, "Unknown", "en"},
}};

// The result points into the constant table and stays valid; it is null for a number without a
// row, such as 500.
const Entry* Find(LocalLanguage language) noexcept {
    for (const Entry& entry : kLanguages) {
        if (entry.language == language) {
            return &entry;
        }
    }
    return nullptr;
}

// The border between the shared numbers and the library's own: 42 is Unknown to the engine but
// Malay here.
constexpr auto kEngineUnknown = static_cast<std::int32_t>(engine::SystemLanguage::Unknown);

} // namespace

std::string ToString(LocalLanguage language) {
    if (const Entry* entry = Find(language)) {
        return std::string(entry->name);
    }
    return std::to_string(static_cast<std::int32_t>(language));
}

namespace LanguageExtension {

LocalLanguage ToLocal(engine::SystemLanguage language) noexcept {
    // Tested before the cast, because the engine's Unknown is 42 and a plain cast would turn it
    // into Malay.
    if (language == engine::SystemLanguage::Unknown) {
        return LocalLanguage::Unknown;
    }
    return static_cast<LocalLanguage>(static_cast<std::int32_t>(language));
}

engine::SystemLanguage ToSystem(LocalLanguage language) noexcept {
    const auto number = static_cast<std::int32_t>(language);
    // Malay fails the test 42 < 42 and becomes Unknown, as do Hindi (43) and Unknown (999).
    // Converting Malay to the engine and back therefore gives Unknown, not Malay.
    return number < kEngineUnknown ? static_cast<engine::SystemLanguage>(number) : engine::SystemLanguage::Unknown;
}

std::string ToCode(LocalLanguage language) {
    if (const Entry* entry = Find(language)) {
        return std::string(entry->code);
    }
    throw game::ArgumentOutOfRangeError("language");
}

// Going through ToLocal gives "en" for the engine's Unknown; looking up its number 42 directly
// would give "ms".
std::string ToCode(engine::SystemLanguage language) { return ToCode(ToLocal(language)); }

LocalLanguage LanguageCode2Enum(std::string_view code) {
    for (const Entry& entry : kLanguages) {
        // The comparison is exact, including case and separator: "zh_CN" finds ChineseSimplified,
        // while "zh-CN" and "EN" match no row and end in the throw.
        if (entry.code == code) {
            return entry.language;
        }
    }
    throw NotSupportedError();
}

} // namespace LanguageExtension

namespace PluralsExtension {

std::string ToDesc(Plurals plurals) {
    // There is no default case, so a number cast from outside the enum, such as 6, falls through
    // to the throw.
    switch (plurals) {
    case Plurals::Zero: return "0";
    case Plurals::One: return "1";
    case Plurals::Two: return "2";
    case Plurals::Few: return "few";
    case Plurals::Many: return "many";
    case Plurals::Other: return "other";
    }
    throw game::ArgumentOutOfRangeError("plurals");
}

} // namespace PluralsExtension

} // namespace Languages
