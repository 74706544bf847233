#pragma once

#include "mediation/engine/core/MediationTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime::IO {
class ILogger;
}

namespace OrvanMediation {

class AdValue;

/// What one request-trace line says about the load and, when there is one, its unit.
struct TraceFacts {
    struct Unit {
        std::int32_t AdStep = 0;
        Core::Platform Platform = Core::Platform::CoreFramework;
        std::string SdkAppID;
        std::string SdkUnitId;
        std::string ReqSdkUnitId;
        float ECpm = 0; ///< the configured value, printed when the given value is not above 0
    };
    std::string RequestKey;
    std::string PlacementId;
    ADStyle Style = ADStyle::Banner;
    std::optional<std::int32_t> LoadMethod; ///< the controller's code, when the request has a controller
    std::optional<Unit> AdUnit;
};

/// The library's logger: every line goes to the Android log under "Mediation::" and a sub-tag, and
/// only while ShowLog() holds. Messages are written as given ("{0}" stays). Any thread.
class L {
public:
    static constexpr std::string_view BaseTag = "Mediation";
    static constexpr std::string_view Separator = "::";
    static constexpr std::string_view Tag = "ads"; ///< request trace lines
    static constexpr std::string_view Tag2 = "d";  ///< debug, info and warning lines
    static constexpr std::string_view TAG_E = "e"; ///< error lines

    /// Debug mode, or the forced switch.
    static bool ShowLog() noexcept;
    /// Turns the log on for the rest of the process (the "/show_log" debug command).
    static void ForceShowLog() noexcept;

    static void D(std::string_view msg);
    static void I(std::string_view msg);
    static void W(std::string_view msg);
    static void E(std::string_view msg);

    /// The one-line request trace; `request` absent gives the "request param is null." line.
    /// `errorText` is the error's text form.
    static void Do(std::string_view action, std::string_view behavior, const TraceFacts* request, double value,
                   const AdValue* adValue, const std::string* errorText);
    /// The line Do writes, without writing it.
    static std::string TraceLine(std::string_view action, std::string_view behavior, const TraceFacts* request,
                                 double value, const AdValue* adValue, const std::string* errorText);

    /// The logger over the one Android log adapter, built on first use.
    static runtime::IO::ILogger& Logger();
};

} // namespace OrvanMediation
