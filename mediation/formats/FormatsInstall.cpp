#include "mediation/formats/FormatsInstall.h"

#include "mediation/engine/FormatServices.h"
#include "mediation/formats/Sessions.h"

namespace OrvanMediation::Formats {

void Install() {
    // The networks' platform clients register here as they are built; entries installed before stay.
    FormatServices services = FormatServices::Get();
    services.CreateRequestTransformer = &OrvanMediation::CreateRequestTransformer;
    services.CreateSession = &OrvanMediation::CreateSession;
    FormatServices::Install(std::move(services));
}

} // namespace OrvanMediation::Formats
