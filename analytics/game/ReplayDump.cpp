/*
 * Converts analytics events between JSON and `ImportData` in both directions. `Parse` reads an
 * export strictly, stopping at the first field of a wrong kind, while `FromCallLog` gathers the
 * same structure leniently from a call log, passing over lines that don't fit. `DumpText` turns
 * either result into text. Both readers look fields up through `Member`, so a JSON null counts as
 * a missing field throughout.
 */
#include "analytics/game/ReplayDump.h"

#include "engine/platform/SdkCallLog.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// The pointer leads into `object`, so it is good only while that value lives unchanged. On a value
// that is no object, `find` gives `end()` and the result is null.
const Json* Member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

/// The text member `key` of a call-log line; empty when the line is not an object or the member no text.
std::string_view TextOf(const Json& line, const char* key) {
    // Tested first because a log line may be a bare number or array. The returned view points into
    // the line's own string and must not outlive it.
    if (!line.is_object()) {
        return {};
    }
    const Json* member = Member(line, key);
    return member != nullptr && member->is_string() ? std::string_view(member->get_ref<const std::string&>())
                                                    : std::string_view();
}

} // namespace

// On failure `error` holds the reason and the events read so far are dropped; on success `error`
// is left as the caller passed it.
std::optional<ImportData> ImportData::Parse(std::string_view json, std::string& error) {
    Json root;
    try {
        root = Json::parse(json);
    } catch (const nlohmann::json::exception& fault) {
        // A syntax error, and also a number too large for any type (out_of_range).
        error = std::string("not JSON: ") + fault.what();
        return std::nullopt;
    }
    ImportData data;
    if (!root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const Json* events = Member(root, "event_list");
    // A missing or null list is a valid export without events, not an error.
    if (events == nullptr) {
        return data;
    }
    if (!events->is_array()) {
        error = "\"event_list\" is not an array";
        return std::nullopt;
    }
    for (const Json& event : *events) {
        if (!event.is_object()) {
            error = "an event is not an object";
            return std::nullopt;
        }
        // Added before its parameters are looked at, so an event without `event_params` still
        // takes its place in the list and the count and order match the export.
        EventData& added = data.event_list.emplace_back();
        const Json* parameters = Member(event, "event_params");
        if (parameters == nullptr) {
            continue;
        }
        if (!parameters->is_array()) {
            error = "\"event_params\" is not an array";
            return std::nullopt;
        }
        for (const Json& parameter : *parameters) {
            if (!parameter.is_object()) {
                error = "an event parameter is not an object";
                return std::nullopt;
            }
            // Key and value are each optional: {"key": "level", "value": {"int_value": 3}} gives
            // the key "level" with an empty text, since only `string_value` is read.
            EventParams& entry = added.event_params.emplace_back();
            if (const Json* key = Member(parameter, "key"); key != nullptr) {
                if (!key->is_string()) {
                    error = "a parameter \"key\" is not a text";
                    return std::nullopt;
                }
                entry.key = key->get<std::string>();
            }
            if (const Json* value = Member(parameter, "value"); value != nullptr) {
                if (!value->is_object()) {
                    error = "a parameter \"value\" is not an object";
                    return std::nullopt;
                }
                if (const Json* text = Member(*value, "string_value"); text != nullptr) {
                    if (!text->is_string()) {
                        error = "a \"string_value\" is not a text";
                        return std::nullopt;
                    }
                    entry.value.string_value = text->get<std::string>();
                }
            }
        }
    }
    return data;
}

// Writes the bare array, indented by one space per level, so the text is not input for `Parse`,
// which wants the enclosing object. Without events the result is "[]" and a newline.
std::string ImportData::DumpText() const {
    Json events = Json::array();
    for (const EventData& event : event_list) {
        Json parameters = Json::array();
        for (const EventParams& parameter : event.event_params) {
            parameters.push_back(
                Json{{"key", parameter.key}, {"value", Json{{"string_value", parameter.value.string_value}}}});
        }
        events.push_back(Json{{"event_params", std::move(parameters)}});
    }
    return events.dump(1) + "\n";
}

ImportData ImportData::FromCallLog(const std::filesystem::path& callLog) {
    ImportData data;
    for (const Json& line : engine::SdkCallLog::ReadLinesWithOlder(callLog)) {
        // Any line that reads as JSON comes back, so a damaged log can hold numbers or other kinds.
        if (TextOf(line, "sdk") != "analytics" || TextOf(line, "call") != "logEvent" ||
            TextOf(line, "name") != "step_1") {
            continue;
        }
        const Json* parameters = Member(line, "params");
        if (parameters == nullptr || !parameters->is_array()) {
            continue;
        }
        // Made once `params` is known to be an array, so an event whose pairs are all dropped
        // stays as an empty one. From [["a","x"],["n",3]] only the pair "a", "x" is kept.
        EventData& event = data.event_list.emplace_back();
        for (const Json& pair : *parameters) {
            // [key, value]; only text values belong to the dump.
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
                event.event_params.push_back({pair[0].get<std::string>(), {pair[1].get<std::string>()}});
            }
        }
    }
    return data;
}

} // namespace game
