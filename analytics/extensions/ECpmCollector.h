#pragma once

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

/// The ad format, numbered as the mediation's ad style.
enum class AdFormat : std::int32_t { Banner = 0, Interstitial = 1, Reward = 2 };

/// The remote eCPM thresholds; an absent list stays absent.
struct ECpmCondition {
    std::optional<std::vector<double>> interstitial_ecpm_threshold;
    std::optional<std::vector<double>> rewarded_ecpm_threshold;
    std::optional<std::vector<double>> banner_ecpm_threshold;
    std::optional<std::vector<double>> ecpm_threshold;

    const std::optional<std::vector<double>>& InterstitialEcpmThreshold() const { return interstitial_ecpm_threshold; }
    const std::optional<std::vector<double>>& RewardedEcpmThreshold() const { return rewarded_ecpm_threshold; }
    const std::optional<std::vector<double>>& BannerEcpmThreshold() const { return banner_ecpm_threshold; }
    const std::optional<std::vector<double>>& EcpmThreshold() const { return ecpm_threshold; }
};

/// Maps remote text (a JSON object) onto the thresholds. Throws on anything else.
ECpmCondition ParseECpmCondition(std::string_view text);

/// One list: its thresholds (bound at every start) and those that have fired (stored).
class ECpmInfo {
public:
    ECpmInfo() = default;
    explicit ECpmInfo(std::string key) : key(std::move(key)) {}

    std::string key;
    /// Not stored: the list's thresholds, absent until bound.
    std::optional<std::vector<double>> Condition;
    /// The fired thresholds; written as "acedRevenues" just before each save.
    std::set<double> AcedSet;

    const std::string& Key() const noexcept { return key; }
    bool IsAced(double revenue) const { return AcedSet.count(revenue) != 0; }
    bool CheckRevenue(double revenue, IAnalysis* analysis);
    /// The thresholds the revenue fires now: below it (strictly), in list order, each once.
    std::vector<double> PeekRevenue(double revenue);
    std::string GetEventName(double threshold) const;
    void SendEvent(double revenue, double threshold, IAnalysis* analysis);
};

/// Every list's state, stored under "K_Storage_ECpmRecord".
class ECpmRecord {
public:
    ECpmInfo interstitialInfo{"interstitial_ecpm"};
    ECpmInfo rewardedInfo{"rewarded_ecpm"};
    ECpmInfo bannerInfo{"banner_ecpm"};
    ECpmInfo eCpmInfo{"ecpm"};
    /// Not stored.
    IAnalysis* Analysis = nullptr;

    void Init(const ECpmCondition* conditions);
    bool CheckECpmRevenue(double revenue) { return eCpmInfo.CheckRevenue(revenue, Analysis); }
    bool CheckInterstitialRevenue(double revenue) { return interstitialInfo.CheckRevenue(revenue, Analysis); }
    bool CheckRewardedRevenue(double revenue) { return rewardedInfo.CheckRevenue(revenue, Analysis); }
    bool CheckBannerRevenue(double revenue) { return bannerInfo.CheckRevenue(revenue, Analysis); }
};

void to_json(nlohmann::ordered_json& json, const ECpmRecord& record);
void from_json(const nlohmann::ordered_json& json, ECpmRecord& record);

/// Fires each eCPM threshold once per install: the revenue of one impression against the every-format
/// list and its format's list. Main thread only.
class ECpmCollector {
public:
    explicit ECpmCollector(std::string recordPath) : RecordStorage(std::move(recordPath)) {}

    ECpmRecord& Record() { return RecordStorage.Data(); }
    bool IsAvailable() const noexcept { return m_available; }

    /// Binds the thresholds (reading the record on first use); then IsAvailable.
    void Bind(const ECpmCondition& condition, IAnalysis* analysis);
    /// Throws std::out_of_range naming "adFormat" for a format outside the three.
    void Collect(double revenue, AdFormat adFormat);
    void Commit() { RecordStorage.Save(); }

    /// Replaces the draw of the inner builds' debug revenue (tests).
    void SetDraw(Extensions::Draw draw) { m_draw = std::move(draw); }

private:
    JsonStorage<ECpmRecord> RecordStorage;
    ECpmCondition m_condition;
    bool m_available = false;
    Extensions::Draw m_draw = Extensions::DefaultDraw();
};

} // namespace Kelvra::UserValueEvent
