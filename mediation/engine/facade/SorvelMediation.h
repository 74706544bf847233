#pragma once

#include "mediation/engine/core/AdRevenuePaidInfo.h"
#include "mediation/engine/core/AdValue.h"
#include "mediation/engine/core/MediationTypes.h"
#include "mediation/engine/facade/SorvelMediationAndroid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace OrvanMediation {

class IAccessProtocol;
class IDeviceRecognizer;
class IMediationAd;

/// What a paid impression's callback adds (the network behind MAX and its placement).
struct PaidExtras {
    std::int32_t NetworkId = -1; ///< -1 when the callback named none
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string PlacementName;
};

/// What a winning ad's own data says of the network behind it.
struct WinnerExtras {
    std::string NetworkId; ///< decimal text, empty when unknown
    std::string NetworkName;
    std::string NetworkPlacement;
};

/// The library's entry object: start-up and loads (BaseMediation), the revenue and winner events that
/// the game's reporters listen to, and the consent SDK's privacy-options form. Subscribing and
/// unsubscribing are safe from any thread; the events are raised on the thread that reports (the
/// main thread). Made on first use, which must be on the main thread.
class SorvelMediation final : public SorvelMediationAndroid {
public:
    static constexpr const char* VersionName = "OM_5.7.0-beta,1";
    static constexpr std::int32_t VersionCode = 2141;

    using UacCallback = std::function<void(ADStyle style, std::int32_t networkId, const AdValue* adValue)>;
    using OnAdRevenuePaidCallback = std::function<void(const AdRevenuePaidInfo& info)>;
    using OnWinnerAdLoadedCallback = std::function<void(const AdInfo& info)>;

    /// The process-wide facade, made on first use.
    static SorvelMediation& Instance();

    /// A paid impression: in test mode a value of at most 100000 micros becomes 100000 in `adValue`
    /// itself; then UacEvent (with the network behind MAX) and OnAdRevenuePaidEvent.
    static void OnAdPaidEvent(const std::string& unitId, ADStyle style, Core::Platform platform, AdValue& adValue,
                              const PaidExtras* extraParams);
    /// A winning full-screen ad: OnWinnerAdLoadedEvent with its value x 1000 in micros (halves to
    /// even); nothing for a Facebook winner.
    static void InvokeWinnerAdLoaded(const IMediationAd& ad, const WinnerExtras& extras);
    static bool IsMonitorAdOn();
    static bool UsePrefabAd();
    static bool IsShowLog();
    /// The client is a persistent Single banner or full-screen client (such a client is never destroyed).
    static bool IsSingleAdClient(const IAccessProtocol* ad);

    /// An adaptive banner's height in screen pixels, as the plug-in gives it (0 without the formats library).
    std::int32_t GetAdaptiveBannerHeightInPx();

    bool IsPadDevice();
    /// `recognizer` lives for the process; none gives the default.
    void SetDeviceRecognizer(IDeviceRecognizer* recognizer) noexcept { m_recognizer = recognizer; }
    bool UmpPrivacyOptionsRequired();
    /// Logs the form's end at debug level.
    void ShowUmpPrivacyOptionsForm();

    int AddOnWinnerAdLoadedEvent(OnWinnerAdLoadedCallback handler);
    void RemoveOnWinnerAdLoadedEvent(int id);
    bool HasOnWinnerAdLoadedSubscribers() const;
    void InvokeOnWinnerAdLoadedEvent(const AdInfo& info) const;

    /// The ids are for the matching Remove.
    int AddUacEvent(UacCallback handler);
    void RemoveUacEvent(int id);
    int AddOnAdRevenuePaidEvent(OnAdRevenuePaidCallback handler);
    void RemoveOnAdRevenuePaidEvent(int id);
    bool HasUacEventSubscribers() const;
    bool HasOnAdRevenuePaidSubscribers() const;

    /// Raises UacEvent with the ad's value (nullptr when the network gave none).
    void InvokeUacEvent(ADStyle style, std::int32_t networkId, const AdValue* adValue) const;
    void InvokeOnAdRevenuePaidEvent(const AdRevenuePaidInfo& info) const;

    /// Every subscriber dropped (tests).
    void ClearForTests();

private:
    SorvelMediation();

    template <typename F>
    using List = std::shared_ptr<const std::vector<std::pair<int, F>>>;

    template <typename F>
    int Add(List<F>& list, F handler);
    template <typename F>
    void Remove(List<F>& list, int id);

    mutable std::mutex m_mutex;
    int m_nextId = 1;
    List<UacCallback> m_uac;
    List<OnAdRevenuePaidCallback> m_revenuePaid;
    List<OnWinnerAdLoadedCallback> m_winner;
    IDeviceRecognizer* m_recognizer = nullptr;
    std::unique_ptr<IDeviceRecognizer> m_defaultRecognizer;
};

} // namespace OrvanMediation
