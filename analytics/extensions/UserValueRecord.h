/*
 * Declares how revenue declarations are held, matched against time and network, and tracked as
 * stored progress. A Collector keeps two JSON storages, one for declarations and one for the
 * record. Declarations are edited in memory, saved with their own commit, and attached to the
 * record by Bind together with the senders. Revenue passed to Collect, activation names and
 * report-time checks then go to the record, whose RevenueInfos hold the progress. Progress is
 * written only by CommitRecord, so a commit of one storage leaves the other unsaved.
 */
#pragma once

#include "analytics/extensions/EventRecord.h"
#include "analytics/extensions/ExtensionUtil.h"
#include "runtime/archives/JsonStorage.h"
#include "runtime/services/IAnalysis.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvra::UserValueEvent {

/// One revenue declaration, stored as received. Windows are hours from the collector's record start.
struct UserValueCondition {
    std::string event_key;
    double value_threshold = -1;
    float multi_shots_rate = 1;
    std::string event_name;
    std::int32_t time_limit = -1;
    std::string adjust_key;
    bool single_event = false;
    std::string activate_event_name;
    std::int32_t value_begin = 0;
    std::int32_t value_end = -1;
    std::int32_t time_limit_begin = 0;
    float value_rate = 1;
    /// Absent counts every network; an empty list none.
    std::optional<std::vector<std::int32_t>> target_platforms = std::vector<std::int32_t>{};

    // Falls back to event_name when no key was declared. The result refers to a member, so it must
    // not be kept past the declaration or across a change to either string.
    const std::string& EventKey() const noexcept { return event_key.empty() ? event_name : event_key; }
    // A default-built declaration starts with the empty list, not with an absent one, so code that
    // fills declarations by hand must reset or fill target_platforms to have networks counted.
    bool IsInTargetPlatforms(std::int32_t platform) const;
    // Both ends are inclusive and a negative value_end leaves the window open. With 0 and 24, hour
    // 24.0 counts and 24.5 does not; with the defaults 0 and -1, hour 500 counts.
    bool InAddValueRange(double hours) const { return hours >= value_begin && (value_end < 0 || hours <= value_end); }
    // Same rule as InAddValueRange but on separate bounds, so revenue can be counted in one window
    // and reported in another. A time_limit of 0 is a real bound, not "no limit": with
    // time_limit_begin 0 only hour 0 passes.
    bool InReportRange(double hours) const {
        return hours >= time_limit_begin && (time_limit < 0 || hours <= time_limit);
    }
    double ValueThreshold() const noexcept { return value_threshold; }
    float MultiShotsRate() const noexcept { return multi_shots_rate; }
    const std::string& EventName() const noexcept { return event_name; }
    std::int32_t TimeLimit() const noexcept { return time_limit; }
    const std::string& AdjustKey() const noexcept { return adjust_key; }
    bool SingleEvent() const noexcept { return single_event; }
    const std::string& ActivateEventName() const noexcept { return activate_event_name; }
    std::int32_t ValueBegin() const noexcept { return value_begin; }
    std::int32_t ValueEnd() const noexcept { return value_end; }
    std::int32_t TimeLimitBegin() const noexcept { return time_limit_begin; }
    float ValueRate() const noexcept { return value_rate; }
    std::string ToString() const;
};

using UserValueConditions = Extensions::DeclarationList<UserValueCondition>;

/// The progress of one declaration.
class RevenueInfo : public Extensions::EventInfo<UserValueCondition> {
public:
    static constexpr std::size_t RevenueStorageLimit = 256;

    double TotalRevenue = 0;
    bool IsActivated = false;
    std::vector<double> RevenueStorage;

    void AddValue(double addValue, double hours, IAnalysis* analysis, std::int32_t platform, IAttribution* attribution,
                  const Extensions::Draw& draw);
    void SendEvent(IAnalysis* analysis, IAttribution* attribution, double value, double hours);
    bool CheckActive(const std::string& eventName, IAnalysis* analysis, IAttribution* attribution, double hours);
    bool TrySendStorage(IAnalysis* analysis, IAttribution* attribution, double hours);
    // Has the same result and side effects as TrySendStorage, so a call can send and is not a mere
    // query.
    bool CheckReportTime(IAnalysis* analysis, IAttribution* attribution, double hours) {
        return TrySendStorage(analysis, attribution, hours);
    }
    void StorageRevenue(double value);
    std::string ToString() const;

private:
    void Send(IAnalysis* analysis, IAttribution* attribution, double value);
};

/// The stored progress of one collector.
class UserValueRecord : public Extensions::EventRecord<RevenueInfo, UserValueCondition> {
public:
    std::vector<RevenueInfo> RevenueInfos;

    /// Not stored.
    std::set<std::string> ActivateEventNameSet;

    void Init(const std::vector<UserValueCondition>& conditions);
    void AddValue(double addValue, std::int32_t platform, const Extensions::Draw& draw);
    bool CheckActive(const std::string& eventName);
    bool CheckReportTime();
    // Worked out anew on each call from the stored start, so two calls in one operation can give
    // slightly different hours.
    double EventTime() const { return Extensions::HoursSince(StartDateTime); }

private:
    friend void to_json(nlohmann::ordered_json& json, const UserValueRecord& record);
    friend void from_json(const nlohmann::ordered_json& json, UserValueRecord& record);
};

// Repeated at namespace scope because a friend declaration alone is visible only to
// argument-dependent lookup. The ordered JSON type keeps keys in insertion order.
void to_json(nlohmann::ordered_json& json, const UserValueRecord& record);
void from_json(const nlohmann::ordered_json& json, UserValueRecord& record);
// UserValueConditions is an alias for a template from Extensions; the JSON library still finds
// these overloads here because the namespace of the template argument takes part in the lookup.
void to_json(nlohmann::ordered_json& json, const UserValueConditions& conditions);
void from_json(const nlohmann::ordered_json& json, UserValueConditions& conditions);

/// Maps remote text onto declarations: empty or absent text gives none; a map element without the key
/// "target_platforms" (as the lenient reader sees it) counts every network. Throws on text that is not
/// an array of declarations.
std::vector<UserValueCondition> ParseJson(const std::optional<std::string>& text);

/// One collector: its progress and its declarations.
class Collector {
public:
    Collector(std::string recordPath, std::string conditionsPath)
        : RecordStorage(std::move(recordPath)), ConditionsStorage(std::move(conditionsPath)) {}

    // Clears the list in memory only; the stored declarations stay as they were until
    // CommitConditions.
    void DeleteConditions() { ConditionsStorage.Data().DataList.clear(); }
    void AddConditions(std::vector<UserValueCondition> conditions);
    void CommitConditions() { ConditionsStorage.Save(); }
    /// Attaches the declarations; the senders are handed to the record.
    void Bind(IAnalysis* analysis, IAttribution* attribution);
    void Collect(double revenue, std::int32_t platform, const Extensions::Draw& draw) {
        RecordStorage.Data().AddValue(revenue, platform, draw);
    }
    bool CheckActive(const std::string& eventName) { return RecordStorage.Data().CheckActive(eventName); }
    bool CheckReportTime() { return RecordStorage.Data().CheckReportTime(); }
    void CommitRecord() { RecordStorage.Save(); }

    UserValueRecord& Record() { return RecordStorage.Data(); }
    // Gives the live list, so changes through it also need CommitConditions to be stored, and
    // DeleteConditions invalidates references to its elements.
    std::vector<UserValueCondition>& Conditions() { return ConditionsStorage.Data().DataList; }

private:
    JsonStorage<UserValueRecord> RecordStorage;
    JsonStorage<UserValueConditions> ConditionsStorage;
};

} // namespace Kelvra::UserValueEvent
