#pragma once

#include "mediation/engine/core/AdValue.h"
#include "mediation/engine/core/MediationTypes.h"
#include "mediation/engine/requests/ValueTiers.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace OrvanMediation {

class IMediationAd;
class RequestParameter;
class AdParameter;

/// Result marks the winner a session handed out; the cache resets it to Unknown.
enum class DispatchSource : std::int32_t { Unknown = 0, Result = 1 };

class ADStyleName {
public:
    /// "banner", "interstitial", "reward"; the empty text for any other value.
    static std::string StyleName(ADStyle style);
};

/// The largest JSON text taken from the network side; longer texts are refused unread.
inline constexpr std::size_t MaxNetworkJsonBytes = 64 * 1024;

/// The network side's description of one loaded ad.
class IPluginAd {
public:
    virtual ~IPluginAd() = default;
    virtual std::string ToString() const { return "PluginAd"; }
};

using PluginAdPtr = std::shared_ptr<IPluginAd>;

class RevenuePluginAd;

class IRevenuePluginAd : public virtual IPluginAd {
public:
    virtual double GetRevenue() = 0;
};

class PluginAd : public virtual IPluginAd {
public:
    /// The network's JSON description of an ad read into its plug-in ad (the revenue ad, the only
    /// kind with a JSON form), or nothing (logged) when the text is not a JSON object of at most
    /// MaxNetworkJsonBytes. Nothing in the library calls it.
    static std::shared_ptr<PluginAd> FromJson(std::string_view text);
    bool Used() const noexcept { return _used; }
    void SetUsed(bool used) noexcept { _used = used; }

protected:
    PluginAd() = default;

private:
    bool _used = false;
};

/// The plug-in ad of clients whose network gives no description.
class EmptyPluginAd final : public PluginAd {
public:
    static const PluginAdPtr& Instance();
    std::optional<std::string> ToJson() const { return std::nullopt; }

private:
    EmptyPluginAd() = default;
};

/// A loaded ad with its revenue, as the Android half describes it in JSON
/// {"id", "revenue", "network_id", "network_name", "network_placement"}.
class RevenuePluginAd final : public PluginAd, public IRevenuePluginAd {
public:
    /// Revenue only (the simulated ads).
    explicit RevenuePluginAd(double revenue);
    /// A copy of another plug-in ad's fields, or the JSON text read into one. Anything else throws
    /// std::invalid_argument; a text that is not a JSON object (or too long) throws std::runtime_error.
    explicit RevenuePluginAd(const std::any& source);

    /// The JSON text read, or nothing (logged) when it is not a JSON object or is too long. A key of
    /// the wrong type leaves its field at the default, logged.
    static std::shared_ptr<RevenuePluginAd> FromJson(std::string_view text);

    const std::string& GetId() const noexcept { return id; }
    const std::string& GetNetworkId() const noexcept { return network_id; }
    const std::string& GetNetworkName() const noexcept { return network_name; }
    const std::string& GetNetworkPlacement() const noexcept { return network_placement; }
    OrvanMediation::DispatchSource DispatchSource() const noexcept { return _dispatchSource; }
    void SetDispatchSource(OrvanMediation::DispatchSource source) noexcept { _dispatchSource = source; }
    void SetRandomValue(double value) noexcept { _randomValue = value; }
    double StoredRevenue() const noexcept { return revenue; }

    /// The revenue; in test mode without simulated ads a drawn whole number 1..99, kept for the object.
    double GetRevenue() override;
    /// Takes the other ad's id, revenue (as it reports it) and network facts; back to Unknown, no draw.
    void OverrideData(RevenuePluginAd& newPluginAd);
    /// "id: {id}, revenue: {revenue}".
    std::string ToString() const override;

private:
    RevenuePluginAd() = default;
    void CopyFrom(const RevenuePluginAd& other);

    std::string id;
    double revenue = 0;
    std::string network_id;
    std::string network_name;
    std::string network_placement;
    double _randomValue = -1;
    OrvanMediation::DispatchSource _dispatchSource = OrvanMediation::DispatchSource::Unknown;
};

/// The value of a newly loaded ad: its revenue, else the monitored eCPM with the ad monitor on,
/// else the configured eCPM.
class AdValueTransformer {
public:
    static double Transform(const PluginAdPtr& pluginAd, const AdParameter& adParam);
};

/// What a transformer hands a client's OnInit.
class ImmutableConf {
public:
    ImmutableConf(ADStyle adStyle, Core::Platform platform) : _adStyle(adStyle), _platform(platform) {}
    ADStyle AdStyle() const noexcept { return _adStyle; }
    Core::Platform Platform() const noexcept { return _platform; }

private:
    ADStyle _adStyle;
    Core::Platform _platform;
};

/// The network facts and the value-tiered impression type of one ad.
class ExtraData {
public:
    OrvanMediation::MaxAdImpressionType4CsMax MaxAdImpressionType4CsMax =
        OrvanMediation::MaxAdImpressionType4CsMax::NotUpwardBecauseTime;
    const std::optional<std::string>& NetworkId() const noexcept { return _networkId; }
    const std::optional<std::string>& NetworkName() const noexcept { return _networkName; }
    const std::optional<std::string>& NetworkPlacement() const noexcept { return _networkPlacement; }

private:
    friend class MediationAd;
    std::optional<std::string> _networkId;
    std::optional<std::string> _networkName;
    std::optional<std::string> _networkPlacement;
};

/// Extra facts the game attaches to its loads; calls chain: ExtraLocalParams::Create()->CurrentLid(lid).
class ExtraLocalParams : public std::enable_shared_from_this<ExtraLocalParams> {
public:
    static std::shared_ptr<ExtraLocalParams> Create() {
        return std::shared_ptr<ExtraLocalParams>(new ExtraLocalParams());
    }
    std::shared_ptr<ExtraLocalParams> CurrentLid(std::string lid) {
        currentLid = std::move(lid);
        return shared_from_this();
    }
    /// The game's level id (library-internal reading).
    const std::optional<std::string>& GetCurrentLid() const noexcept { return currentLid; }
    /// Stores the record in the ad's request parameter; nothing for a missing ad.
    static void AttachAd(const std::shared_ptr<IMediationAd>& ad, std::shared_ptr<ExtraLocalParams> extraLocalParams);

private:
    ExtraLocalParams() = default;
    std::optional<std::string> currentLid;
};

/// Passed with a show trigger; true skips the background-trigger test for interstitials.
struct TriggerParams {
    bool ignoreBackgroundTriggerCheck = false;
};

/// The extra parameters of one paid callback: a flat JSON object of texts and numbers.
class ExtraParams {
public:
    /// Throws std::runtime_error when the text is too long or not a JSON object.
    explicit ExtraParams(std::string_view json);

    std::optional<std::string> PlacementName() const { return Text("placement_name"); }
    /// The value's text as a 32-bit decimal integer; -1 when missing, null or not an integer.
    std::int32_t NetworkId() const;
    std::optional<std::string> NetworkName() const { return Text("network_name"); }
    std::optional<std::string> NetworkPlacement() const { return Text("network_placement"); }

private:
    std::optional<std::string> Text(const std::string& key) const;
    /// Texts, and numbers in their JSON text form; null values are absent.
    std::map<std::string, std::string> _dictionary;
};

using ExtraParamsPtr = std::shared_ptr<const ExtraParams>;

/// An earned reward; every callback passes the one shared instance with no type and amount 0.
class Reward {
public:
    std::optional<std::string> Type;
    double Amount = 0;
    static const std::shared_ptr<const Reward>& KReward();
    static const std::shared_ptr<const Reward>& Create() { return KReward(); }
};

using RewardPtr = std::shared_ptr<const Reward>;

class BaseAdClient;
class IAdClientBridge;

/// What the ad objects and clients ask of the facade, the analytics and the network layer: the formats
/// library's own defaults, filled by Formats::Install (both ends in this library, so no seams), with
/// the points the formats tests put their fakes in; an empty entry answers nothing (false, no event,
/// no bridge). Main thread.
struct FormatHooks {
    /// Simulated-ad mode (test mode with the monitor's PrefabAd).
    std::function<bool()> UsePrefabAd;
    /// The facade's revenue event, with the configured unit id.
    std::function<void(const std::string& unitId, ADStyle, Core::Platform, const AdValue&, const ExtraParamsPtr&)>
        OnAdPaidEvent;
    std::function<void(const IMediationAd&)> CallShowBanner;
    std::function<void(const IMediationAd&)> CallShowBannerEveryTime;
    /// The MAX custom-data JSON of a load, or nothing without a level id.
    std::function<std::optional<std::string>(const RequestParameter&)> GetMaxCustomData;
    /// The bridge of a client at its first OnInit; without one, OnInit fails.
    std::function<std::shared_ptr<IAdClientBridge>(BaseAdClient&, const ImmutableConf&)> CreateBridge;
    /// Where failures of fire-and-forget steps go, after the error log line.
    std::function<void(const std::string& what)> ReportUnhandled;
    /// The app key the mediation configuration names for a network (the request API's lookup).
    std::function<std::optional<std::string>(std::int32_t platformId)> FindAppKeyForPlatform;

    static FormatHooks& Get() noexcept;
    static void ResetForTests();

    bool PrefabAd() const { return UsePrefabAd && UsePrefabAd(); }
    /// A build without the library's Android half (FormatServices.WithoutAndroidHalf): every client
    /// gets a simulated bridge and the simulated views are built whatever the monitor says.
    static bool NoAndroidHalf();
    /// Clients get the simulated bridges.
    bool SimulatedBridges() const { return PrefabAd() || NoAndroidHalf(); }
};

} // namespace OrvanMediation
