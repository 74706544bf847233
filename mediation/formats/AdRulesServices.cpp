/*
 * Builds the seam set on the first Get and shares it.
 */
#include "mediation/formats/AdRulesServices.h"

namespace game::ads {

AdRulesServices& AdRulesServices::Get() {
    static AdRulesServices services;
    return services;
}

} // namespace game::ads
