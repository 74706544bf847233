/*
 * Looks up one row of the constant table per call and copies out a single field. Each getter names
 * its field with a member pointer and passes it to Read, which turns the constant into a row id
 * through Name. Nothing is cached here, so each call repeats the lookup.
 */
#include "game/foundation/settings/ConstantManager.h"

#include "game/foundation/settings/TableConstant.h"

namespace game::Table {

namespace {

// The result type is the field's own type stripped of reference and const, so the caller owns a
// copy.
template <typename Field>
auto Read(EnumConstant constant, Field field) -> std::remove_cvref_t<decltype(TableConstant{}.*field)> {
    const TableConstant* row = TableConstant::Get(ConstantManager::Name(constant));
    if (row == nullptr) {
        return {};
    }
    return row->*field;
}

} // namespace

std::string_view ConstantManager::Name(EnumConstant constant) noexcept {
    switch (constant) {
    case EnumConstant::constant1: return "constant1";
    case EnumConstant::constant2: return "constant2";
    case EnumConstant::constant3: return "constant3";
    }
    // The switch has no default label, so a compiler can warn about a member without a case.
    return {};
}

std::int32_t ConstantManager::GetInt(EnumConstant constant) { return Read(constant, &TableConstant::ConstantInt); }

float ConstantManager::GetFloat(EnumConstant constant) { return Read(constant, &TableConstant::ConstantFloat); }

std::vector<std::int32_t> ConstantManager::GetIntList(EnumConstant constant) {
    return Read(constant, &TableConstant::ConstantIntList);
}

std::vector<float> ConstantManager::GetFloatList(EnumConstant constant) {
    return Read(constant, &TableConstant::ConstantFloatList);
}

std::string ConstantManager::GetString(EnumConstant constant) { return Read(constant, &TableConstant::ConstantString); }

std::vector<std::string> ConstantManager::GetStringList(EnumConstant constant) {
    return Read(constant, &TableConstant::ConstantStringList);
}

} // namespace game::Table
