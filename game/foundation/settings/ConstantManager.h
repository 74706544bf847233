#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::Table {

/// The constants of the constant table, by the name of the member.
enum class EnumConstant : std::int32_t { constant1 = 0, constant2 = 1, constant3 = 2 };

/// Typed reads of the constant table: the field of the row whose id is the constant's name. A
/// missing row gives the type's default (0, "", an empty list) after the table's error line.
class ConstantManager {
public:
    static std::int32_t GetInt(EnumConstant constant);
    static float GetFloat(EnumConstant constant);
    static std::vector<std::int32_t> GetIntList(EnumConstant constant);
    static std::vector<float> GetFloatList(EnumConstant constant);
    static std::string GetString(EnumConstant constant);
    static std::vector<std::string> GetStringList(EnumConstant constant);

    /// "constant1" for constant1, and so on; empty for a value that is no member.
    static std::string_view Name(EnumConstant constant) noexcept;
};

} // namespace game::Table
