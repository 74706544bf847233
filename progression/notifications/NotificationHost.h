#pragma once

#include "engine/scene/Behaviour.h"
#include "progression/notifications/NotificationLogic.h"

namespace game::progression {

/// The local-notification manager on "NotificationManager": one game second after it starts it
/// replaces the whole pending schedule with the week's reminders; each reminder the device reports
/// expired is shown ("noti_show") and brings one more a week ahead; a tap reports "noti_click".
class NotificationHost final : public engine::Behaviour, public INotificationHost {
public:
    static constexpr const char* Channel = "Game_Channel";
    static constexpr float StartDelay = 1.0f;

    void Schedule(int index, const std::string& body, std::int64_t localMs) override;
    void Update() override;
    bool Started() const noexcept { return m_started; }

private:
    float m_waited = 0;
    bool m_started = false;
};

} // namespace game::progression
