#pragma once

#include "mediation/engine/core/MediationTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace OrvanMediation {

/// The feature log formats. Ten exist only in builds made with FRAMEWORK_DEV_ENVIRONMENT (the CMake
/// option BUBBLE_FRAMEWORK_DEV_ENVIRONMENT); elsewhere their bodies compile to nothing.
class FunctionLogUtil {
public:
    static constexpr std::string_view FrameworkDevEnvironment = "FRAMEWORK_DEV_ENVIRONMENT";
#ifdef FRAMEWORK_DEV_ENVIRONMENT
    static constexpr bool IsDevEnvironment = true;
#else
    static constexpr bool IsDevEnvironment = false;
#endif

    static void LogMaxCs(std::string_view tag, std::string_view msg) { Dev("MaxCs-", tag, msg); }
    static void LogMaxDynamicInfo(std::string_view tag, std::string_view msg) { Dev("MaxDynamic-", tag, msg); }
    static void LogAdNotifier(std::string_view tag, std::string_view msg) { Dev("AdNotifier-", tag, msg); }
    static void LogFbWinRateOptimization(std::string_view tag, std::string_view msg) { Dev("FBWinRateOpt-", tag, msg); }
    static void LogDebugger(std::string_view tag, std::string_view msg) { Dev("M-Debugger-", tag, msg); }
    static void LogLoader(std::string_view tag, std::string_view msg) { Dev("AdLoader-", tag, msg); }
    static void LogMediationDebugger(std::string_view tag, std::string_view msg) {
        Dev("MediationDebugger-", tag, msg);
    }
    static void LogUmp(std::string_view msg) {
        if constexpr (IsDevEnvironment) {
            Write("UMP -> " + std::string(msg));
        }
    }

    /// The request's identity: its controller's mode and the object's identity number.
    struct CsMaxV5Request {
        ConcurrentMode Mode;
        std::int32_t Identity;
    };
    static void LogCsMaxV5Plus(const std::optional<CsMaxV5Request>& request, std::string_view msg) {
        if constexpr (IsDevEnvironment) {
            Write(CsMaxV5PlusLine(request, msg));
        }
    }
    /// What one CS line reports of its configuration and request.
    struct CsFacts {
        std::string PlacementId;
        ConcurrentMode Mode;
        Core::Platform CsPlatform;
        std::string RequestKey;
    };
    static void LogCs(const CsFacts& conf, std::string_view tag, std::string_view msg) {
        if constexpr (IsDevEnvironment) {
            Write(CsLine(conf, tag, msg));
        }
    }

    // Every build; written only in debug mode (the forced log switch alone does not enable them).
    static void LogTriggerCallback(ADStyle adStyle, std::string_view scene, bool success, std::int64_t triggerTime,
                                   const std::string* errorClient);
    static void LogTriggerCallbackFromFocus(ADStyle adStyle, std::string_view scene);

    // The lines themselves, for tests and for the builds that write them.
    static std::string FeatureLine(std::string_view prefix, std::string_view tag, std::string_view msg);
    static std::string CsMaxV5PlusLine(const std::optional<CsMaxV5Request>& request, std::string_view msg);
    static std::string CsLine(const CsFacts& conf, std::string_view tag, std::string_view msg);

private:
    static void Dev(std::string_view prefix, std::string_view tag, std::string_view msg) {
        if constexpr (IsDevEnvironment) {
            Write(FeatureLine(prefix, tag, msg));
        }
    }
    static void Write(const std::string& line);
};

} // namespace OrvanMediation
