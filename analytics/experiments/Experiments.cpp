/*
 * Keeps the state of opened experiments, decides which group takes effect, and converts
 * experiments and distributions to and from JSON. A local experiment's distributed group outranks
 * the forced one, which outranks its own. The distributed group is not written to JSON, so it has
 * to be set again after loading. Sync copies a configuration into an existing record and leaves
 * the groups alone; IsConflict and the matching methods tell whether the stored state still fits.
 * The JSON readers throw the library's exceptions, which DistributionConfig::Parse turns into a
 * reason text.
 */
#include "analytics/experiments/Experiments.h"

#include <stdexcept>

namespace Kelvra {

namespace {

using OJson = nlohmann::ordered_json;

// Raises the library's own type error, so a mistyped field and a failure inside the library can be
// caught by one handler. A missing or null key leaves the field untouched.
template <typename T>
void ReadKey(const OJson& json, const char* key, T& field) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) {
            throw nlohmann::json::type_error::create(302, std::string(key) + " is not a text", &*it);
        }
        field = it->get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) {
            throw nlohmann::json::type_error::create(302, std::string(key) + " is not a bool", &*it);
        }
        field = it->get<bool>();
    } else {
        if (!it->is_number_integer()) {
            throw nlohmann::json::type_error::create(302, std::string(key) + " is not a whole number", &*it);
        }
        field = static_cast<T>(it->get<std::int64_t>());
    }
}

void ReadBase(const OJson& json, BasicExperiment& value) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, "an experiment is not an object", &json);
    }
    ReadKey(json, "id", value.id);
    ReadKey(json, "experimentName", value.experimentName);
    // Seeded with the present value, so a missing key does not reset the group.
    int force = static_cast<int>(value.forceGroup);
    ReadKey(json, "forceGroup", force);
    value.forceGroup = static_cast<ExperimentGroup>(force);
    int group = static_cast<int>(value.group);
    ReadKey(json, "group", group);
    value.group = static_cast<ExperimentGroup>(group);
}

void WriteBase(OJson& json, const BasicExperiment& value) {
    // Replaces whatever json held, so callers add their own keys afterwards. The ordered type
    // keeps the keys in the order they are written here.
    json = OJson::object();
    json["id"] = value.id;
    json["experimentName"] = value.experimentName;
    json["forceGroup"] = static_cast<int>(value.forceGroup);
    json["group"] = static_cast<int>(value.group);
}

// For a count of 3 it accepts 1 to 3 and refuses 0 (Invalidate) and 4.
bool InRange(ExperimentGroup group, int count) {
    const int value = static_cast<int>(group);
    return value >= 1 && value <= count;
}

} // namespace

ExperimentGroup BasicExperiment::Group() const {
    // The own group stays stored under a forced one and takes effect again once the force is
    // cleared.
    return forceGroup != ExperimentGroup::Invalidate ? forceGroup : group;
}

GroupSource BasicExperiment::GroupSource() const {
    return forceGroup != ExperimentGroup::Invalidate ? GroupSource::ForceGroup : GroupSource::OriginGroup;
}

// Returns whether the field changed. A value equal to the stored one returns before the range
// test, and a refused value leaves the field as it was.
bool BasicExperiment::SetForceGroup(ExperimentGroup value) {
    if (value == forceGroup) {
        return false;
    }
    if (value == ExperimentGroup::Invalidate) {
        forceGroup = value;
        return true;
    }
    const int number = static_cast<int>(value);
    // With three groups, 4 throws and the message names it "D".
    if (number < 0 || number > GroupCount()) {
        throw std::out_of_range("New group value [" + GroupName(value) + "] exception.");
    }
    forceGroup = value;
    return true;
}

// Reports a change without comparing; the overrides call it only when the id or the name differs.
bool BasicExperiment::Sync(const BasicExperimentConfig& config) {
    id = config.id;
    experimentName = config.experimentName;
    return true;
}

LocalExperiment::LocalExperiment(const LocalExpConfig& config) {
    id = config.id;
    experimentName = config.experimentName;
    weights = config.weights;
}

ExperimentGroup LocalExperiment::Group() const {
    if (DistributeGroup != ExperimentGroup::Invalidate) {
        return DistributeGroup;
    }
    return BasicExperiment::Group();
}

// Must test in the same order as Group(), or the reported source would not belong to the reported
// group.
GroupSource LocalExperiment::GroupSource() const {
    if (DistributeGroup != ExperimentGroup::Invalidate) {
        return GroupSource::DistributeGroup;
    }
    return BasicExperiment::GroupSource();
}

bool LocalExperiment::Sync(const BasicExperimentConfig& config) {
    // A configuration of the other kind changes nothing and returns false.
    const auto* local = dynamic_cast<const LocalExpConfig*>(&config);
    if (local == nullptr) {
        return false;
    }
    bool changed = false;
    if (id != config.id || experimentName != config.experimentName) {
        changed = BasicExperiment::Sync(config);
    }
    // Overwrites the stored weights, so a check with IsConflict against the same configuration has
    // to come first; afterwards both lists are equal. The group drawn under the old weights stays.
    if (weights != local->weights) {
        weights = local->weights;
        changed = true;
    }
    return changed;
}

void LocalExperiment::DistributeGroupTo(ExperimentGroup value) {
    if (value == DistributeGroup) {
        return;
    }
    // Invalidate is out of range too, so this method cannot take a distributed group back.
    if (!InRange(value, GroupCount())) {
        return; // the caller warns
    }
    DistributeGroup = value;
}

// Compares the lists after scaling one by the quotient of the first weights. Stored {1, 2} against
// declared {10, 20} gives factor 10, and 2 * 10 = 20 is no conflict; declared {10, 30} is one.
bool LocalExperiment::IsConflict(const std::vector<int>& declared) const {
    if (weights.size() != declared.size()) {
        return true;
    }
    if (weights.empty()) {
        return false;
    }
    // Scaling starts from the list with the smaller first weight, so stored {10, 20} against
    // declared {1, 2} gets the same answer as the reverse.
    const bool storedSmaller = weights.front() < declared.front();
    const std::vector<int>& small = storedSmaller ? weights : declared;
    const std::vector<int>& big = storedSmaller ? declared : weights;
    std::int64_t factor = 1;
    // Keeps zero out of the division. When both first weights are 0 the factor stays 1 and the
    // rest must be equal: {0, 1} and {0, 2} conflict.
    if (small.front() == 0) {
        if (big.front() != 0) {
            return true;
        }
    } else {
        factor = big.front() / small.front();
    }
    for (std::size_t i = 1; i < small.size(); ++i) {
        // Multiplied in 64 bits, since a product such as 70000 * 70000 does not fit an int.
        if (static_cast<std::int64_t>(small[i]) * factor != big[i]) {
            return true;
        }
    }
    return false;
}

// Tests the own group and not Group(), so a forced or distributed group does not affect the
// answer.
bool LocalExperiment::IsMatched() const { return InRange(group, GroupCount()); }

RemoteExperiment::RemoteExperiment(const RemoteExpConfig& config) {
    id = config.id;
    experimentName = config.experimentName;
    VariantInfos = config.variantInfos;
}

bool RemoteExperiment::Sync(const BasicExperimentConfig& config) {
    const auto* remote = dynamic_cast<const RemoteExpConfig*>(&config);
    if (remote == nullptr) {
        return false;
    }
    // Taken over on each call but not counted as a change: the variants are not part of this
    // type's JSON, so the result speaks only of id and name.
    VariantInfos = remote->variantInfos;
    if (id != config.id || experimentName != config.experimentName) {
        return BasicExperiment::Sync(config);
    }
    return false;
}

bool RemoteExperiment::IsMatched(ExperimentGroup value) const { return InRange(value, GroupCount()); }

// Resets groups that no longer fit the variants and returns whether it did. With a GroupCount() of
// 2, a stored group 3 becomes Invalidate. Both fields are tested, as either may be out of range
// alone.
bool RemoteExperiment::Correct() {
    bool changed = false;
    if (group != ExperimentGroup::Invalidate && !IsMatched(group)) {
        group = ExperimentGroup::Invalidate;
        changed = true;
    }
    if (forceGroup != ExperimentGroup::Invalidate && !IsMatched(forceGroup)) {
        forceGroup = ExperimentGroup::Invalidate;
        changed = true;
    }
    return changed;
}

// Describes the group in effect, a forced one included, as one "key=value" line per argument. The
// first variant with that group is used; without one the text is empty.
std::string RemoteExperiment::GetEntriesDesc() const {
    const ExperimentGroup effective = Group();
    for (const VariantInfo& variant : VariantInfos) {
        if (variant.group == effective) {
            std::string text;
            for (const Argument& argument : variant.arguments) {
                text += argument.key + "=" + argument.value + "\n";
            }
            return text;
        }
    }
    return {};
}

void to_json(OJson& json, const LocalExperiment& value) {
    WriteBase(json, value);
    json["weights"] = value.weights;
}

void from_json(const OJson& json, LocalExperiment& value) {
    ReadBase(json, value);
    // A missing or null key keeps the present weights, while an empty list clears them.
    if (auto it = json.find("weights"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) {
            throw nlohmann::json::type_error::create(302, "weights is not a list", &*it);
        }
        value.weights.clear();
        for (const auto& weight : *it) {
            if (!weight.is_number_integer()) {
                throw nlohmann::json::type_error::create(302, "a weight is not a whole number", &weight);
            }
            value.weights.push_back(weight.get<int>());
        }
    }
}

void to_json(OJson& json, const RemoteExperiment& value) { WriteBase(json, value); }
void from_json(const OJson& json, RemoteExperiment& value) { ReadBase(json, value); }

void to_json(OJson& json, const DistributionConfig& value) {
    json = OJson::object();
    OJson configs = OJson::array();
    for (const DistributionEntry& entry : value.configs) {
        OJson item = OJson::object();
        item["experimentName"] = entry.experimentName;
        item["enable"] = entry.enable;
        item["distributeGroup"] = static_cast<int>(entry.distributeGroup);
        item["distributeObject"] = static_cast<int>(entry.distributeObject);
        configs.push_back(std::move(item));
    }
    json["configs"] = std::move(configs);
}

void from_json(const OJson& json, DistributionConfig& value) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, "the distribution is not an object", &json);
    }
    // Cleared before the key is looked up, so a text without "configs" gives an empty list and not
    // the earlier entries.
    value.configs.clear();
    auto it = json.find("configs");
    if (it == json.end() || it->is_null()) {
        return;
    }
    if (!it->is_array()) {
        throw nlohmann::json::type_error::create(302, "configs is not a list", &*it);
    }
    // Refuses the whole list before an entry is built; nothing is cut to the limit.
    if (it->size() > DistributionConfig::MaxEntries) {
        throw nlohmann::json::out_of_range::create(406, "too many distribution entries", &*it);
    }
    for (const auto& item : *it) {
        if (!item.is_object()) {
            throw nlohmann::json::type_error::create(302, "a distribution entry is not an object", &item);
        }
        DistributionEntry entry;
        ReadKey(item, "experimentName", entry.experimentName);
        ReadKey(item, "enable", entry.enable);
        // A missing key gives 0, which is Invalidate here and All for the object below.
        int group = 0;
        ReadKey(item, "distributeGroup", group);
        entry.distributeGroup = static_cast<ExperimentGroup>(group);
        int object = 0;
        ReadKey(item, "distributeObject", object);
        entry.distributeObject = static_cast<DistributeObject>(object);
        value.configs.push_back(std::move(entry));
    }
}

// Applies the limits on size and depth before converting. The reason is written only on failure,
// so why keeps its old content on success.
std::optional<DistributionConfig> DistributionConfig::Parse(std::string_view text, std::string& why) {
    if (text.size() > MaxTextBytes) {
        why = "the text is larger than " + std::to_string(MaxTextBytes) + " bytes";
        return std::nullopt;
    }
    bool tooDeep = false;
    // Returning false from the callback drops the nested value but does not stop the parser, so
    // the flag records that the limit was passed.
    OJson json = OJson::parse(
        text,
        [&tooDeep](int depth, OJson::parse_event_t, OJson&) {
            if (static_cast<std::size_t>(depth) > MaxDepth) {
                tooDeep = true;
                return false;
            }
            return true;
        },
        false);
    // Tested before the result is used, because a text with its deep parts dropped can still end
    // as a valid document.
    if (tooDeep) {
        why = "the text nests deeper than " + std::to_string(MaxDepth);
        return std::nullopt;
    }
    if (json.is_discarded()) {
        why = "the text is not JSON";
        return std::nullopt;
    }
    try {
        // Runs from_json above, whose type and entry count errors arrive in the handler below.
        return json.get<DistributionConfig>();
    } catch (const nlohmann::json::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

} // namespace Kelvra
