/*
 * Turns JSON text into an ExperimentSettings record and judges whether a single experiment record
 * is usable. Parse hands each key to small readers, which leave a field at its default when the
 * key is missing or null and throw when the value has another type. Parse turns that throw into an
 * empty result, so one mistyped value discards the whole record. Parsing looks at types only: id
 * range, name and list sizes are judged by the Check methods, which Parse does not call.
 */
#include "analytics/experiments/ExperimentSettings.h"

#include <nlohmann/json.hpp>

namespace Kelvra {

namespace {

using Json = nlohmann::json;

// Carries no detail because Parse reports a failure only as an empty optional.
struct Mistyped {};

template <typename T>
void Read(const Json& object, const char* key, T& field) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return;
    }
    // The type is tested before get because the JSON library converts between numbers and
    // booleans: get<int> would turn true into 1 and 2.7 into 2 without an error.
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) {
            throw Mistyped{};
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) {
            throw Mistyped{};
        }
    } else if constexpr (std::is_same_v<T, int>) {
        if (!it->is_number_integer()) {
            throw Mistyped{};
        }
    }
    field = it->get<T>();
}

template <typename E>
void ReadEnum(const Json& object, const char* key, E& field) {
    // Starting from the field's present value keeps the default when the key is missing. A number
    // without an enumerator is stored as it is.
    int value = static_cast<int>(field);
    Read(object, key, value);
    field = static_cast<E>(value);
}

// Gives nullptr for a missing or null key, so callers can tell "no list" from an empty one. The
// pointer refers into object and is valid only while that document lives.
const Json* Array(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    if (!it->is_array()) {
        throw Mistyped{};
    }
    return &*it;
}

void ReadBase(const Json& object, BasicExperimentConfig& config) {
    // Without this test a list item such as 5 would pass as a record with default fields, since
    // find on a non-object just finds nothing.
    if (!object.is_object()) {
        throw Mistyped{};
    }
    Read(object, "id", config.id);
    Read(object, "experimentName", config.experimentName);
}

} // namespace

bool BasicExperimentConfig::Check() const { return id >= 1 && id <= 999 && IsSafeExperimentName(experimentName); }

bool LocalExpConfig::Check() const { return BasicExperimentConfig::Check() && !weights.empty(); }

// Groups count from 1, one per weight: with three weights 1 to 3 match, while 0 (Invalidate) and 4
// do not.
bool LocalExpConfig::IsMatched(ExperimentGroup group) const {
    const int value = static_cast<int>(group);
    return value >= 1 && value <= static_cast<int>(weights.size());
}

bool RemoteExpConfig::Check() const {
    if (!BasicExperimentConfig::Check() || variantInfos.empty()) {
        return false;
    }
    // The first variant sets the argument count for the rest, so variants with 2, 2 and 1
    // arguments fail.
    const std::size_t count = variantInfos.front().arguments.size();
    for (const VariantInfo& variant : variantInfos) {
        if (variant.group == ExperimentGroup::Invalidate || variant.arguments.empty() ||
            variant.arguments.size() != count) {
            return false;
        }
    }
    return true;
}

std::optional<ExperimentSettings> ExperimentSettings::Parse(std::string_view text) {
    // With exceptions switched off, malformed text yields a discarded value. That is not an object
    // either, so the next test covers both cases.
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    try {
        ExperimentSettings settings;
        Read(json, "showLog", settings.showLog);
        Read(json, "debugMode", settings.debugMode);
        Read(json, "customReportProperty", settings.customReportProperty);
        if (const Json* locals = Array(json, "localExperiments")) {
            // Engaged before the loop, so an empty list in the text gives an empty vector and not
            // std::nullopt.
            settings.localExperiments.emplace();
            for (const Json& item : *locals) {
                LocalExpConfig config;
                ReadBase(item, config);
                if (const Json* weights = Array(item, "weights")) {
                    for (const Json& weight : *weights) {
                        if (!weight.is_number_integer()) {
                            throw Mistyped{};
                        }
                        config.weights.push_back(weight.get<int>());
                    }
                }
                ReadEnum(item, "targetObject", config.targetObject);
                ReadEnum(item, "strategy", config.strategy);
                settings.localExperiments->push_back(std::move(config));
            }
        }
        if (const Json* remotes = Array(json, "remoteExperiments")) {
            settings.remoteExperiments.emplace();
            for (const Json& item : *remotes) {
                RemoteExpConfig config;
                ReadBase(item, config);
                if (const Json* variants = Array(item, "variantInfos")) {
                    for (const Json& variantJson : *variants) {
                        if (!variantJson.is_object()) {
                            throw Mistyped{};
                        }
                        VariantInfo variant;
                        ReadEnum(variantJson, "group", variant.group);
                        if (const Json* arguments = Array(variantJson, "arguments")) {
                            for (const Json& argumentJson : *arguments) {
                                if (!argumentJson.is_object()) {
                                    throw Mistyped{};
                                }
                                Argument argument;
                                Read(argumentJson, "key", argument.key);
                                Read(argumentJson, "value", argument.value);
                                variant.arguments.push_back(std::move(argument));
                            }
                        }
                        config.variantInfos.push_back(std::move(variant));
                    }
                }
                settings.remoteExperiments->push_back(std::move(config));
            }
        }
        return settings;
    } catch (const Mistyped&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace Kelvra
