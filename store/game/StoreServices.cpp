/*
 * Holds the single StoreServices, built on the first Get call.
 */
#include "store/game/StoreServices.h"

namespace game {

StoreServices& StoreServices::Get() {
    static StoreServices services;
    return services;
}

} // namespace game
