/*
 * Holds the single PlayServices instance, built at the first Get call.
 */
#include "game/play/PlayServices.h"

namespace game::play {

PlayServices& PlayServices::Get() {
    static PlayServices services;
    return services;
}

} // namespace game::play
