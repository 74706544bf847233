/*
 * Collects event parameters as an ordered key list, where setting a key again overwrites its
 * entry, and turns the entries that hold a value into framework parameters.
 */
#include "mediation/engine/facade/AnalysisParamsBuilder.h"

namespace OrvanMediation {

AnalysisParamsBuilder& AnalysisParamsBuilder::Error(std::optional<std::string> value) {
    // None is stored too rather than skipped, so Error(std::nullopt) after Error("x") leaves the
    // key without a value and out of the event.
    return AddParam("error", value ? Value(std::move(*value)) : Value());
}

AnalysisParamsBuilder& AnalysisParamsBuilder::AddParam(const std::string& key, Value value) {
    for (auto& [name, held] : _params) {
        if (name == key) {
            held = std::move(value);
            return *this;
        }
    }
    _params.emplace_back(key, std::move(value));
    return *this;
}

std::vector<Kelvra::EventParameter> AnalysisParamsBuilder::BuildParams() const {
    std::vector<Kelvra::EventParameter> parameters;
    for (const auto& param : _params) {
        const auto& key = param.first; // named, not bound: the lambda captures it (clang 14 cannot)
        const auto& value = param.second;
        if (!value) {
            continue;
        }
        std::visit([&](const auto& held) { parameters.emplace_back(key, held); }, *value);
    }
    return parameters;
}

} // namespace OrvanMediation
