#pragma once

#include "engine/core/ProcessState.h"

namespace game::Table {

/// The tables' common entry; the load step reads the tables itself, so there is nothing to set up.
class TableManager {
public:
    static TableManager& Instance();
    void InitTable() {}

private:
    friend class engine::ProcessState<TableManager>;
    TableManager() = default;
};

} // namespace game::Table
