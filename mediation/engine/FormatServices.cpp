#include "mediation/engine/FormatServices.h"

namespace OrvanMediation {

namespace {
FormatServices& Installed() {
    static FormatServices services;
    return services;
}
} // namespace

void FormatServices::Install(FormatServices services) { Installed() = std::move(services); }

const FormatServices& FormatServices::Get() noexcept { return Installed(); }

void FormatServices::ResetForTests() { Installed() = FormatServices{}; }

} // namespace OrvanMediation
