/*
 * Turns a locale string into a language value by cutting off its language part and looking that up
 * in a fixed table. Chinese takes a detour first, because its region or script can select the
 * simplified or traditional value; otherwise it falls through to the table like the rest.
 * Comparisons are exact and case-sensitive, and nothing is allocated, since the pieces are views
 * into the caller's string.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Some languages have two codes, such as "he" and "iw". The extent must match the number of rows:
// a spare element would hold an empty code and value 0, Afrikaans, and an empty locale would then
// match it.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 44> kLanguages{{
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"in", SystemLanguage::Indonesian}, {"id", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"C", SystemLanguage::English},
}};

} // namespace

std::string_view LanguagePartOfLocale(std::string_view locale) {
    // Without a separator find_first_of gives npos and substr returns the whole locale. The result
    // must not outlive the string behind the argument.
    return locale.substr(0, locale.find_first_of("_-.@"));
}

SystemLanguage SystemLanguageOfLocale(std::string_view locale) {
    if (locale == "POSIX") {
        return SystemLanguage::English;
    }
    const std::string_view language = LanguagePartOfLocale(locale);
    // The size test guards the index after it. A dot there starts an encoding, not a region, so
    // "zh.UTF-8" goes to the table and gives plain Chinese.
    if (language == "zh" && language.size() < locale.size() && locale[language.size()] != '.') {
        std::string_view region = locale.substr(language.size() + 1);
        // Cuts what follows the region: "zh_TW.UTF-8" leaves "TW.UTF-8", then "TW", which is
        // traditional.
        region = region.substr(0, region.find_first_of(".@"));
        if (region == "CN" || region == "SG" || region == "Hans") {
            return SystemLanguage::ChineseSimplified;
        }
        if (region == "HK" || region == "MO" || region == "TW" || region == "Hant") {
            return SystemLanguage::ChineseTraditional;
        }
    }
    for (const auto& [code, value] : kLanguages) {
        if (code == language) {
            return value;
        }
    }
    return SystemLanguage::Unknown;
}

} // namespace engine
