#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <type_traits>

namespace runtime {

/// The plain-record JSON form of the JSON archives: compact text, members in the order the record's
/// to_json writes them. Records that define to_json/from_json for nlohmann::ordered_json keep their
/// declaration order; records that only define them for nlohmann::json are accepted too.
class JsonCodec {
public:
    template <class T>
    static std::string ToJson(const T& value) {
        if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
            return nlohmann::ordered_json(value).dump();
        } else {
            return nlohmann::json(value).dump();
        }
    }

    /// Throws nlohmann::json::exception on text that is not JSON or does not fit T.
    template <class T>
    static T FromJson(std::string_view text) {
        if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
            return nlohmann::ordered_json::parse(text).template get<T>();
        } else {
            return nlohmann::json::parse(text).template get<T>();
        }
    }
};

} // namespace runtime
