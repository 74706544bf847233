/*
 * Formats the feature log lines and hands them to L. The line builders only return text; Write
 * passes it to L::D, so a line still depends on the log switch there. The two trigger callback
 * logs check debug mode themselves before building anything.
 */
#include "mediation/engine/core/FunctionLogUtil.h"

#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/core/MediationSwitches.h"

namespace OrvanMediation {

// " =>  ": one blank before the arrow, two after it.
std::string FunctionLogUtil::FeatureLine(std::string_view prefix, std::string_view tag, std::string_view msg) {
    return std::string(prefix) + std::string(tag) + " =>  " + std::string(msg);
}

// Without a request the fixed name stands in for the "mode@identity" part, as in "CsMaxV5Plus  =>
// msg". Here the arrow has two blanks on both sides, unlike in FeatureLine.
std::string FunctionLogUtil::CsMaxV5PlusLine(const std::optional<CsMaxV5Request>& request, std::string_view msg) {
    if (!request) {
        return "CsMaxV5Plus  =>  " + std::string(msg);
    }
    return ToString(request->Mode) + "@" + std::to_string(request->Identity) + "  =>  " + std::string(msg);
}

// The mode appears as name and number, and the message starts on a line of its own after the
// facts.
std::string FunctionLogUtil::CsLine(const CsFacts& conf, std::string_view tag, std::string_view msg) {
    return "CS-" + std::string(tag) + " => PlacementId:" + conf.PlacementId + "," + ToString(conf.Mode) + ":" +
           std::to_string(static_cast<std::int32_t>(conf.Mode)) + ",CsPlatform:" + ToString(conf.CsPlatform) +
           ",RequestKey:" + conf.RequestKey + ",\n" + std::string(msg);
}

void FunctionLogUtil::Write(const std::string& line) { L::D(line); }

void FunctionLogUtil::LogTriggerCallback(ADStyle adStyle, std::string_view scene, bool success,
                                         std::int64_t triggerTime, const std::string* errorClient) {
    if (!MediationSwitches::DebugMode()) {
        return;
    }
    // triggerTime must be in milliseconds from the same clock: a trigger at 1000 logged at 1250
    // costs 250 ms.
    std::int64_t cost = Utils::GameTime::GetTimestamps() - triggerTime;
    L::D("Trigger Callback => [adStyle:" + ToString(adStyle) + ",scene:" + std::string(scene) +
         ",success:" + (success ? "True" : "False") + ",costTime:" + std::to_string(cost) +
         " ms,errorClient:" + (errorClient != nullptr ? *errorClient : std::string()) + "]");
}

void FunctionLogUtil::LogTriggerCallbackFromFocus(ADStyle adStyle, std::string_view scene) {
    if (!MediationSwitches::DebugMode()) {
        return;
    }
    L::D("Trigger Callback will be dispatched from focus compat => [adStyle:" + ToString(adStyle) +
         ",scene:" + std::string(scene));
}

} // namespace OrvanMediation
