#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::Table {

/// A named constant of several types, from the built-in text "Table/TableConstant".
struct TableConstant {
    static constexpr std::string_view ResourcePath = "Table/TableConstant";

    std::string id;
    float ConstantFloat = 0;
    std::int32_t ConstantInt = 0;
    std::string ConstantString;
    std::vector<float> ConstantFloatList;
    std::vector<std::int32_t> ConstantIntList;
    std::vector<std::string> ConstantStringList;

    /// Loads the table (a stepped routine): waits for the resource, then replaces the rows.
    /// Raises inside the routine when the resource is missing or is not a JSON array of rows.
    static engine::Routine Init();
    /// Replaces the rows from the table's text; throws as Init does. For the loader and tests.
    static void Fill(std::string_view text);
    /// The row, or nothing after the engine error line "TableConstant id:" + id + "  不存在".
    static const TableConstant* Get(std::string_view id);
    static std::vector<TableConstant> GetAll();
};

} // namespace game::Table
