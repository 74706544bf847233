/*
 * Delivers paid-impression and winning-ad reports to subscribed handlers and answers a few device
 * and consent queries. Each event has its own handler list, published as an immutable vector
 * behind a shared pointer: subscribing or unsubscribing swaps in a changed copy under the mutex,
 * and raising an event takes the pointer under that mutex and calls the handlers after releasing
 * it. The static reporting methods work out the network id, build the payload and raise the events
 * through Instance().
 */
#include "mediation/engine/facade/SorvelMediation.h"

#include "engine/core/ResetRegistry.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/config/MediationConfig.h"
#include "mediation/engine/config/MediationDebugger.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/core/MediationSwitches.h"
#include "mediation/engine/facade/PlatformExtension.h"
#include "mediation/engine/facade/UmpController.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace OrvanMediation {

namespace {
// Lets the reset hook see whether the facade exists without making it, which a call to Instance()
// would do.
std::atomic<SorvelMediation*> g_made{nullptr};
} // namespace

SorvelMediation& SorvelMediation::Instance() {
    // Never destroyed: subscribers that outlive static destruction (the framework's container) stay safe.
    static SorvelMediation* const instance = new SorvelMediation();
    // Repeated on each call with the same pointer. The release store pairs with the acquire load
    // in the reset hook, so a non-null pointer there means a fully constructed object.
    g_made.store(instance, std::memory_order_release);
    return *instance;
}

namespace {
// The start-up state goes between tests, the subscribers stay (they come with the process). The
// networks go first: the reset reads their status.
const engine::ResetOnce resetFacade{"OrvanMediation::SorvelMediation", [] {
                                        if (SorvelMediation* made = g_made.load(std::memory_order_acquire)) {
                                            PlatformExtension::ResetForTests();
                                            made->ResetForTests();
                                        }
                                    }};
} // namespace

// Copies the list instead of appending in place, because an Invoke method may be walking the
// published vector without the lock. One counter, starting at 1, serves the three lists: if a UAC
// handler gets 1 and a revenue handler then gets 2, removing 2 from the UAC list does nothing.
template <typename F>
int SorvelMediation::Add(List<F>& list, F handler) {
    std::lock_guard lock(m_mutex);
    auto copy = list ? std::make_shared<std::vector<std::pair<int, F>>>(*list)
                     : std::make_shared<std::vector<std::pair<int, F>>>();
    const int id = m_nextId++;
    copy->emplace_back(id, std::move(handler));
    list = std::move(copy);
    return id;
}

// An unknown id leaves the contents unchanged. A round already under way holds the old vector and
// still calls the removed handler, so whatever the handler captured must outlive that round.
template <typename F>
void SorvelMediation::Remove(List<F>& list, int id) {
    std::lock_guard lock(m_mutex);
    if (!list) {
        return;
    }
    auto copy = std::make_shared<std::vector<std::pair<int, F>>>(*list);
    std::erase_if(*copy, [id](const auto& entry) { return entry.first == id; });
    list = std::move(copy);
}

int SorvelMediation::AddUacEvent(UacCallback handler) { return Add(m_uac, std::move(handler)); }
void SorvelMediation::RemoveUacEvent(int id) { Remove(m_uac, id); }
int SorvelMediation::AddOnAdRevenuePaidEvent(OnAdRevenuePaidCallback handler) {
    return Add(m_revenuePaid, std::move(handler));
}
void SorvelMediation::RemoveOnAdRevenuePaidEvent(int id) { Remove(m_revenuePaid, id); }

bool SorvelMediation::HasUacEventSubscribers() const {
    std::lock_guard lock(m_mutex);
    // The pointer is null before the first Add and after ClearForTests, but points to an empty
    // vector once the last handler is removed, so both cases are tested.
    return m_uac && !m_uac->empty();
}
bool SorvelMediation::HasOnAdRevenuePaidSubscribers() const {
    std::lock_guard lock(m_mutex);
    return m_revenuePaid && !m_revenuePaid->empty();
}

void SorvelMediation::InvokeUacEvent(ADStyle style, std::int32_t networkId, const AdValue* adValue) const {
    List<UacCallback> snapshot;
    {
        // The lock covers only the pointer copy. The mutex is not recursive, so a handler that
        // subscribed or unsubscribed while it was held would deadlock; a handler added during a
        // round is first called in the next one.
        std::lock_guard lock(m_mutex);
        snapshot = m_uac;
    }
    if (snapshot) {
        for (const auto& [id, handler] : *snapshot) {
            handler(style, networkId, adValue);
        }
    }
}

void SorvelMediation::InvokeOnAdRevenuePaidEvent(const AdRevenuePaidInfo& info) const {
    List<OnAdRevenuePaidCallback> snapshot;
    {
        std::lock_guard lock(m_mutex);
        snapshot = m_revenuePaid;
    }
    if (snapshot) {
        for (const auto& [id, handler] : *snapshot) {
            handler(info);
        }
    }
}

int SorvelMediation::AddOnWinnerAdLoadedEvent(OnWinnerAdLoadedCallback handler) {
    return Add(m_winner, std::move(handler));
}
void SorvelMediation::RemoveOnWinnerAdLoadedEvent(int id) { Remove(m_winner, id); }
bool SorvelMediation::HasOnWinnerAdLoadedSubscribers() const {
    std::lock_guard lock(m_mutex);
    return m_winner && !m_winner->empty();
}

void SorvelMediation::InvokeOnWinnerAdLoadedEvent(const AdInfo& info) const {
    List<OnWinnerAdLoadedCallback> snapshot;
    {
        std::lock_guard lock(m_mutex);
        snapshot = m_winner;
    }
    if (snapshot) {
        for (const auto& [id, handler] : *snapshot) {
            handler(info);
        }
    }
}

// The id counter is not rewound, so an id from before the clearing cannot match a handler added
// later.
void SorvelMediation::ClearForTests() {
    std::lock_guard lock(m_mutex);
    m_uac.reset();
    m_revenuePaid.reset();
    m_winner.reset();
}

SorvelMediation::SorvelMediation() : m_defaultRecognizer(std::make_unique<DefaultDeviceRecognizer>()) {}

void SorvelMediation::OnAdPaidEvent(const std::string& unitId, ADStyle style, Core::Platform platform, AdValue& adValue,
                                    const PaidExtras* extraParams) {
    std::int32_t networkId = static_cast<std::int32_t>(platform);
    // Only MAX reports may name another network: extras with NetworkId 7 give 7, while -1 keeps
    // Applovin's own id. For other platforms the extras leave the id alone.
    if (platform == Core::Platform::Applovin && extraParams != nullptr) {
        networkId = extraParams->NetworkId == -1 ? networkId : extraParams->NetworkId;
    }
    if (MediationSwitches::TestMode()) {
        // Kept before the adjustment so the log can show both amounts: 2500 is raised to 100000
        // with originValue 2500, while 250000 stays as it is.
        const std::int64_t origin = adValue.Value;
        if (adValue.Value <= 100000) {
            adValue.Value = 100000;
        }
        char originText[32];
        std::snprintf(originText, sizeof originText, "%.17g", static_cast<double>(origin));
        std::string line = "Uac broadcast => style:" + ToString(style) + ",platform:" + ToString(platform) +
                           ",value:" + std::to_string(adValue.Value) + ",originValue:" + originText;
        if (platform == Core::Platform::Applovin && extraParams != nullptr) {
            line += ",networkId:" + std::to_string(networkId) + ",networkName:" + extraParams->NetworkName +
                    ",networkPlacement:" + extraParams->NetworkPlacement;
        }
        L::I(line);
    }
    SorvelMediation& facade = Instance();
    // Raised after the test-mode adjustment, so both events carry the adjusted value.
    if (facade.HasUacEventSubscribers()) {
        facade.InvokeUacEvent(style, networkId, &adValue);
    }
    if (facade.HasOnAdRevenuePaidSubscribers()) {
        AdRevenuePaidInfo info(style, platform, unitId, adValue);
        info.NetworkId = networkId;
        // Unlike the network id, these names are copied for any platform that supplies extras.
        if (extraParams != nullptr) {
            info.PlacementName = extraParams->PlacementName;
            info.NetworkName = extraParams->NetworkName;
            info.NetworkPlacement = extraParams->NetworkPlacement;
        }
        facade.InvokeOnAdRevenuePaidEvent(info);
    }
}

// The ad must have both its request and ad parameters, as they are dereferenced unchecked.
void SorvelMediation::InvokeWinnerAdLoaded(const IMediationAd& ad, const WinnerExtras& extras) {
    const PlatformMedium& medium = ad.AdParam()->Medium();
    const std::int32_t platformId = medium.platform_id;
    if (platformId == static_cast<std::int32_t>(Core::Platform::Facebook)) {
        return;
    }
    std::int32_t networkId = platformId;
    if (platformId == static_cast<std::int32_t>(Core::Platform::Applovin) && !extras.NetworkId.empty()) {
        std::int32_t parsed = 0;
        const char* begin = extras.NetworkId.data();
        const char* end = begin + extras.NetworkId.size();
        auto [stop, error] = std::from_chars(begin, end, parsed);
        // The whole text must be a decimal 32-bit integer: "42" gives 42, while "42a" or a number
        // out of range gives 0. A parsed -1 means no network was named and falls back to the
        // platform id.
        networkId = error == std::errc() && stop == end ? parsed : 0;
        if (networkId == -1) {
            networkId = platformId;
        }
    }
    SorvelMediation& facade = Instance();
    if (!facade.HasOnWinnerAdLoadedSubscribers()) {
        return;
    }
    // A value of 2.5 becomes 2500 micros, or 0.0025 USD. On exact halves, 0.0625 gives 62.5 and
    // rounds to 62, while 0.1875 gives 187.5 and rounds to 188.
    AdValue value;
    value.CurrencyCode = "USD";
    // nearbyint rounds halves to even under the default rounding mode.
    value.Value = static_cast<std::int64_t>(std::nearbyint(ad.GetValue() * 1000.0));
    // The platform stays the one that served the ad, even where NetworkId names a network behind
    // it.
    AdInfo info(ad.ReqParam()->Style, static_cast<Core::Platform>(platformId), medium.placement_id, value);
    info.NetworkId = networkId;
    info.NetworkName = extras.NetworkName;
    info.NetworkPlacement = extras.NetworkPlacement;
    facade.InvokeOnWinnerAdLoadedEvent(info);
}

bool SorvelMediation::IsMonitorAdOn() { return AdMonitorHelper::IsMonitorAdOn(); }

bool SorvelMediation::UsePrefabAd() { return AdMonitorHelper::UsePrefabAd(); }

bool SorvelMediation::IsShowLog() { return L::ShowLog(); }

bool SorvelMediation::IsSingleAdClient(const IAccessProtocol* ad) {
    // The null test comes first because the hook is given a dereferenced client.
    return ad != nullptr && hooks::Ask(FormatServices::Get().IsSingleAdClient, *ad);
}

std::int32_t SorvelMediation::GetAdaptiveBannerHeightInPx() {
    return hooks::Call(FormatServices::Get().AdaptiveBannerHeightInPx);
}

bool SorvelMediation::IsPadDevice() {
    // The constructor makes the default recognizer, so there is one to ask even when none was set.
    return m_recognizer != nullptr ? m_recognizer->IsPadDevice() : m_defaultRecognizer->IsPadDevice();
}

bool SorvelMediation::UmpPrivacyOptionsRequired() { return UmpController::PrivacyOptionsRequired(); }

void SorvelMediation::ShowUmpPrivacyOptionsForm() {
    // An empty error means the form ended without one; both fields are then logged as empty text.
    UmpController::ShowPrivacyOptionsForm([](const std::optional<UmpController::FormError>& error) {
        L::D(
            "Ump ShowPrivacyOptionsForm 结果：errorCode=" + (error ? std::to_string(error->ErrorCode) : std::string()) +
            " errorMsg=" + (error ? error->Message : std::string()));
    });
}

} // namespace OrvanMediation
