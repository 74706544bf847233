#include "mediation/engine/FormatServices.h"

namespace OrvanMediation {

FormatServices& FormatServices::Get() {
    static FormatServices services;
    return services;
}

void FormatServices::ResetForTests() { Get().Clear(); }

} // namespace OrvanMediation
