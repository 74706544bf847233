#include "game/foundation/settings/TableManager.h"

namespace game::Table {

TableManager& TableManager::Instance() {
    static TableManager instance;
    return instance;
}

} // namespace game::Table
