/*
 * Holds the untemplated half of the bus: type names and errors for mismatches, dropping ids, and
 * the connection handles. Listeners live in slots inside a shared core; the bus owns that core and
 * connections only watch it weakly, so a handle can outlive the bus. Ids are removed through Drop,
 * which takes the slot out of the map before killing it.
 */
#include "game/foundation/common/EventBus.h"

#include "engine/core/ProcessState.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>

namespace game {

namespace detail {

std::string EventTypeName(const std::type_info& type) {
    if (type == typeid(std::string)) {
        return "string";
    }
    int status = 0;
    // The demangler allocates its result with malloc, so the text is copied into a string and then
    // freed. On failure the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

void EventBusCore::Drop(int eventId) noexcept {
    auto it = observers.find(eventId);
    if (it == observers.end()) {
        return;
    }
    // Keeps the slot alive past the erase. Killing it can destroy owned callbacks, and by then the
    // map no longer shows the id.
    std::shared_ptr<EventSlot> slot = std::move(it->second);
    observers.erase(it);
    slot->Kill();
}

void EventBusCore::ThrowAddMismatch(int eventId, const EventSlot& held, const std::string& added) {
    throw EventBusError(fmt::format("尝试为事件{0}添加不同类型的委托，当前事件所对应的委托是{1}，要添加的委托类型为{2}",
                                    eventId, held.TypeName(), added));
}

void EventBusCore::ThrowRemoveMismatch(int eventId, const EventSlot& held, const std::string& removed) {
    throw EventBusError(
        fmt::format("移除监听错误：尝试为事件{0}移除不同类型的委托，当前委托类型为{1}，要移除的委托类型为{2}", eventId,
                    held.TypeName(), removed));
}

void EventBusCore::ThrowPostMismatch(int eventId) {
    throw EventBusError(fmt::format("广播事件错误：事件{0}对应委托具有不同的类型", eventId));
}

void EventBusCore::ThrowCallEnabled() { throw EventBusError("Call has already enabled"); }

} // namespace detail

void EventConnection::Disconnect() noexcept {
    std::shared_ptr<detail::EventBusCore> core = m_core.lock();
    m_core.reset();
    if (!core) {
        return;
    }
    auto it = core->observers.find(m_eventId);
    // A query slot returns false from RemoveSerial, so a connection can't drop a query function
    // later installed under its id.
    if (it != core->observers.end() && it->second->RemoveSerial(m_serial) && it->second->Empty()) {
        core->Drop(m_eventId);
    }
}

bool EventConnection::Connected() const noexcept {
    std::shared_ptr<detail::EventBusCore> core = m_core.lock();
    if (!core) {
        return false;
    }
    auto it = core->observers.find(m_eventId);
    return it != core->observers.end() && it->second->HasSerial(m_serial);
}

EventBus::EventBus() : m_core(std::make_shared<detail::EventBusCore>()) {}

EventBus::~EventBus() {
    // Listeners still running a post hold their slot; make sure none of them runs again.
    for (auto& [id, slot] : m_core->observers) {
        slot->Kill();
    }
}

EventBus& EventBus::Instance() {
    static engine::ProcessState<EventBus> instance{"game::EventBus::Instance"};
    return *instance;
}

// The id's sticky value stays, so a later one-argument Register still replays it; ClearStick
// removes that.
void EventBus::Unregister(int eventId) noexcept { m_core->Drop(eventId); }

void EventBus::ClearStick(int eventId) noexcept { m_core->stickData.erase(eventId); }

void EventBus::DisableCall(int eventId) noexcept { m_core->Drop(eventId); }

bool EventBus::Contains(int eventId) const noexcept { return m_core->observers.contains(eventId); }

} // namespace game
