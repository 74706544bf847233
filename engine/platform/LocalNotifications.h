#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One reminder handed to the device: no title, the body, a local delivery time, a badge number and
/// its channel; `index` is the game's own tag, reported back on show and tap.
struct LocalNotification {
    int index = 0;
    std::string body;
    std::int64_t localMs = 0; ///< local wall-clock milliseconds from 1970-01-01 00:00 local
    int badge = 1;
    std::string channel;
};

/// The local-notification stand-in: what is pending, delivered as the engine's wall clock passes
/// its local time, and taps scripted by the headless player or a test. Every schedule and cancel is
/// logged for the sdk "notifications". Main thread only.
class LocalNotifications {
public:
    /// "yyyy-MM-ddTHH:mm" of a local time.
    static std::string LocalText(std::int64_t localMs);

    static void Schedule(const LocalNotification& notification);
    static void CancelAll();
    static const std::vector<LocalNotification>& Pending();
    /// Removes and answers the pending notifications whose time the local clock has reached, in
    /// time order.
    static std::vector<LocalNotification> TakeExpired();

    /// A scripted tap on a delivered notification: it opened the application.
    static void Tap(int index);
    /// The index of the notification whose tap opened the application, if any.
    static std::optional<int> OpenedBy();
    /// Taps not yet handed to the game (the host takes them once).
    static std::vector<int> TakeTaps();
};

} // namespace engine
