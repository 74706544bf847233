/*
 * Sums revenue per declaration, sends the declared event when a sum reaches its threshold, and
 * reads and writes both declarations and progress as JSON. A Collector binds its stored conditions
 * to its UserValueRecord, which passes each revenue to its RevenueInfo entries. A value that is
 * due but outside its report window, or not activated yet, waits in RevenueStorage until
 * CheckActive or CheckReportTime flushes it. Those two return true when something changed, which
 * tells the caller to commit the record. Bind must come before revenue is added, as an entry
 * without a condition ignores it.
 */
#include "analytics/extensions/UserValueRecord.h"

#include "analytics/extensions/JsonClient.h"
#include "analytics/extensions/UserValueEventLogger.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Kelvra::UserValueEvent {

namespace {
void Log(Kelvra::LogLevel level, const std::string& line) { UserValueEventLogger::Instance().Log(line, level); }
void Debug(const std::string& line) { Log(LogLevel::Debug, line); }
// Asked before a line is built with fmt::format, to spare the formatting when the level is off.
bool Logs(Kelvra::LogLevel level) { return UserValueEventLogger::Instance().Logs(level); }
std::string BoolText(bool value) { return value ? "True" : "False"; }
constexpr const char* InRange = "UacTest:在累积的时间范围之内，正常运行";
} // namespace

// An absent list and an empty one are opposites: absent accepts every platform, empty accepts
// none. With {3, 5}, platform 5 passes and 4 does not. ParseJson takes care to keep the two apart.
bool UserValueCondition::IsInTargetPlatforms(std::int32_t platform) const {
    return !target_platforms ||
           std::find(target_platforms->begin(), target_platforms->end(), platform) != target_platforms->end();
}

std::string UserValueCondition::ToString() const {
    return fmt::format("value_threshold: {0}, ", value_threshold) +
           fmt::format("multi_shots_rate: {0}, ", multi_shots_rate) + "event_name: " + event_name + ", " +
           fmt::format("time_limit: {0}, ", time_limit) + fmt::format("single_event:{0}, ", BoolText(single_event)) +
           "activate_event_name: " + activate_event_name;
}

// The doubled braces print as single ones, as in {EventName:level_a, TotalRevenue:1.5}.
std::string RevenueInfo::ToString() const {
    return fmt::format("{{EventName:{0}, TotalRevenue:{1}}}", EventName, TotalRevenue);
}

// Runs through the gates in order (condition present, single event not yet fired, platform, time
// window, threshold not negative) and leaves the sum untouched if one fails. Example with
// threshold 1 and rate 1: 0.5 and 0.25 make 0.75 and nothing happens; another 0.5 makes 1.25,
// which is sent whole, and the sum restarts at 0, not at 0.25.
void RevenueInfo::AddValue(double addValue, double hours, IAnalysis* analysis, std::int32_t platform,
                           IAttribution* attribution, const Extensions::Draw& draw) {
    if (Condition == nullptr) {
        Debug("[" + EventName + "] UserValueCondition is null");
        Debug("UacTest: UserValueCondition为空，Return");
        return;
    }
    const UserValueCondition& condition = *Condition;
    Debug("UacTest: UserValueCondition不为空，正常运行");
    // Only a single event stops for good after firing. Other declarations go on summing and can
    // fire again, with IsAced already true.
    if (condition.single_event && IsAced) {
        Debug("[" + EventName + "] Is SingleEvent And IsAced");
        Debug("UacTest:UserValueCondition触发或为单一事件，Return");
        return;
    }
    Debug("UacTest: UserValueCondition未触发或非单一事件，正常运行");
    // Purchases come with -1 and belong to no ad platform, so the list is not applied to them.
    if (platform != -1 && !condition.IsInTargetPlatforms(platform)) {
        Debug("[" + EventName + "]Is Not In Target Platforms");
        Debug("UacTest:UserValueCondition不属于目标平台，返回");
        return;
    }
    Debug("UacTest:UserValueCondition属于目标平台，正常运行");
    if (!condition.InAddValueRange(hours)) {
        if (Logs(LogLevel::Debug)) {
            Debug(fmt::format("[{0}] Not In ValueRange [{1}, {2}] <- [{3}]", EventName, condition.value_begin,
                              condition.value_end, hours));
        }
        Debug("UacTest:不在累积的时间范围之内，正常运行");
        return;
    }
    Debug(InRange);
    // A negative threshold switches the declaration off. Without this test a sum of 0 would
    // already be above it and each revenue would fire the event.
    if (condition.value_threshold < 0) {
        if (Logs(LogLevel::Debug)) {
            Debug(fmt::format("[{0}] ValueThreshold < 0 [{1}]", EventName, condition.value_threshold));
        }
        Debug(InRange);
        return;
    }
    Debug(InRange);
    // value_rate scales the revenue before it is summed: at a rate of 0.5, a revenue of 2 adds 1.
    TotalRevenue += static_cast<double>(condition.value_rate) * addValue;
    if (TotalRevenue < condition.value_threshold) {
        return;
    }
    Log(LogLevel::Info, "[" + EventName + "] Ac");
    // Each shot carries the full sum, not a share of it: three shots at a sum of 1.25 report 1.25
    // three times. With a count of 0 nothing is sent, yet the sum is still reset and the info
    // marked as fired.
    const int shots = Extensions::ShotCount(condition.multi_shots_rate, draw);
    for (int i = 0; i < shots; ++i) {
        SendEvent(analysis, attribution, TotalRevenue, hours);
    }
    Debug("UacTest:价值发送成功");
    // Reset only after the loop, since each shot reads TotalRevenue. It is also reset when
    // SendEvent merely stored the value, which from then on lives in RevenueStorage.
    TotalRevenue = 0;
    IsAced = true;
}

// Sends at once, with no check of window or activation; SendEvent and TrySendStorage make those
// checks and also guarantee that Condition is set. Each service is optional, and attribution is
// used only for a declaration with an adjust_key.
void RevenueInfo::Send(IAnalysis* analysis, IAttribution* attribution, double value) {
    const UserValueCondition& condition = *Condition;
    if (analysis != nullptr) {
        analysis->SendEvent(condition.event_name, false,
                            {EventParameter("currency", std::string("USD")), EventParameter("value", value)});
    }
    if (!condition.adjust_key.empty() && attribution != nullptr) {
        attribution->TrackRevenue(condition.adjust_key, value, "USD");
    }
}

// Decides between sending now and keeping for later. Both the report window and the activation
// must allow a send; the value is stored if either does not. Condition must not be null, which
// AddValue has checked.
void RevenueInfo::SendEvent(IAnalysis* analysis, IAttribution* attribution, double value, double hours) {
    const UserValueCondition& condition = *Condition;
    if (condition.InReportRange(hours)) {
        if (IsActivated || condition.activate_event_name.empty()) {
            Send(analysis, attribution, value);
            return;
        }
        Debug("[" + EventName + "] Not Activated ");
        StorageRevenue(value);
        return;
    }
    if (Logs(LogLevel::Debug)) {
        Debug(fmt::format("[{0}] Not In ReportRange [{1}, {2}] <- [{3}]", EventName, condition.time_limit_begin,
                          condition.time_limit, hours));
    }
    StorageRevenue(value);
}

// Once RevenueStorageLimit values are waiting, further ones are dropped and the oldest are kept,
// which bounds the size of the saved record.
void RevenueInfo::StorageRevenue(double value) {
    if (RevenueStorage.size() < RevenueStorageLimit) {
        RevenueStorage.push_back(value);
    }
}

// Returns true only on the change from inactive to active, whether or not stored values could be
// sent, because IsActivated itself has to be saved. Activation is permanent: no code here sets it
// back.
bool RevenueInfo::CheckActive(const std::string& eventName, IAnalysis* analysis, IAttribution* attribution,
                              double hours) {
    if (IsActivated) {
        return false;
    }
    if (Condition == nullptr) {
        Debug("[" + EventName + "] UserValueCondition is null");
        return false;
    }
    // With a blank activation name there is nothing to wait for, so whichever event gets this far
    // activates the info.
    if (Extensions::IsNullOrWhiteSpace(Condition->activate_event_name)) {
        Log(LogLevel::Info, "ActivateEventName is null, [" + EventName + "] IsActivated ");
    } else if (Condition->activate_event_name != eventName) {
        return false;
    } else {
        Log(LogLevel::Info, "[" + EventName + "] IsActivated By [" + eventName + "]");
    }
    // Set before the flush for two reasons: TrySendStorage tests it, and a nested call caused by a
    // send then returns at the first test above.
    IsActivated = true;
    TrySendStorage(analysis, attribution, hours);
    return true;
}

// Sends the waiting values one event each, not as a sum, so {1.2, 0.8} gives two events. Returns
// false and keeps all of them while the window is closed or the activation is outstanding.
bool RevenueInfo::TrySendStorage(IAnalysis* analysis, IAttribution* attribution, double hours) {
    if (RevenueStorage.empty()) {
        return false;
    }
    if (Condition == nullptr) {
        Debug("[" + EventName + "] UserValueCondition is null");
        return false;
    }
    // The same two conditions as in SendEvent; change them together, or values could be stored
    // that are never released.
    if (!Condition->InReportRange(hours) || !(IsActivated || Condition->activate_event_name.empty())) {
        return false;
    }
    // Moved out first: a send notifies the observers, which may activate and flush this same info.
    const std::vector<double> stored = std::move(RevenueStorage);
    RevenueStorage.clear();
    for (double value : stored) {
        Send(analysis, attribution, value);
    }
    return true;
}

// Rebuilds the name set from nothing, so activation names of withdrawn declarations stop matching.
// Blank names are left out, as they match no particular event.
void UserValueRecord::Init(const std::vector<UserValueCondition>& conditions) {
    ActivateEventNameSet.clear();
    for (const auto& condition : conditions) {
        if (!Extensions::IsNullOrWhiteSpace(condition.activate_event_name)) {
            ActivateEventNameSet.insert(condition.activate_event_name);
        }
    }
    Attach(RevenueInfos, conditions);
}

void UserValueRecord::AddValue(double addValue, std::int32_t platform, const Extensions::Draw& draw) {
    // Read once, so that all entries are judged at the same moment.
    const double hours = EventTime();
    for (auto& info : RevenueInfos) {
        info.AddValue(addValue, hours, Analysis, platform, Attribution, draw);
    }
}

// The set is a quick filter, as most events sent by an application activate nothing. A name that
// passes is still offered to each entry, which compares it with its own condition.
bool UserValueRecord::CheckActive(const std::string& eventName) {
    if (ActivateEventNameSet.count(eventName) == 0) {
        return false;
    }
    const double hours = EventTime();
    bool any = false;
    for (auto& info : RevenueInfos) {
        // The call stands left of ||, so it runs for each entry. With the operands swapped, the
        // first true would skip the entries after it.
        any = info.CheckActive(eventName, Analysis, Attribution, hours) || any;
    }
    return any;
}

bool UserValueRecord::CheckReportTime() {
    const double hours = EventTime();
    bool any = false;
    for (auto& info : RevenueInfos) {
        any = info.TrySendStorage(Analysis, Attribution, hours) || any;
    }
    return any;
}

// Appends to the stored list and does not commit it. To replace the list, call DeleteConditions
// first, as the reporter's UpdateConditions does.
void Collector::AddConditions(std::vector<UserValueCondition> conditions) {
    auto& list = ConditionsStorage.Data().DataList;
    for (auto& condition : conditions) {
        list.push_back(std::move(condition));
    }
}

// The services may be null, in which case Send skips them. Init comes last and works on the
// conditions as they are now, so a later change to the list needs another Bind.
void Collector::Bind(IAnalysis* analysis, IAttribution* attribution) {
    UserValueRecord& record = RecordStorage.Data();
    record.Analysis = analysis;
    record.Attribution = attribution;
    record.Init(ConditionsStorage.Data().DataList);
}

namespace {

// Shared by the remote text and the storage. Throws for an entry that is no object or a platform
// list that is no array; a null list is passed over like an absent one, and the callers settle
// what that means.
UserValueCondition ReadCondition(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw std::runtime_error("a declaration is no object");
    }
    UserValueCondition condition;
    Extensions::ReadMember(json, "event_key", condition.event_key);
    Extensions::ReadMember(json, "value_threshold", condition.value_threshold);
    Extensions::ReadMember(json, "multi_shots_rate", condition.multi_shots_rate);
    Extensions::ReadMember(json, "event_name", condition.event_name);
    Extensions::ReadMember(json, "time_limit", condition.time_limit);
    Extensions::ReadMember(json, "adjust_key", condition.adjust_key);
    Extensions::ReadMember(json, "single_event", condition.single_event);
    Extensions::ReadMember(json, "activate_event_name", condition.activate_event_name);
    Extensions::ReadMember(json, "value_begin", condition.value_begin);
    Extensions::ReadMember(json, "value_end", condition.value_end);
    Extensions::ReadMember(json, "time_limit_begin", condition.time_limit_begin);
    Extensions::ReadMember(json, "value_rate", condition.value_rate);
    if (auto it = json.find("target_platforms"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) {
            throw std::runtime_error("\"target_platforms\" is no array");
        }
        std::vector<std::int32_t> platforms;
        for (const auto& entry : *it) {
            // ReadMember works on a member of an object, so each bare list entry is wrapped as
            // {"id": entry} to be converted by the same rules as the other fields.
            nlohmann::json holder = {{"id", entry}};
            std::int32_t id = 0;
            Extensions::ReadMember(holder, "id", id);
            platforms.push_back(id);
        }
        condition.target_platforms = std::move(platforms);
    }
    return condition;
}

// Uses ordered_json so that the keys are written in the order given here. The keys must match
// those in ReadCondition, or a saved declaration would lose the field on loading.
nlohmann::ordered_json ConditionJson(const UserValueCondition& condition) {
    nlohmann::ordered_json json = {{"event_key", condition.event_key},
                                   {"value_threshold", condition.value_threshold},
                                   {"multi_shots_rate", condition.multi_shots_rate},
                                   {"event_name", condition.event_name},
                                   {"time_limit", condition.time_limit},
                                   {"adjust_key", condition.adjust_key},
                                   {"single_event", condition.single_event},
                                   {"activate_event_name", condition.activate_event_name},
                                   {"value_begin", condition.value_begin},
                                   {"value_end", condition.value_end},
                                   {"time_limit_begin", condition.time_limit_begin},
                                   {"value_rate", condition.value_rate}};
    // An absent list is written as no key, which reads back as absent.
    if (condition.target_platforms) {
        json["target_platforms"] = *condition.target_platforms;
    }
    return json;
}

} // namespace

// Absent or empty text means no declarations. One bad entry throws and so rejects the whole list.
// For target_platforms, an entry without the key ends up absent (every platform), one with null
// ends up empty (no platform), and [3] accepts platform 3 only.
std::vector<UserValueCondition> ParseJson(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return {};
    }
    const nlohmann::json json = Extensions::ParseRemoteJson(*text);
    if (!json.is_array()) {
        throw std::runtime_error("the user-value declarations are no JSON array");
    }
    std::vector<UserValueCondition> conditions;
    for (const auto& entry : json) {
        UserValueCondition condition = ReadCondition(entry);
        // Turns absent into empty for all entries first; the second pass below restores absent
        // where the key was really left out.
        condition.target_platforms = condition.target_platforms.value_or(std::vector<std::int32_t>{});
        conditions.push_back(std::move(condition));
    }
    // ReadCondition no longer shows whether the key was null or left out, so the text is read
    // again with a reader whose Find tells them apart. If that reader gives no list, as for text
    // beyond its MaxLength, the empty lists from above stand.
    const JsonClient::Value lenient = JsonClient::Deserialize(text);
    if (const JsonClient::List* list = lenient.AsList()) {
        // Entries are paired by position, and the shorter list sets the end.
        for (std::size_t i = 0; i < list->size() && i < conditions.size(); ++i) {
            if ((*list)[i].AsMap() != nullptr && (*list)[i].Find("target_platforms") == nullptr) {
                conditions[i].target_platforms.reset();
            }
        }
    }
    return conditions;
}

void to_json(nlohmann::ordered_json& json, const UserValueConditions& conditions) {
    json = conditions.ToJson(ConditionJson);
}

// The storage keeps the distinction by itself, since an absent list is saved without its key, so
// no second reader is needed here. The entry is converted to plain json because ReadCondition
// takes that type.
void from_json(const nlohmann::ordered_json& json, UserValueConditions& conditions) {
    conditions.FromJson(json, [](const nlohmann::ordered_json& entry) {
        UserValueCondition condition = ReadCondition(nlohmann::json(entry));
        if (!entry.contains("target_platforms")) {
            condition.target_platforms.reset();
        }
        return condition;
    });
}

// Saves progress only. The condition and the service pointers are not among the fields written
// here; they are attached again by Collector::Bind after loading.
void to_json(nlohmann::ordered_json& json, const UserValueRecord& record) {
    json =
        record.ToJson("RevenueInfos", record.RevenueInfos, [](nlohmann::ordered_json& entry, const RevenueInfo& info) {
            entry["IsAced"] = info.IsAced;
            entry["TotalRevenue"] = info.TotalRevenue;
            entry["IsActivated"] = info.IsActivated;
            entry["RevenueStorage"] = info.RevenueStorage;
        });
}

void from_json(const nlohmann::ordered_json& json, UserValueRecord& record) {
    record.FromJson(
        json, "RevenueInfos", record.RevenueInfos, "a user-value progress entry is no object",
        [](const std::string& line) { Log(LogLevel::Warn, line); },
        [](const nlohmann::json& entry, RevenueInfo& info) {
            Extensions::ReadMember(entry, "TotalRevenue", info.TotalRevenue);
            Extensions::ReadMember(entry, "IsActivated", info.IsActivated);
            // Tolerant on purpose of the saved data: a RevenueStorage that is no array is ignored,
            // entries that are no numbers are skipped, and the same limit as in StorageRevenue
            // applies. A saved [1.5, "x", 2] loads as 1.5 and 2.
            if (auto stored = entry.find("RevenueStorage"); stored != entry.end() && stored->is_array()) {
                for (const auto& value : *stored) {
                    if (value.is_number() && info.RevenueStorage.size() < RevenueInfo::RevenueStorageLimit) {
                        info.RevenueStorage.push_back(value.get<double>());
                    }
                }
            }
        });
}

} // namespace Kelvra::UserValueEvent
