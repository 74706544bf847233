#pragma once

#include "engine/platform/SystemLanguage.h"
#include "localisation/LocalLanguage.h"

#include <string>
#include <string_view>

namespace Languages {

/// Conversions between display languages, the engine's system languages and language codes.
namespace LanguageExtension {

/// The engine's Unknown becomes Unknown (999); every other value keeps its number.
LocalLanguage ToLocal(engine::SystemLanguage language) noexcept;
/// Below 42 the number is kept; Malay, Hindi and Unknown become the engine's Unknown.
engine::SystemLanguage ToSystem(LocalLanguage language) noexcept;
/// The language code ("de", "in", "zh_CN", "zh-HK"; "en" for Unknown). Throws
/// game::ArgumentOutOfRangeError naming "language" for a number that is no LocalLanguage.
std::string ToCode(LocalLanguage language);
std::string ToCode(engine::SystemLanguage language);
/// The language whose code is exactly `code` ("en" is English). Throws NotSupportedError, with no
/// message, for every other text.
LocalLanguage LanguageCode2Enum(std::string_view code);

} // namespace LanguageExtension

namespace PluralsExtension {

/// "0", "1", "2", "few", "many", "other"; game::ArgumentOutOfRangeError naming "plurals" otherwise.
std::string ToDesc(Plurals plurals);

} // namespace PluralsExtension

} // namespace Languages
