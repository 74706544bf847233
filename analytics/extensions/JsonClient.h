#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Kelvra::UserValueEvent {

/// A small lenient JSON reader: maps (text keys), lists, texts, 64-bit integers, doubles, booleans and
/// absent values. Used to tell an absent key of a declaration from an empty one.
class JsonClient {
public:
    struct Value;
    /// One key of a map with its value (a plain pair of its own: clang cannot check a std::pair of a
    /// type still being defined).
    struct Member;
    using Map = std::vector<Member>;
    using List = std::vector<Value>;

    /// Absent (std::monostate) for a literal null, for text that does not parse and beyond the bounds.
    struct Value {
        std::variant<std::monostate, Map, List, std::string, std::int64_t, double, bool> Data;

        bool IsAbsent() const noexcept;
        const Map* AsMap() const noexcept;
        const List* AsList() const noexcept;
        /// The value under a key of a map; nullptr when this is no map or has no such key.
        const Value* Find(std::string_view key) const noexcept;
    };

    /// Input longer than this, or nested deeper, reads as absent.
    static constexpr std::size_t MaxLength = 256 * 1024;
    static constexpr int MaxDepth = 64;

    /// Reads the first value of the text and ignores the rest; absent for absent text.
    static Value Deserialize(const std::optional<std::string>& json);
    static Value Deserialize(std::string_view json);
};

struct JsonClient::Member {
    std::string first;
    Value second;
};

inline bool JsonClient::Value::IsAbsent() const noexcept { return std::holds_alternative<std::monostate>(Data); }
inline const JsonClient::Map* JsonClient::Value::AsMap() const noexcept { return std::get_if<Map>(&Data); }
inline const JsonClient::List* JsonClient::Value::AsList() const noexcept { return std::get_if<List>(&Data); }

} // namespace Kelvra::UserValueEvent
