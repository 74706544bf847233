#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// What the generated language tables share.
namespace Languages::Generated {

using TextTable = std::unordered_map<std::string_view, std::string_view>;

template <std::size_t N>
TextTable BuildTable(const std::array<std::pair<std::string_view, std::string_view>, N>& texts) {
    TextTable table;
    table.reserve(N);
    for (const auto& [key, text] : texts) {
        table.emplace(key, text);
    }
    return table;
}

/// Found, even when empty, or nothing; allocates nothing.
std::optional<std::string_view> Lookup(const TextTable& table, std::string_view key);

/// The pattern with each {n} replaced by the n-th value in plain decimal ("-" for a negative one,
/// no grouping, no padding).
std::string FormatPattern(std::string_view pattern, std::initializer_list<std::int32_t> values);

/// prefix, value, suffix: the value unchanged.
std::string Concatenate(std::string_view prefix, std::string_view value, std::string_view suffix);

} // namespace Languages::Generated
