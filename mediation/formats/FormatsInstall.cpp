#include "mediation/formats/FormatsInstall.h"

#include "mediation/engine/FormatServices.h"

namespace OrvanMediation::Formats {

void Install() {
    // The networks' platform clients register here as they are built.
    FormatServices services;
    FormatServices::Install(std::move(services));
}

} // namespace OrvanMediation::Formats
