#include "analytics/extensions/CoreEventRecord.h"

#include "analytics/extensions/CoreEventReporter.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Kelvra::CoreEvent {

namespace {
void Log(Kelvra::LogLevel level, const std::string& line) { CoreEventLogger::Instance().Log(line, level); }
bool Logs(Kelvra::LogLevel level) { return HasAny(CoreEventLogger::Instance().LogLevel(), level); }
std::string BoolText(bool value) { return value ? "True" : "False"; }
} // namespace

std::string EventCondition::ToString() const {
    return fmt::format("{{event_name:{0}, send_threshold:{1}}}", event_name, send_threshold);
}

std::vector<EventCondition>& CoreEventCondition::EventGroup() {
    if (!event_group) {
        event_group.emplace();
    }
    return *event_group;
}

const std::vector<EventCondition>& CoreEventCondition::EventGroup() const {
    static const std::vector<EventCondition> none;
    return event_group ? *event_group : none;
}

bool CoreEventCondition::Contains(std::string_view eventName) const {
    for (const auto& member : EventGroup()) {
        if (member.event_name == eventName) {
            return true;
        }
    }
    return false;
}

std::string CoreEventCondition::ToString() const {
    std::string members;
    for (const auto& member : EventGroup()) {
        if (!members.empty()) {
            members += ", ";
        }
        members += member.ToString();
    }
    return "{event_key:" + event_key + ", event_name:" + event_name + ", " +
           fmt::format("multi_shots_rate:{0}, ", multi_shots_rate) + fmt::format("time_limit:{0}, ", time_limit) +
           fmt::format("single_event:{0}, ", BoolText(single_event)) + "event_group:{" + members + "} }";
}

std::int32_t CoreEventInfo::Count(const std::string& name) const {
    auto it = CoreDict.Dictionary.find(name);
    return it != CoreDict.Dictionary.end() ? it->second : 0;
}

bool CoreEventInfo::CheckEvent(const EventCondition& member) const {
    return Count(member.event_name) >= member.send_threshold;
}

EventParameter CoreEventInfo::ToEventParameter(const EventCondition& member) const {
    return EventParameter(member.event_name, Count(member.event_name));
}

EventParameter CoreEventInfo::ToMutiEventParameter(const EventCondition& member) {
    return EventParameter(member.event_name, member.send_threshold);
}

std::string CoreEventInfo::ToString() const {
    return fmt::format("{{EventKey:{0}, EventName:{1}, CoreEventCondition:{2}}}", eventKey, EventName,
                       Condition != nullptr ? Condition->ToString() : "");
}

void CoreEventInfo::RecordEvent(const std::string& eventName, double hours, IAnalysis* analysis,
                                IAttribution* attribution, const Extensions::Draw& draw) {
    if (Condition == nullptr) {
        Log(LogLevel::Debug, "[" + EventName + "] CoreEventCondition is null");
        return;
    }
    const CoreEventCondition& condition = *Condition;
    if (!condition.Contains(eventName)) {
        return;
    }
    if (condition.single_event && IsAced) {
        Log(LogLevel::Debug, "[" + EventName + "] Is SingleEvent And IsAced");
        return;
    }
    if (!condition.InAddEventRange(hours)) {
        if (Logs(LogLevel::Debug)) {
            Log(LogLevel::Debug, fmt::format("[{0}] Not In ValueRange [{1}, {2}] <- [{3}]", EventName,
                                             condition.event_begin, condition.event_end, hours));
        }
        return;
    }
    if (condition.time_limit >= 0 && hours >= condition.time_limit) {
        if (Logs(LogLevel::Debug)) {
            Log(LogLevel::Debug, fmt::format("[{0}] TimeLimit [{1}]", EventName, hours));
        }
        return;
    }
    ++CoreDict.Dictionary[eventName];
    for (const auto& member : condition.EventGroup()) {
        if (!CheckEvent(member)) {
            return;
        }
    }
    Log(LogLevel::Info, "[" + EventName + "] Ac");
    const int shots = Extensions::ShotCount(condition.multi_shots_rate, draw);
    for (int i = 0; i < shots; ++i) {
        SendEvent(hours, analysis, attribution);
    }
    CoreDict.Dictionary.clear();
    IsAced = true;
}

void CoreEventInfo::SendEvent(double hours, IAnalysis* analysis, IAttribution* attribution) {
    const CoreEventCondition& condition = *Condition;
    if (condition.InReportRange(hours)) {
        SendEvent(analysis, attribution);
        return;
    }
    if (Logs(LogLevel::Debug)) {
        Log(LogLevel::Debug, fmt::format("[{0}] Not In ReportRange [{1}, {2}] <- [{3}]", EventName,
                                         condition.time_limit_begin, condition.time_limit, hours));
    }
    if (CoreEventGroupStorage.size() >= SnapshotLimit) {
        return;
    }
    EventConditions snapshot;
    for (const auto& member : condition.EventGroup()) {
        snapshot.DataList.push_back({member.event_name, Count(member.event_name)});
    }
    CoreEventGroupStorage.push_back(std::move(snapshot));
}

void CoreEventInfo::SendEvent(IAnalysis* analysis, IAttribution* attribution) {
    const CoreEventCondition& condition = *Condition;
    std::vector<EventParameter> parameters;
    for (const auto& member : condition.EventGroup()) {
        parameters.push_back(ToEventParameter(member));
    }
    if (analysis != nullptr) {
        analysis->SendEvent(EventName, false, std::move(parameters));
    }
    if (!condition.adjust_key.empty() && attribution != nullptr) {
        attribution->TrackEvent(condition.adjust_key);
    }
}

bool CoreEventInfo::CheckReportTime(IAnalysis* analysis, double hours) {
    if (CoreEventGroupStorage.empty()) {
        return false;
    }
    if (Condition == nullptr) {
        Log(LogLevel::Debug, "[" + EventName + "] UserValueCondition is null");
        return false;
    }
    if (!Condition->InReportRange(hours)) {
        return false;
    }
    for (const auto& snapshot : CoreEventGroupStorage) {
        std::vector<EventParameter> parameters;
        for (const auto& entry : snapshot.DataList) {
            parameters.push_back(ToMutiEventParameter(entry));
        }
        if (analysis != nullptr) {
            analysis->SendEvent(EventName, false, std::move(parameters));
        }
    }
    IsAced = true;
    CoreEventGroupStorage.clear();
    return true;
}

void CoreEventRecord::Init(const std::vector<CoreEventCondition>& conditions) {
    Attach(CoreEventInfos, conditions);
    CoreEventSet.clear();
    for (const auto& condition : conditions) {
        for (const auto& member : condition.EventGroup()) {
            CoreEventSet.insert(member.event_name);
        }
    }
}

void CoreEventRecord::RecordEvent(const std::string& eventName, const Extensions::Draw& draw) {
    const double hours = CurrentSpentHours();
    for (auto& info : CoreEventInfos) {
        info.RecordEvent(eventName, hours, Analysis, Attribution, draw);
    }
}

bool CoreEventRecord::CheckReportTime() {
    const double hours = CurrentSpentHours();
    bool any = false;
    for (auto& info : CoreEventInfos) {
        any = info.CheckReportTime(Analysis, hours) || any;
    }
    return any;
}

namespace {

nlohmann::ordered_json MemberJson(const EventCondition& member) {
    return {{"event_name", member.event_name}, {"send_threshold", member.send_threshold}};
}

EventCondition ReadEventCondition(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw std::runtime_error("a member event is no object");
    }
    EventCondition member;
    Extensions::ReadMember(json, "event_name", member.event_name);
    Extensions::ReadMember(json, "send_threshold", member.send_threshold);
    return member;
}

CoreEventCondition ReadCondition(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw std::runtime_error("a declaration is no object");
    }
    CoreEventCondition condition;
    Extensions::ReadMember(json, "event_key", condition.event_key);
    Extensions::ReadMember(json, "event_name", condition.event_name);
    Extensions::ReadMember(json, "event_begin", condition.event_begin);
    Extensions::ReadMember(json, "event_end", condition.event_end);
    Extensions::ReadMember(json, "time_limit_begin", condition.time_limit_begin);
    Extensions::ReadMember(json, "time_limit", condition.time_limit);
    Extensions::ReadMember(json, "multi_shots_rate", condition.multi_shots_rate);
    Extensions::ReadMember(json, "adjust_key", condition.adjust_key);
    Extensions::ReadMember(json, "single_event", condition.single_event);
    if (auto it = json.find("event_group"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) {
            throw std::runtime_error("\"event_group\" is no array");
        }
        condition.event_group.emplace();
        for (const auto& member : *it) {
            condition.event_group->push_back(ReadEventCondition(member));
        }
    }
    return condition;
}

nlohmann::ordered_json ConditionJson(const CoreEventCondition& condition) {
    nlohmann::ordered_json json = {{"event_key", condition.event_key},
                                   {"event_name", condition.event_name},
                                   {"event_begin", condition.event_begin},
                                   {"event_end", condition.event_end},
                                   {"time_limit_begin", condition.time_limit_begin},
                                   {"time_limit", condition.time_limit},
                                   {"multi_shots_rate", condition.multi_shots_rate},
                                   {"adjust_key", condition.adjust_key},
                                   {"single_event", condition.single_event}};
    auto& group = json["event_group"] = nlohmann::ordered_json::array();
    for (const auto& member : condition.EventGroup()) {
        group.push_back(MemberJson(member));
    }
    return json;
}

std::vector<EventCondition> ReadMembers(const nlohmann::ordered_json& json, const char* key) {
    std::vector<EventCondition> members;
    if (auto it = json.find(key); it != json.end() && it->is_array()) {
        for (const auto& member : *it) {
            members.push_back(ReadEventCondition(nlohmann::json(member)));
        }
    }
    return members;
}

} // namespace

std::vector<CoreEventCondition> ParseConditions(std::string_view text) {
    const nlohmann::json json = Extensions::ParseRemoteJson(text);
    if (!json.is_array()) {
        throw std::runtime_error("the core-event declarations are no JSON array");
    }
    std::vector<CoreEventCondition> conditions;
    for (const auto& entry : json) {
        conditions.push_back(ReadCondition(entry));
    }
    return conditions;
}

void to_json(nlohmann::ordered_json& json, const CoreEventConditions& conditions) {
    json = conditions.ToJson(ConditionJson);
}

void from_json(const nlohmann::ordered_json& json, CoreEventConditions& conditions) {
    conditions.FromJson(json, [](const nlohmann::ordered_json& entry) { return ReadCondition(nlohmann::json(entry)); });
}

void to_json(nlohmann::ordered_json& json, const CoreEventRecord& record) {
    json = record.ToJson("CoreEventInfos", record.CoreEventInfos,
                         [](nlohmann::ordered_json& entry, const CoreEventInfo& info) {
                             nlohmann::ordered_json keys = nlohmann::ordered_json::array();
                             nlohmann::ordered_json values = nlohmann::ordered_json::array();
                             for (const auto& [key, value] : info.CoreDict.Dictionary) {
                                 keys.push_back(key);
                                 values.push_back(value);
                             }
                             auto storage = nlohmann::ordered_json::array();
                             for (const auto& snapshot : info.CoreEventGroupStorage) {
                                 auto list = nlohmann::ordered_json::array();
                                 for (const auto& member : snapshot.DataList) {
                                     list.push_back(MemberJson(member));
                                 }
                                 storage.push_back({{"DataList", std::move(list)}});
                             }
                             entry["CoreDict"] = {{"keys", std::move(keys)}, {"values", std::move(values)}};
                             entry["IsAced"] = info.IsAced;
                             entry["CoreEventGroupStorage"] = std::move(storage);
                         });
}

void from_json(const nlohmann::ordered_json& json, CoreEventRecord& record) {
    record.FromJson(
        json, "CoreEventInfos", record.CoreEventInfos, "a core-event progress entry is no object",
        [](const std::string& line) { Log(LogLevel::Warn, line); },
        [](const nlohmann::json& entry, CoreEventInfo& info) {
            if (auto dict = entry.find("CoreDict"); dict != entry.end() && dict->is_object()) {
                std::vector<std::string> keys;
                std::vector<std::int32_t> values;
                if (auto k = dict->find("keys"); k != dict->end() && k->is_array()) {
                    keys = k->get<std::vector<std::string>>();
                }
                if (auto v = dict->find("values"); v != dict->end() && v->is_array()) {
                    values = v->get<std::vector<std::int32_t>>();
                }
                // By index: a missing value is 0, a later duplicate key wins.
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    info.CoreDict.Dictionary[keys[i]] = i < values.size() ? values[i] : 0;
                }
            }
            if (auto storage = entry.find("CoreEventGroupStorage"); storage != entry.end() && storage->is_array()) {
                for (const auto& snapshot : *storage) {
                    EventConditions conditions;
                    if (snapshot.is_object()) {
                        conditions.DataList = ReadMembers(nlohmann::ordered_json(snapshot), "DataList");
                    }
                    info.CoreEventGroupStorage.push_back(std::move(conditions));
                }
            }
        });
}

} // namespace Kelvra::CoreEvent
