#pragma once

#include "mediation/engine/MediationTypes.h"

#include <functional>
#include <memory>

namespace OrvanMediation {

class IPlatformClient;

/// What the engine library asks of the formats library above it. The formats library fills it once
/// in its install function at start-up; a missing entry makes the call that needs it throw
/// std::logic_error. Main thread only.
struct FormatServices {
    /// A new client for one of the networks 50001, 50002, 50025, 50027, 50030.
    std::function<std::unique_ptr<IPlatformClient>(Core::Platform)> CreatePlatformClient;

    static void Install(FormatServices services);
    static const FormatServices& Get() noexcept;
    /// Empty services again (tests).
    static void ResetForTests();
};

} // namespace OrvanMediation
