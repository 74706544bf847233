/*
 * Turns the revenue of an ad impression into analytics events, one for a threshold that the
 * revenue exceeds and that has not fired before. ParseECpmCondition maps the remote text to four
 * optional lists, and Bind copies them into the stored record; it has to run before Collect,
 * because an unbound list fires nothing. Collect tests the revenue against the common list and the
 * list of its format. The fired sets in the record are the shared state: PeekRevenue reads them,
 * CheckRevenue extends them and Commit saves them once something has fired.
 */
#include "analytics/extensions/ECpmCollector.h"

#include "analytics/extensions/UserValueEventLogger.h"
#include "engine/core/Application.h"
#include "runtime/core/K.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace Kelvra::UserValueEvent {

namespace {

void Log(Kelvra::LogLevel level, const std::string& line) { UserValueEventLogger::Instance().Log(line, level); }

std::string_view FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Reward: return "Reward";
    }
    return "";
}

// A missing or null key gives nullopt, while [] gives an empty list: PeekRevenue logs the first
// and walks the second without firing. One entry of another type throws, so a half-read list never
// reaches the caller.
std::optional<std::vector<double>> ReadList(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_array()) {
        throw std::runtime_error(fmt::format("\"{0}\" is no array", key));
    }
    std::vector<double> list;
    for (const auto& entry : *it) {
        if (!entry.is_number()) {
            throw std::runtime_error(fmt::format("\"{0}\" holds a value that is no number", key));
        }
        list.push_back(entry.get<double>());
    }
    return list;
}

/// The shortest text that reads back as the same double, in the invariant form ("." and "E").
std::string RoundTrip(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

} // namespace

ECpmCondition ParseECpmCondition(std::string_view text) {
    const nlohmann::json json = Extensions::ParseRemoteJson(text);
    if (!json.is_object()) {
        throw std::runtime_error("the eCPM declaration is no JSON object");
    }
    ECpmCondition condition;
    condition.interstitial_ecpm_threshold = ReadList(json, "interstitial_ecpm_threshold");
    condition.rewarded_ecpm_threshold = ReadList(json, "rewarded_ecpm_threshold");
    condition.banner_ecpm_threshold = ReadList(json, "banner_ecpm_threshold");
    condition.ecpm_threshold = ReadList(json, "ecpm_threshold");
    return condition;
}

std::vector<double> ECpmInfo::PeekRevenue(double revenue) {
    std::vector<double> fired;
    if (!Condition) {
        Log(LogLevel::Debug, "[" + key + "] ECpmCondition is null");
        return fired;
    }
    // The comparison is strict: for the list 0.5, 0.1 a revenue of 0.5 fires only 0.1, and a later
    // 0.6 fires 0.5.
    for (double threshold : *Condition) {
        // The fired set grows during the walk, so a threshold listed twice fires once.
        if (threshold < revenue && !IsAced(threshold) &&
            std::find(fired.begin(), fired.end(), threshold) == fired.end()) {
            fired.push_back(threshold);
        }
    }
    return fired;
}

bool ECpmInfo::CheckRevenue(double revenue, IAnalysis* analysis) {
    // The result is a separate vector, so AcedSet can grow in the loop without disturbing the walk
    // over the thresholds.
    const std::vector<double> fired = PeekRevenue(revenue);
    for (double threshold : fired) {
        // Marking the threshold here is what makes IsAced hold it back next time. The mark reaches
        // storage only when the caller commits.
        AcedSet.insert(threshold);
        SendEvent(revenue, threshold, analysis);
    }
    return !fired.empty();
}

std::string ECpmInfo::GetEventName(double threshold) const {
    // The dot becomes an underscore: key "ecpm" and threshold 0.05 give "ecpm_exceed_0_05". The
    // name depends on the stored key, so a changed key renames the events.
    std::string text = RoundTrip(threshold);
    std::replace(text.begin(), text.end(), '.', '_');
    return key + "_exceed_" + text;
}

void ECpmInfo::SendEvent(double revenue, double threshold, IAnalysis* analysis) {
    const std::string name = GetEventName(threshold);
    Log(LogLevel::Info, "[" + name + "] Ac");
    if (analysis != nullptr) {
        analysis->SendEvent(name, false, {EventParameter("value", revenue)});
    }
}

// Replaces the thresholds only and leaves the fired sets alone, so a threshold that fired in an
// earlier run stays silent after a new bind. Null keeps whatever was bound before.
void ECpmRecord::Init(const ECpmCondition* conditions) {
    if (conditions == nullptr) {
        return;
    }
    interstitialInfo.Condition = conditions->interstitial_ecpm_threshold;
    bannerInfo.Condition = conditions->banner_ecpm_threshold;
    rewardedInfo.Condition = conditions->rewarded_ecpm_threshold;
    eCpmInfo.Condition = conditions->ecpm_threshold;
}

namespace {
// The set is written as a plain array in ascending order. The thresholds are left out, as Bind
// supplies them again.
nlohmann::ordered_json InfoJson(const ECpmInfo& info) {
    return {{"key", info.key}, {"acedRevenues", std::vector<double>(info.AcedSet.begin(), info.AcedSet.end())}};
}
// Lenient on purpose of loading: a missing or misshapen member keeps what the info already holds,
// such as its default key, and entries that are no numbers are skipped. Values are added to
// AcedSet, which is not cleared first.
void ReadInfo(const nlohmann::ordered_json& json, const char* member, ECpmInfo& info) {
    auto it = json.find(member);
    if (it == json.end() || !it->is_object()) {
        return;
    }
    if (auto key = it->find("key"); key != it->end() && key->is_string()) {
        info.key = key->get<std::string>();
    }
    if (auto aced = it->find("acedRevenues"); aced != it->end() && aced->is_array()) {
        for (const auto& value : *aced) {
            if (value.is_number()) {
                info.AcedSet.insert(value.get<double>());
            }
        }
    }
}
} // namespace

void to_json(nlohmann::ordered_json& json, const ECpmRecord& record) {
    json = {{"interstitialInfo", InfoJson(record.interstitialInfo)},
            {"rewardedInfo", InfoJson(record.rewardedInfo)},
            {"bannerInfo", InfoJson(record.bannerInfo)},
            {"eCpmInfo", InfoJson(record.eCpmInfo)}};
}

void from_json(const nlohmann::ordered_json& json, ECpmRecord& record) {
    ReadInfo(json, "interstitialInfo", record.interstitialInfo);
    ReadInfo(json, "rewardedInfo", record.rewardedInfo);
    ReadInfo(json, "bannerInfo", record.bannerInfo);
    ReadInfo(json, "eCpmInfo", record.eCpmInfo);
}

void ECpmCollector::Bind(const ECpmCondition& condition, IAnalysis* analysis) {
    m_condition = condition;
    ECpmRecord& record = RecordStorage.Data();
    // The record keeps this bare pointer and uses it in later Collect calls, so the sender has to
    // outlive them. With null, events are logged but not sent.
    record.Analysis = analysis;
    record.Init(&m_condition);
    m_available = true;
}

void ECpmCollector::Collect(double revenue, AdFormat adFormat) {
    if (engine::Application::isEditor() || K::IsInnerDebug()) {
        // Editor and inner debug builds ignore the real revenue and draw one from 0.01 to 1.0; a
        // draw of 0.5 gives about 0.505. An empty draw function gives 0.01.
        revenue = static_cast<float>(0.01 + 0.99 * (m_draw ? m_draw() : 0.0));
        Log(LogLevel::Info, fmt::format(" eCPM : AdFormat:{0}, [Debug]Revenue:{1}", FormatName(adFormat), revenue));
    }
    ECpmRecord& record = RecordStorage.Data();
    // Both checks run as separate statements because they have side effects. Joined by ||, a hit
    // in the common list would skip the format's own list.
    const bool a = record.CheckECpmRevenue(revenue);
    bool b = false;
    switch (adFormat) {
    case AdFormat::Reward: b = record.CheckRewardedRevenue(revenue); break;
    case AdFormat::Interstitial: b = record.CheckInterstitialRevenue(revenue); break;
    case AdFormat::Banner: b = record.CheckBannerRevenue(revenue); break;
    default: throw std::out_of_range("adFormat");
    }
    // One save covers both lists, and an impression that fires nothing writes nothing.
    if (a || b) {
        Commit();
    }
}

} // namespace Kelvra::UserValueEvent
