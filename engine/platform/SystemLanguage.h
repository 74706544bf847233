#pragma once

#include <string_view>

namespace engine {

/// The system languages with their numbers, written once for every enumeration that numbers its
/// languages as the engine does: `X(name, number)` for each.
// clang-format off
#define BUBBLE_SYSTEM_LANGUAGES(X) \
    X(Afrikaans, 0) X(Arabic, 1) X(Basque, 2) X(Belarusian, 3) X(Bulgarian, 4) X(Catalan, 5) \
    X(Chinese, 6) X(Czech, 7) X(Danish, 8) X(Dutch, 9) X(English, 10) X(Estonian, 11) \
    X(Faroese, 12) X(Finnish, 13) X(French, 14) X(German, 15) X(Greek, 16) X(Hebrew, 17) \
    X(Hungarian, 18) X(Icelandic, 19) X(Indonesian, 20) X(Italian, 21) X(Japanese, 22) X(Korean, 23) \
    X(Latvian, 24) X(Lithuanian, 25) X(Norwegian, 26) X(Polish, 27) X(Portuguese, 28) X(Romanian, 29) \
    X(Russian, 30) X(SerboCroatian, 31) X(Slovak, 32) X(Slovenian, 33) X(Spanish, 34) X(Swedish, 35) \
    X(Thai, 36) X(Turkish, 37) X(Ukrainian, 38) X(Vietnamese, 39) X(ChineseSimplified, 40) X(ChineseTraditional, 41)
// clang-format on

/// The engine's system languages, by number. Languages without a value of their own (Malay, Hindi
/// and many more) report Unknown.
enum class SystemLanguage {
    Unknown = 42,
#define BUBBLE_SYSTEM_LANGUAGE(name, number) name = number,
    BUBBLE_SYSTEM_LANGUAGES(BUBBLE_SYSTEM_LANGUAGE)
#undef BUBBLE_SYSTEM_LANGUAGE
};

/// The system language of a device locale such as "de", "pt_BR", "zh-HK" or "de_DE.UTF-8": the
/// language part decides, the region only for Chinese (CN and SG simplified; HK, MO and TW
/// traditional). "C" and "POSIX" are English; anything else the engine does not know is Unknown.
SystemLanguage SystemLanguageOfLocale(std::string_view locale);

/// The language part of a locale: "pt_BR" gives "pt", "zh-HK" gives "zh", "de_DE.UTF-8" gives "de".
std::string_view LanguagePartOfLocale(std::string_view locale);

} // namespace engine
