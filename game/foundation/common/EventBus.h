#pragma once

#include "game/foundation/common/Delegate.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

/// A bus listener with zero, one or two arguments.
template <typename... Args>
using EventCallback = Delegate<void(Args...)>;

/// A bus query function returning T.
template <typename T, typename... Args>
using Call = Delegate<T(Args...)>;

/// A misuse of the bus: a callback type that does not match what the id holds, or a query
/// function installed over something else. Carries the bus's fixed message.
class EventBusError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

/// A readable name of a type for the bus's messages ("int", "string", "game::LevelProps").
std::string EventTypeName(const std::type_info& type);

template <typename... Args>
std::string EventArgumentNames() {
    std::string names;
    ((names += (names.empty() ? "" : ", ") + EventTypeName(typeid(Args))), ...);
    return names;
}

/// What one id holds: a list of listeners of one callback type, or one query function.
class EventSlot {
public:
    virtual ~EventSlot() = default;
    virtual std::type_index Type() const noexcept = 0;
    virtual std::string TypeName() const = 0;
    /// Removes the listener with this subscription number; returns whether one was removed.
    virtual bool RemoveSerial(std::uint64_t serial) noexcept = 0;
    virtual bool HasSerial(std::uint64_t serial) const noexcept = 0;
    virtual bool Empty() const noexcept = 0;
    /// Called when the id drops this slot: no listener of it runs again.
    virtual void Kill() noexcept = 0;
};

template <typename... Args>
class ListenerSlot final : public EventSlot {
public:
    struct Entry {
        EventCallback<Args...> callback;
        std::uint64_t serial;
        bool alive;
    };

    static std::type_index StaticType() noexcept { return typeid(ListenerSlot); }
    static std::string StaticTypeName() {
        if constexpr (sizeof...(Args) == 0) {
            return "EventCallback";
        } else {
            return "EventCallback<" + EventArgumentNames<Args...>() + ">";
        }
    }

    std::type_index Type() const noexcept override { return StaticType(); }
    std::string TypeName() const override { return StaticTypeName(); }

    void Add(EventCallback<Args...> callback, std::uint64_t serial) {
        m_entries.push_back(Entry{std::move(callback), serial, true});
        ++m_alive;
    }

    /// Removes the last live entry equal to the callback.
    bool RemoveLast(const EventCallback<Args...>& callback) noexcept {
        for (std::size_t i = m_entries.size(); i-- > 0;) {
            if (m_entries[i].alive && m_entries[i].callback == callback) {
                Remove(i);
                return true;
            }
        }
        return false;
    }

    bool RemoveSerial(std::uint64_t serial) noexcept override {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].alive && m_entries[i].serial == serial) {
                Remove(i);
                return true;
            }
        }
        return false;
    }

    bool HasSerial(std::uint64_t serial) const noexcept override {
        for (const Entry& e : m_entries) {
            if (e.alive && e.serial == serial) {
                return true;
            }
        }
        return false;
    }

    bool Empty() const noexcept override { return m_alive == 0; }

    void Kill() noexcept override {
        for (Entry& e : m_entries) {
            e.alive = false;
        }
        m_alive = 0;
        Compact();
    }

    /// Calls the listeners present when the post began, in order. A listener removed meanwhile
    /// is skipped; one added meanwhile waits for the next post. A throwing listener ends the post.
    void Post(const Args&... args) {
        ++m_posting;
        struct Done {
            ListenerSlot* slot;
            ~Done() {
                if (--slot->m_posting == 0) {
                    slot->Compact();
                }
            }
        } done{this};
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!m_entries[i].alive) {
                continue;
            }
            // A copy: the listener may add entries and move the vector.
            EventCallback<Args...> callback = m_entries[i].callback;
            callback(args...);
        }
    }

private:
    void Remove(std::size_t i) noexcept {
        m_entries[i].alive = false;
        --m_alive;
        Compact();
    }

    // Dead entries stay in place while a post walks the list and go once the last post ends.
    void Compact() noexcept {
        if (m_posting == 0) {
            std::erase_if(m_entries, [](const Entry& e) { return !e.alive; });
        }
    }

    std::vector<Entry> m_entries;
    std::size_t m_alive = 0;
    int m_posting = 0;
};

template <typename T, typename... Args>
class CallSlot final : public EventSlot {
public:
    explicit CallSlot(Call<T, Args...> call) : m_call(std::move(call)) {}

    static std::type_index StaticType() noexcept { return typeid(CallSlot); }
    static std::string StaticTypeName() {
        std::string names = EventTypeName(typeid(T));
        if constexpr (sizeof...(Args) > 0) {
            names += ", " + EventArgumentNames<Args...>();
        }
        return "Call<" + names + ">";
    }

    std::type_index Type() const noexcept override { return StaticType(); }
    std::string TypeName() const override { return StaticTypeName(); }
    bool RemoveSerial(std::uint64_t) noexcept override { return false; }
    bool HasSerial(std::uint64_t) const noexcept override { return false; }
    bool Empty() const noexcept override { return false; }
    void Kill() noexcept override {}

    const Call<T, Args...>& Function() const noexcept { return m_call; }

private:
    Call<T, Args...> m_call;
};

struct EventBusCore {
    std::unordered_map<int, std::shared_ptr<EventSlot>> observers;
    std::unordered_map<int, std::any> stickData;
    std::uint64_t nextSerial = 1;

    EventBusCore() { observers.reserve(40); }

    void Drop(int eventId) noexcept;
    [[noreturn]] static void ThrowAddMismatch(int eventId, const EventSlot& held, const std::string& added);
    [[noreturn]] static void ThrowRemoveMismatch(int eventId, const EventSlot& held, const std::string& removed);
    [[noreturn]] static void ThrowPostMismatch(int eventId);
    [[noreturn]] static void ThrowCallEnabled();
};

} // namespace detail

/// One subscription to the bus. Disconnecting removes exactly this entry (not an equal one) and
/// does nothing once the entry, its id or the bus itself is gone.
class [[nodiscard]] EventConnection {
public:
    EventConnection() noexcept = default;

    void Disconnect() noexcept;
    bool Connected() const noexcept;
    int EventId() const noexcept { return m_eventId; }

private:
    friend class EventBus;
    EventConnection(std::weak_ptr<detail::EventBusCore> core, int eventId, std::uint64_t serial) noexcept
        : m_core(std::move(core)), m_eventId(eventId), m_serial(serial) {}

    std::weak_ptr<detail::EventBusCore> m_core;
    int m_eventId = 0;
    std::uint64_t m_serial = 0;
};

/// Disconnects when it goes: hold one in any listener that may die before the bus.
class ScopedEventConnection {
public:
    ScopedEventConnection() noexcept = default;
    ScopedEventConnection(EventConnection connection) noexcept : m_connection(std::move(connection)) {}
    ~ScopedEventConnection() { m_connection.Disconnect(); }
    ScopedEventConnection(ScopedEventConnection&& other) noexcept
        : m_connection(std::exchange(other.m_connection, {})) {}
    ScopedEventConnection& operator=(ScopedEventConnection&& other) noexcept {
        if (this != &other) {
            m_connection.Disconnect();
            m_connection = std::exchange(other.m_connection, {});
        }
        return *this;
    }
    ScopedEventConnection(const ScopedEventConnection&) = delete;
    ScopedEventConnection& operator=(const ScopedEventConnection&) = delete;

    void Disconnect() noexcept { m_connection.Disconnect(); }
    bool Connected() const noexcept { return m_connection.Connected(); }
    /// Gives up the subscription without ending it.
    EventConnection Release() noexcept { return std::exchange(m_connection, {}); }

private:
    EventConnection m_connection;
};

/// The game's message channel: listeners and query functions addressed by integer id (Events).
/// Main thread only. Arguments of posts and calls are given explicitly (`PostEvent<int>(id, 5)`)
/// and must be exactly the listeners' types.
class EventBus {
public:
    EventBus();
    ~EventBus();
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    /// The process-wide bus, made on first use and never replaced.
    static EventBus& Instance();

    /// Appends a listener; throws EventBusError when the id holds another callback type. The
    /// one-argument form then replays the id's sticky value to the whole list (std::bad_any_cast
    /// when the sticky value is of another type, after the listener was added).
    template <typename... Args>
    requires(sizeof...(Args) <= 2) EventConnection Register(int eventId, EventCallback<Args...> callback) {
        using Slot = detail::ListenerSlot<Args...>;
        if (!callback) {
            return {}; // an empty callback adds nothing
        }
        detail::EventBusCore& core = *m_core;
        auto it = core.observers.find(eventId);
        Slot* slot = nullptr;
        if (it == core.observers.end()) {
            auto created = std::make_shared<Slot>();
            slot = created.get();
            core.observers.emplace(eventId, std::move(created));
        } else if (it->second->Type() != Slot::StaticType()) {
            detail::EventBusCore::ThrowAddMismatch(eventId, *it->second, Slot::StaticTypeName());
        } else {
            slot = static_cast<Slot*>(it->second.get());
        }
        const std::uint64_t serial = core.nextSerial++;
        slot->Add(std::move(callback), serial);
        EventConnection connection(m_core, eventId, serial);
        if constexpr (sizeof...(Args) == 1) {
            auto sticky = core.stickData.find(eventId);
            if (sticky != core.stickData.end()) {
                // Copied: a listener may replace or clear the sticky value during the replay.
                auto value = std::any_cast<std::decay_t<Args>...>(sticky->second);
                PostEvent<Args...>(eventId, value);
            }
        }
        return connection;
    }

    /// Drops the id with everything it holds.
    void Unregister(int eventId) noexcept;

    /// Removes the last entry equal to the callback; nothing when the id or the callback is absent.
    template <typename... Args>
    requires(sizeof...(Args) <= 2) void Unregister(int eventId, const EventCallback<Args...>& callback) {
        using Slot = detail::ListenerSlot<Args...>;
        auto it = m_core->observers.find(eventId);
        if (it == m_core->observers.end()) {
            return;
        }
        if (it->second->Type() != Slot::StaticType()) {
            detail::EventBusCore::ThrowRemoveMismatch(eventId, *it->second, Slot::StaticTypeName());
        }
        auto& slot = static_cast<Slot&>(*it->second);
        if (slot.RemoveLast(callback) && slot.Empty()) {
            m_core->Drop(eventId);
        }
    }

    template <typename... Args>
    requires(sizeof...(Args) <= 2) void PostEvent(int eventId, const std::type_identity_t<Args>&... args) {
        using Slot = detail::ListenerSlot<Args...>;
        auto it = m_core->observers.find(eventId);
        if (it == m_core->observers.end()) {
            return;
        }
        if (it->second->Type() != Slot::StaticType()) {
            detail::EventBusCore::ThrowPostMismatch(eventId);
        }
        // Held for the post: a listener may drop the id meanwhile.
        std::shared_ptr<detail::EventSlot> holder = it->second;
        static_cast<Slot&>(*holder).Post(args...);
    }

    /// Keeps `data` as the id's sticky value, then posts it.
    template <typename T>
    void PostStickEvent(int eventId, const std::type_identity_t<T>& data) {
        m_core->stickData.insert_or_assign(eventId, std::any(data));
        PostEvent<T>(eventId, data);
    }

    void ClearStick(int eventId) noexcept;

    /// Installs a query function; throws EventBusError "Call has already enabled" when the id
    /// holds anything.
    template <typename T, typename... Args>
    requires(sizeof...(Args) <= 2) void EnableCall(int eventId, Call<T, Args...> call) {
        if (m_core->observers.contains(eventId)) {
            detail::EventBusCore::ThrowCallEnabled();
        }
        m_core->observers.emplace(eventId, std::make_shared<detail::CallSlot<T, Args...>>(std::move(call)));
    }

    /// Drops the id, whatever it holds.
    void DisableCall(int eventId) noexcept;

    /// Asks the id's query function; T{} when the id holds nothing (or an empty function).
    template <typename T, typename... Args>
    requires(sizeof...(Args) <= 2) T PostCall(int eventId, const std::type_identity_t<Args>&... args) {
        using Slot = detail::CallSlot<T, Args...>;
        auto it = m_core->observers.find(eventId);
        if (it == m_core->observers.end()) {
            return T{};
        }
        if (it->second->Type() != Slot::StaticType()) {
            detail::EventBusCore::ThrowPostMismatch(eventId);
        }
        std::shared_ptr<detail::EventSlot> holder = it->second;
        const auto& function = static_cast<Slot&>(*holder).Function();
        return function ? function(args...) : T{};
    }

    /// Whether the id holds listeners or a query function.
    bool Contains(int eventId) const noexcept;

private:
    std::shared_ptr<detail::EventBusCore> m_core;
};

} // namespace game
