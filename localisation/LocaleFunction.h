#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Languages {

/// The kinds a text function's parameters may have.
enum class ParameterKind { Int32, Int64, Single, Double, Boolean, Character, Text };

/// One argument converted to its parameter's kind; the function reads the member of that kind.
struct LocaleArgument {
    std::int64_t integer = 0;        ///< Int32 and Int64
    double number = 0.0;             ///< Single and Double
    bool boolean = false;            ///< Boolean
    std::optional<std::string> text; ///< Character (one character) and Text (may be none)
};

/// One public function of the generated text access, callable by its exact name.
struct LocaleFunction {
    std::string_view name;
    std::span<const ParameterKind> parameters;
    /// Called with exactly one argument per parameter; the result as text, or nothing.
    std::optional<std::string> (*invoke)(std::span<const LocaleArgument> arguments);
};

} // namespace Languages
