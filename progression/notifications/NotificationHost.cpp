/*
 * Polls the device's local notifications from Update. Nothing is read until the start delay has
 * passed, and the same call that rebuilds the schedule goes on to drain expiries and taps.
 */
#include "progression/notifications/NotificationHost.h"

#include "engine/core/Time.h"
#include "engine/platform/LocalNotifications.h"
#include "game/foundation/hub/Analytics.h"

namespace game::progression {

void NotificationHost::Schedule(int index, const std::string& body, std::int64_t localMs) {
    engine::LocalNotifications::Schedule({index, body, localMs, 1, Channel});
}

void NotificationHost::Update() {
    if (!m_started) {
        m_waited += engine::Time::deltaTime();
        if (m_waited < StartDelay) {
            return;
        }
        m_started = true;
        // Cancelling comes first; the other order would wipe the reminders just scheduled.
        engine::LocalNotifications::CancelAll();
        NotificationLogic::StartWeekNotifications(*this);
    }
    for (const engine::LocalNotification& expired : engine::LocalNotifications::TakeExpired()) {
        Analytics::Get().OnNotifyShow(expired.index);
        // Runs per expired reminder, so two expiries in one update add two.
        NotificationLogic::StartWeekNotificationTimer(*this);
    }
    for (int index : engine::LocalNotifications::TakeTaps()) {
        Analytics::Get().OnNotifyClick(index);
    }
}

} // namespace game::progression
