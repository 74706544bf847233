#pragma once

namespace OrvanMediation::Formats {

/// Installs the formats library's implementations into the engine library's FormatServices.
/// Called once by the composition root at start-up, before the mediation starts.
void Install();

} // namespace OrvanMediation::Formats
