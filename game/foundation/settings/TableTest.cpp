/*
 * Ties the sample table to the generic row store, which all the static methods share; Init fills
 * it from the resource and Fill directly from text.
 */
#include "game/foundation/settings/TableTest.h"

#include "engine/core/ProcessState.h"
#include "game/foundation/settings/TableStore.h"

#include <nlohmann/json.hpp>

namespace game::Table {

// The member names double as JSON keys, so renaming a field changes the format; absent keys keep
// the defaults.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TableTest, id, attribute1, attribute2, attribute3, attribute4,
                                                attribute5, attribute6, attribute7, attribute8)

namespace {

constexpr std::string_view kName = "TableTest";

detail::TableStore<TableTest>& data() {
    static engine::ProcessState<detail::TableStore<TableTest>> store{"game::Table::TableTest"};
    return *store;
}

} // namespace

engine::Routine TableTest::Init() { return detail::InitTable(data(), std::string(ResourcePath), std::string(kName)); }

void TableTest::Fill(std::string_view text) { data().Fill(text, kName); }

const TableTest* TableTest::Get(std::string_view id) { return data().Get(id, kName); }

// Gives a copy, so unlike a pointer from Get it stays usable after the table is refilled.
std::vector<TableTest> TableTest::GetAll() { return data().GetAll(); }

} // namespace game::Table
