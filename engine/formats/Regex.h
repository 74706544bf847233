#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A compiled pattern (Perl-compatible syntax, UTF-8, no options). Matching is bounded: a match
/// that runs past its step limit counts as no match, so a tester's pattern cannot hang a frame.
class Regex {
public:
    /// None when the pattern does not compile; `error` then holds the reason.
    static std::optional<Regex> Compile(std::string_view pattern, std::string* error = nullptr);

    /// Whether the pattern is found anywhere in `text`.
    bool IsMatch(std::string_view text) const;

    static constexpr std::uint32_t kMatchLimit = 1'000'000;

private:
    struct Code;
    explicit Regex(std::shared_ptr<const Code> code) : m_code(std::move(code)) {}
    std::shared_ptr<const Code> m_code;
};

} // namespace engine
