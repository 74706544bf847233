/*
 * Makes the process-wide seam set on first use and returns that same object afterwards.
 */
#include "mediation/engine/FormatServices.h"

namespace OrvanMediation {

FormatServices& FormatServices::Get() {
    static FormatServices services;
    return services;
}

} // namespace OrvanMediation
