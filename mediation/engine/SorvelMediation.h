#pragma once

#include "mediation/engine/AdRevenuePaidInfo.h"
#include "mediation/engine/AdValue.h"
#include "mediation/engine/MediationTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace OrvanMediation {

/// The mediation facade's revenue events: the per-impression report that revenue subscribers (the
/// game's user-value reporter) listen to. Subscribing and unsubscribing are safe from any thread;
/// the events are raised on the thread that reports the impression (the main thread).
class SorvelMediation {
public:
    using UacCallback = std::function<void(ADStyle style, std::int32_t networkId, const AdValue* adValue)>;
    using OnAdRevenuePaidCallback = std::function<void(const AdRevenuePaidInfo& info)>;

    /// The process-wide facade, made on first use.
    static SorvelMediation& Instance();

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
};

} // namespace OrvanMediation
