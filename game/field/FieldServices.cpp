/*
 * Builds the one seam set on first use; later calls share it.
 */
#include "game/field/FieldServices.h"

namespace game {

FieldServices& FieldServices::Get() {
    static FieldServices services;
    return services;
}

} // namespace game
