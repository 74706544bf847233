#pragma once

namespace OrvanMediation::Formats {

/// Where the ads go below the clients.
enum class AdBackend {
    Network,   ///< the networks' platform clients and the library's Android half (the caller provides it)
    Simulated, ///< a build without the Android half: the engine twins and the simulated bridges
};

/// Installs the formats library's implementations into the engine library's seam sets
/// (FormatServices, LogicServices) and the formats' own defaults (FormatHooks), for the backend.
/// Called once by the composition root at start-up, before the mediation starts; entries installed
/// before (the facade's, the analytics', a test's network layer) stay.
void Install(AdBackend backend = AdBackend::Network);
/// Empties the seams Install filled, the formats' own defaults and the backend's plugin manager
/// and device mirror.
void Uninstall();

} // namespace OrvanMediation::Formats
