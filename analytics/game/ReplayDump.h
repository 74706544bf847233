#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One parameter of an exported analytics event: its key and, when it is a text, its value.
struct EventParams {
    struct ValueData {
        std::string string_value;
    };
    std::string key;
    ValueData value;
};

/// The parameters of one exported event.
struct EventData {
    std::vector<EventParams> event_params;
};

/// Exported analytics events, as {"event_list": [{"event_params": [{"key": …, "value":
/// {"string_value": …}}, …]}, …]}; fields not named here are ignored. The developer dump
/// "data.json" holds the array of the events (the value of "event_list").
struct ImportData {
    std::vector<EventData> event_list;

    /// Reads the whole object; none, with the reason, for bad JSON or a field of the wrong kind.
    static std::optional<ImportData> Parse(std::string_view json, std::string& error);
    /// The events as the dump's array text.
    std::string DumpText() const;

    /// The "step_1" events the analytics stand-in logged in a call log ("sdk_calls.jsonl", after
    /// the older file it was rotated into), in order, with their text parameters.
    static ImportData FromCallLog(const std::filesystem::path& callLog);
};

} // namespace game
