#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game::ui {

/// The record a list travels in: one member "Items" holding the array.
template <typename T>
struct Wrapper {
    std::vector<T> Items;

    static Wrapper Wrap(std::vector<T> items) { return Wrapper{std::move(items)}; }
};

/// Arrays to JSON and back through their wrapper object ({"Items":[...]}). Elements are written by
/// their own to_json / from_json.
class JsonHelper {
public:
    /// The "Items" member of `json`; throws std::invalid_argument when the text is not a wrapper object.
    template <typename T>
    static std::vector<T> FromJson(std::string_view json) {
        auto parsed = nlohmann::json::parse(json, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            throw std::invalid_argument("not a JSON object");
        }
        auto items = parsed.find("Items");
        if (items == parsed.end() || !items->is_array()) {
            throw std::invalid_argument("no \"Items\" array");
        }
        try {
            return items->template get<std::vector<T>>();
        } catch (const nlohmann::json::exception& error) {
            throw std::invalid_argument(error.what());
        }
    }

    /// The wrapper object around `items`: compact, or indented by four spaces when `prettyPrint`.
    template <typename T>
    static std::string ToJson(const std::vector<T>& items, bool prettyPrint = false) {
        nlohmann::json wrapper = nlohmann::json::object();
        wrapper["Items"] = items;
        return prettyPrint ? wrapper.dump(4) : wrapper.dump();
    }
};

} // namespace game::ui
