/*
 * Keeps scheduled notifications in a pending list until TakeExpired finds that the engine's wall
 * clock, converted to local time, has reached them. Taps are recorded separately, both as a queue
 * for the game and as the one that opened the application. Nothing is locked, so all calls belong
 * on the main thread.
 */
#include "engine/platform/LocalNotifications.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/TimeZone.h"
#include "engine/platform/SdkCallLog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

struct State {
    std::vector<LocalNotification> pending;
    std::vector<int> taps;
    std::optional<int> openedBy;
};

State& Current() {
    static ProcessState<State> state{"engine::LocalNotifications"};
    return *state;
}

std::int64_t LocalNowMs() {
    // Pending times are local, so the UTC clock is converted with the engine's zone at each call
    // before comparing.
    Engine& engine = Engine::Current();
    return engine.Zone().ToLocalMs(engine.Wall().UtcNowMs());
}

} // namespace

std::string LocalNotifications::LocalText(std::int64_t localMs) {
    using namespace std::chrono;
    // The local time is treated as if it were UTC, which gives calendar fields without a second
    // zone conversion.
    const sys_time<milliseconds> at{milliseconds(localMs)};
    // Rounds down, not toward zero, so times before 1970 land on the right day: -60000 gives day
    // -1 and minute 1439, or 1969-12-31T23:59.
    const sys_days day = floor<days>(at);
    const year_month_day ymd{day};
    const auto minutes = duration_cast<std::chrono::minutes>(at - day).count();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    return text;
}

void LocalNotifications::Schedule(const LocalNotification& notification) {
    Current().pending.push_back(notification);
    SdkCallLog::Record("notifications", "schedule",
                       {{"index", notification.index},
                        {"body", notification.body},
                        {"time", LocalText(notification.localMs)},
                        {"badge", notification.badge},
                        {"channel", notification.channel}});
}

void LocalNotifications::CancelAll() {
    Current().pending.clear();
    SdkCallLog::Record("notifications", "cancelAll");
}

const std::vector<LocalNotification>& LocalNotifications::Pending() { return Current().pending; }

std::vector<LocalNotification> LocalNotifications::TakeExpired() {
    std::vector<LocalNotification>& pending = Current().pending;
    const std::int64_t now = LocalNowMs();
    std::vector<LocalNotification> expired;
    // Moves notifications still in the future to the front and keeps their order. One due exactly
    // now counts as expired: with now at 100, times 150, 100 and 80 leave 150 pending and return
    // 80, then 100.
    auto due = std::stable_partition(pending.begin(), pending.end(), [now](const auto& n) { return n.localMs > now; });
    expired.assign(due, pending.end());
    pending.erase(due, pending.end());
    std::stable_sort(expired.begin(), expired.end(),
                     [](const auto& a, const auto& b) { return a.localMs < b.localMs; });
    return expired;
}

void LocalNotifications::Tap(int index) {
    Current().taps.push_back(index);
    // The first tap wins; later ones only join the queue.
    if (!Current().openedBy) {
        Current().openedBy = index;
    }
}

std::optional<int> LocalNotifications::OpenedBy() { return Current().openedBy; }

// Empties the queue but leaves the OpenedBy answer in place.
std::vector<int> LocalNotifications::TakeTaps() { return std::exchange(Current().taps, {}); }

} // namespace engine
