/*
 * Gates and writes the library's log lines, and builds the trace line that describes a request.
 * Every writing method asks ShowLog first, so the logger is not created until a line is really
 * written. Do adds the request's facts through TraceLine, which is pure text building.
 */
#include "mediation/engine/core/L.h"

#include "engine/core/ProcessState.h"
#include "mediation/engine/core/AdValue.h"
#include "mediation/engine/core/MediationSwitches.h"
#include "mediation/engine/core/NumberText.h"
#include "runtime/log/ILogger.h"
#include "runtime/log/LogBuilder.h"
#include "runtime/log/LogCatAdapter2.h"

#include <atomic>
#include <memory>

namespace OrvanMediation {

namespace {
// Relaxed access is enough, as the flag guards no other data. Nothing here sets it back to false.
engine::ProcessState<std::atomic<bool>> g_showLog{"OrvanMediation::L::ShowLog"};
} // namespace

bool L::ShowLog() noexcept { return MediationSwitches::DebugMode() || g_showLog->load(std::memory_order_relaxed); }

void L::ForceShowLog() noexcept { g_showLog->store(true, std::memory_order_relaxed); }

runtime::IO::ILogger& L::Logger() {
    // Built once on the first call; the language makes this initialization safe when several
    // threads arrive together.
    static const std::unique_ptr<runtime::IO::ILogger> logger = [] {
        auto builder = runtime::IO::Log::Builder([] {
            return runtime::IO::LogBuilder::Adapters{
                std::make_shared<runtime::IO::LogCatAdapter2>(std::string(BaseTag), std::string(Separator))};
        });
        return builder.BuildLogger();
    }();
    return *logger;
}

// No format arguments are passed, so the logger writes each message unchanged.
void L::D(std::string_view msg) {
    if (ShowLog()) {
        Logger().D(Tag2, msg);
    }
}

void L::I(std::string_view msg) {
    if (ShowLog()) {
        Logger().I(Tag2, msg);
    }
}

void L::W(std::string_view msg) {
    if (ShowLog()) {
        Logger().W(Tag2, msg);
    }
}

void L::E(std::string_view msg) {
    if (ShowLog()) {
        Logger().E(TAG_E, msg);
    }
}

std::string L::TraceLine(std::string_view action, std::string_view behavior, const TraceFacts* request, double value,
                         const AdValue* adValue, const std::string* errorText) {
    std::string line(action);
    // With no request the line ends here, and the value, adValue and errorText are not reported.
    if (request == nullptr) {
        line += ": ==> ";
        line += behavior;
        line += " request param is null.";
        return line;
    }
    line += ": ==> ";
    line += behavior;
    line += " # { Id=" + request->RequestKey + ", PlacementId=" + request->PlacementId +
            ", Format=" + ToString(request->Style);
    if (request->LoadMethod) {
        line += ", LoadMethod=" + std::to_string(*request->LoadMethod);
    }
    if (request->AdUnit) {
        const TraceFacts::Unit& unit = *request->AdUnit;
        line += ", Step=" + std::to_string(unit.AdStep) + ", Platform=" + ToString(unit.Platform) + ", ";
        line += "SdkAppId=" + unit.SdkAppID + ", SdkUnitId=" + unit.SdkUnitId + ", ReqSdkUnitId=" + unit.ReqSdkUnitId;
        // Written as a negation so that NaN falls back too, along with zero and negatives. A value
        // of 0 with an ECpm of 12 reports 12, while a value of 3 stays. Without an ad unit the
        // value is printed as given.
        if (!(value > 0)) {
            value = static_cast<double>(unit.ECpm);
        }
    }
    line += ", Value=" + FormatNumber(value);
    if (adValue != nullptr) {
        line += ", AdValue=[" + adValue->ToString() + "]";
    }
    if (errorText != nullptr) {
        line += ", Error=[" + *errorText + "]";
    }
    line += ". }";
    return line;
}

void L::Do(std::string_view action, std::string_view behavior, const TraceFacts* request, double value,
           const AdValue* adValue, const std::string* errorText) {
    // Checked before TraceLine so that a silent build of the text costs nothing when logging is
    // off.
    if (!ShowLog()) {
        return;
    }
    Logger().I(Tag, TraceLine(action, behavior, request, value, adValue, errorText));
}

} // namespace OrvanMediation
