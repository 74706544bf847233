#pragma once

#include "engine/platform/SystemLanguage.h"

#include <cstdint>
#include <string>

namespace Languages {

/// The display languages. 0 to 41 are the engine's system languages by number; Malay and Hindi have
/// no engine value, and Unknown is the library's own (the engine's Unknown, 42, is Malay here).
enum class LocalLanguage : std::int32_t {
    Malay = 42,
    Hindi = 43,
    Unknown = 999,
#define BUBBLE_LOCAL_LANGUAGE(name, number) name = number,
    BUBBLE_SYSTEM_LANGUAGES(BUBBLE_LOCAL_LANGUAGE)
#undef BUBBLE_LOCAL_LANGUAGE
};

/// The member's name ("German"), or the number for a value without a name.
std::string ToString(LocalLanguage language);

/// The plural categories of a count; nothing in the game selects by them.
enum class Plurals : std::int32_t { Zero = 0, One = 1, Two = 2, Few = 3, Many = 4, Other = 5 };

} // namespace Languages
