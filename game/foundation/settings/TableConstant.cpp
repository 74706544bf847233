/*
 * Ties the constants table to the generic row store: the macro maps JSON keys to fields, and the
 * static methods forward to one shared store.
 */
#include "game/foundation/settings/TableConstant.h"

#include "engine/core/ProcessState.h"
#include "game/foundation/settings/TableStore.h"

#include <nlohmann/json.hpp>

namespace game::Table {

// A key absent from a row leaves its field at the default, so a row without ConstantInt reads as
// 0.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TableConstant, id, ConstantFloat, ConstantInt, ConstantString,
                                                ConstantFloatList, ConstantIntList, ConstantStringList)

namespace {

constexpr std::string_view kName = "TableConstant";

detail::TableStore<TableConstant>& data() {
    static engine::ProcessState<detail::TableStore<TableConstant>> store{"game::Table::TableConstant"};
    return *store;
}

} // namespace

engine::Routine TableConstant::Init() {
    return detail::InitTable(data(), std::string(ResourcePath), std::string(kName));
}

void TableConstant::Fill(std::string_view text) { data().Fill(text, kName); }

// The pointer leads into the store's rows and must not be kept across a Fill, which clears them.
const TableConstant* TableConstant::Get(std::string_view id) { return data().Get(id, kName); }

std::vector<TableConstant> TableConstant::GetAll() { return data().GetAll(); }

} // namespace game::Table
