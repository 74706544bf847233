#pragma once

#include <cstdint>
#include <string>

namespace Languages {

/// The display languages. 0 to 41 are the engine's system languages by number; Malay and Hindi have
/// no engine value, and Unknown is the library's own (the engine's Unknown, 42, is Malay here).
enum class LocalLanguage : std::int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Malay = 42,
    Hindi = 43,
    Unknown = 999,
};

/// The member's name ("German"), or the number for a value without a name.
std::string ToString(LocalLanguage language);

/// The plural categories of a count; nothing in the game selects by them.
enum class Plurals : std::int32_t { Zero = 0, One = 1, Two = 2, Few = 3, Many = 4, Other = 5 };

} // namespace Languages
