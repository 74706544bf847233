#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game::progression {

/// Where reminders go: the notification host, or a test's recorder.
class INotificationHost {
public:
    /// One reminder: its message index, body and local delivery time (local wall-clock
    /// milliseconds from 1970-01-01 00:00 local).
    virtual void Schedule(int index, const std::string& body, std::int64_t localMs) = 0;

protected:
    ~INotificationHost() = default;
};

/// The week's reminders: up to three a day at 12:00, 17:00 and 19:00 local time for today and the
/// six days after, each with the next of seven messages; one more a week ahead per expiry. The
/// rotation is stored in "lastIndex". Main thread only.
struct NotificationLogic {
    static constexpr const char* KeyLastIndex = "lastIndex";
    static constexpr int MessageCount = 7;

    /// The seven texts in the language current at first use.
    static const std::vector<std::string>& Messages();
    static void StartWeekNotifications(INotificationHost& host);
    static void StartWeekNotificationTimer(INotificationHost& host);
    /// Local today 00:00 plus seven days plus the slot hour: 19 from 20:00, 17 at 18 and 19 h, else 12.
    static std::int64_t CalculateNextWeekFirst();
    /// Local now, as local wall-clock milliseconds.
    static std::int64_t LocalNowMs();
};

} // namespace game::progression
