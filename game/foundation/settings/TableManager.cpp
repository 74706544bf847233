/*
 * Hands out the single TableManager through a static holder, which the class befriends because its
 * constructor is private.
 */
#include "game/foundation/settings/TableManager.h"

#include "engine/core/ProcessState.h"

namespace game::Table {

TableManager& TableManager::Instance() {
    static engine::ProcessState<TableManager> instance{"game::Table::TableManager::Instance"};
    return *instance;
}

} // namespace game::Table
