#pragma once

#include "analytics/extensions/EventRecord.h"
#include "analytics/extensions/ExtensionUtil.h"
#include "runtime/services/IAnalysis.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvra::CoreEvent {

/// One member event of a core event: in a declaration the sends it needs, in a snapshot the count reached.
struct EventCondition {
    std::string event_name;
    std::int32_t send_threshold = 0;

    const std::string& EventName() const noexcept { return event_name; }
    std::int32_t SendThreshold() const noexcept { return send_threshold; }
    /// "{event_name:a, send_threshold:2}".
    std::string ToString() const;
};

/// One core event as declared remotely and stored as received. Windows are hours from the record's start.
struct CoreEventCondition {
    std::string event_key;
    std::string event_name;
    double event_begin = 0;
    double event_end = -1;
    double time_limit_begin = 0;
    double time_limit = -1;
    float multi_shots_rate = 1;
    std::string adjust_key;
    bool single_event = false;
    std::optional<std::vector<EventCondition>> event_group;

    /// `event_key`, or `event_name` when the key is empty.
    const std::string& EventKey() const noexcept { return event_key.empty() ? event_name : event_key; }
    /// The members; an absent list becomes an empty one on first use.
    std::vector<EventCondition>& EventGroup();
    const std::vector<EventCondition>& EventGroup() const;
    bool Contains(std::string_view eventName) const;
    bool InAddEventRange(double hours) const { return hours >= event_begin && (event_end < 0 || hours <= event_end); }
    bool InReportRange(double hours) const {
        return hours >= time_limit_begin && (time_limit < 0 || hours <= time_limit);
    }
    const std::string& EventName() const noexcept { return event_name; }
    float MultiShotsRate() const noexcept { return multi_shots_rate; }
    double TimeLimit() const noexcept { return time_limit; }
    const std::string& AdjustKey() const noexcept { return adjust_key; }
    bool SingleEvent() const noexcept { return single_event; }
    double Event_begin() const noexcept { return event_begin; }
    double Event_end() const noexcept { return event_end; }
    double TimeLimitBegin() const noexcept { return time_limit_begin; }
    std::string ToString() const;
};

/// The declarations last received.
using CoreEventConditions = Extensions::DeclarationList<CoreEventCondition>;

/// One deferred snapshot.
struct EventConditions {
    std::vector<EventCondition> DataList;
};

/// A map stored as two lists, `keys` and `values`, in the same order.
struct SerializableDictionary {
    std::map<std::string, std::int32_t> Dictionary; ///< enumerated in key order when saved
};

/// The progress of one core event.
class CoreEventInfo : public Extensions::EventInfo<CoreEventCondition> {
public:
    static constexpr std::size_t SnapshotLimit = 50;

    SerializableDictionary CoreDict;
    std::vector<EventConditions> CoreEventGroupStorage;

    void RecordEvent(const std::string& eventName, double hours, IAnalysis* analysis, IAttribution* attribution,
                     const Extensions::Draw& draw);
    bool CheckReportTime(IAnalysis* analysis, double hours);
    void SendEvent(double hours, IAnalysis* analysis, IAttribution* attribution);
    void SendEvent(IAnalysis* analysis, IAttribution* attribution);
    bool CheckEvent(const EventCondition& member) const;
    EventParameter ToEventParameter(const EventCondition& member) const;
    static EventParameter ToMutiEventParameter(const EventCondition& member);
    std::string ToString() const;

private:
    std::int32_t Count(const std::string& name) const;
};

/// The stored progress of every core event. Windows are measured from StartDateTime.
class CoreEventRecord : public Extensions::EventRecord<CoreEventInfo, CoreEventCondition> {
public:
    std::vector<CoreEventInfo> CoreEventInfos;

    /// Not stored: rebuilt at every start.
    std::set<std::string> CoreEventSet;

    void Init(const std::vector<CoreEventCondition>& conditions);
    bool Contains(const std::string& eventName) const { return CoreEventSet.count(eventName) != 0; }
    void RecordEvent(const std::string& eventName, const Extensions::Draw& draw);
    bool CheckReportTime();
    double CurrentSpentHours() const { return Extensions::HoursSince(StartDateTime); }

private:
    friend void to_json(nlohmann::ordered_json& json, const CoreEventRecord& record);
    friend void from_json(const nlohmann::ordered_json& json, CoreEventRecord& record);
};

void to_json(nlohmann::ordered_json& json, const CoreEventRecord& record);
void from_json(const nlohmann::ordered_json& json, CoreEventRecord& record);
void to_json(nlohmann::ordered_json& json, const CoreEventConditions& conditions);
void from_json(const nlohmann::ordered_json& json, CoreEventConditions& conditions);

/// Maps remote text (a JSON array of declarations) by member name. Throws on text that is not such an array.
std::vector<CoreEventCondition> ParseConditions(std::string_view text);

} // namespace Kelvra::CoreEvent
