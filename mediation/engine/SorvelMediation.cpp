/*
 * Keeps two subscriber lists and raises their events. Each list is an immutable vector behind a
 * shared pointer: adding or removing builds a changed copy and swaps it in under the mutex, while
 * raising takes the current pointer under the mutex and calls the handlers after releasing it.
 */
#include "mediation/engine/SorvelMediation.h"

namespace OrvanMediation {

SorvelMediation& SorvelMediation::Instance() {
    // Never destroyed: subscribers that outlive static destruction (the framework's container) stay safe.
    static SorvelMediation* const instance = new SorvelMediation();
    return *instance;
}

template <typename F>
int SorvelMediation::Add(List<F>& list, F handler) {
    std::lock_guard lock(m_mutex);
    // The current vector may be in use by a raise on another thread, so it is never changed in
    // place.
    auto copy = list ? std::make_shared<std::vector<std::pair<int, F>>>(*list)
                     : std::make_shared<std::vector<std::pair<int, F>>>();
    // One counter serves both lists: a first UAC handler gets 1, a revenue handler added next gets
    // 2.
    const int id = m_nextId++;
    copy->emplace_back(id, std::move(handler));
    list = std::move(copy);
    return id;
}

template <typename F>
void SorvelMediation::Remove(List<F>& list, int id) {
    std::lock_guard lock(m_mutex);
    if (!list) {
        return;
    }
    auto copy = std::make_shared<std::vector<std::pair<int, F>>>(*list);
    // An unknown id removes nothing. A raise already under way holds the old vector and can still
    // call the removed handler.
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
    // Removing the last handler leaves an empty vector, not a null pointer, so both are tested.
    return m_uac && !m_uac->empty();
}
bool SorvelMediation::HasOnAdRevenuePaidSubscribers() const {
    std::lock_guard lock(m_mutex);
    return m_revenuePaid && !m_revenuePaid->empty();
}

void SorvelMediation::InvokeUacEvent(ADStyle style, std::int32_t networkId, const AdValue* adValue) const {
    List<UacCallback> snapshot;
    {
        std::lock_guard lock(m_mutex);
        snapshot = m_uac;
    }
    // The lock is released by now: the mutex is not recursive, so a handler that subscribes or
    // unsubscribes would otherwise deadlock. Handlers added during the loop are first called by
    // the next raise.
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

void SorvelMediation::ClearForTests() {
    // The id counter keeps running, so an id from before the clearing cannot match a later
    // subscriber.
    std::lock_guard lock(m_mutex);
    m_uac.reset();
    m_revenuePaid.reset();
}

} // namespace OrvanMediation
