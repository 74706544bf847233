#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::progression {

/// The schedule groups: A1 covers days 1 to 7, A2 and B2 days 8 to 14, A3 and B3 days 15 to 21; the
/// B groups are the alternative ladders of the same days.
enum class EnumSystemDataType : std::int32_t { A1 = 0, A2 = 1, A3 = 2, B2 = 3, B3 = 4 };

/// The group's name as spelled in the enumeration; "" for a value outside it.
std::string_view SystemDataTypeName(std::int32_t type);
/// The group of an exact name; nothing for any other text.
std::optional<EnumSystemDataType> ParseSystemDataType(std::string_view name);

/// A task of the catalogue: its kind (an EnumTaskType value 1 to 5) and target count.
struct TaskData {
    std::string id;
    std::int32_t category = 0;
    std::int32_t number = 0;
};

/// One schedule entry: entries 1 to 7 of a day are its tasks, entry 8 carries the big prize.
struct SystemData {
    std::int32_t id = 0; ///< shown only in a developer log line
    std::int32_t day = 0;
    std::int32_t number = 0; ///< authored, not read
    std::string task_id;
    std::string reward_id; ///< one or more reward ids joined by ","
};

struct SystemTypeData {
    std::string id; ///< the group's name
    std::vector<SystemData> datas;
};

} // namespace game::progression
