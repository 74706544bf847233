#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::Table {

/// The sample table with one field of each supported type, from the built-in text "Table/TableTest".
struct TableTest {
    static constexpr std::string_view ResourcePath = "Table/TableTest";

    std::string id;
    bool attribute1 = false;
    std::int32_t attribute2 = 0;
    float attribute3 = 0;
    std::string attribute4;
    std::vector<std::string> attribute5;
    std::vector<std::int32_t> attribute6;
    std::vector<bool> attribute7;
    std::vector<float> attribute8;

    /// As TableConstant::Init, for this table.
    static engine::Routine Init();
    static void Fill(std::string_view text);
    /// The row, or nothing after the engine error line "TableTest id:" + id + "  不存在".
    static const TableTest* Get(std::string_view id);
    static std::vector<TableTest> GetAll();
};

} // namespace game::Table
