#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace game {

/// Decodes JSON text into a record whose fields are mapped by name (a `from_json` for the record,
/// usually NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT, so absent keys keep their defaults and
/// unknown keys are ignored).
class JsonSerializer {
public:
    /// Nothing when the text is not JSON or does not fit T.
    template <typename T>
    static std::optional<T> Decode(std::string_view json) {
        nlohmann::json value = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
        if (value.is_discarded()) {
            return std::nullopt;
        }
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
};

} // namespace game
