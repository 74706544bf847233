/*
 * Works out when reminders fire and which text each carries, and hands them to an
 * INotificationHost. Times are local wall-clock milliseconds, so a day counts as 24 hours and
 * midnight comes from flooring by MsPerDay. StartWeekNotifications fills today and the six days
 * after it, then stores its rotation index, which StartWeekNotificationTimer reads and moves on
 * for each single reminder it adds.
 */
#include "progression/notifications/NotificationLogic.h"

#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/TimeZone.h"
#include "engine/io/PlayerPrefs.h"
#include "localisation/generated/Locale.h"

#include <chrono>
#include <optional>

namespace game::progression {

namespace {

constexpr std::int64_t MsPerHour = 3'600'000;
constexpr std::int64_t MsPerDay = 24 * MsPerHour;

// Keeps the texts between calls; the callback given to ResetOnce empties them, and the next
// Messages call then builds them again.
std::optional<std::vector<std::string>>& Built() {
    static std::optional<std::vector<std::string>> messages;
    static const engine::ResetOnce reset{"progression::NotificationLogic", [] { messages.reset(); }};
    return messages;
}

// Enough for callers that step by one: 6 stays 6 and 7 becomes 0.
int Wrap(int i) { return i < NotificationLogic::MessageCount ? i : 0; }

// Rounds down where plain division rounds toward zero: -1 over a day gives -1, not 0, so midnight
// never lies after the given time.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

} // namespace

const std::vector<std::string>& NotificationLogic::Messages() {
    auto& messages = Built();
    if (!messages) {
        using L = Languages::Generated::Locale;
        auto wrap = [](const char* prefix, std::string_view text, const char* suffix) {
            return std::string(prefix) + std::string(text) + suffix;
        };
        // The variation selector U+FE0F follows the first cloud and both cups only.
        messages = std::vector<std::string>{
            wrap("\u2728 ", L::Notification1(), " \u2728"),
            wrap("\u23F0 ", L::Notification2(), " \u23F0"),
            wrap("\U0001F608 ", L::Notification3(), " \U0001F608"),
            wrap("\u2601\uFE0F ", L::Notification4(), " \u2601"),
            wrap("\u2615\uFE0F ", L::Notification5(), " \u2615\uFE0F"),
            wrap("\U0001F381 ", L::Notification6(), " \U0001F381"),
            wrap("\U0001F48E ", L::Notification7(), " \U0001F48E"),
        };
    }
    return *messages;
}

std::int64_t NotificationLogic::LocalNowMs() {
    engine::Engine& engine = engine::Engine::Current();
    return engine.Zone().ToLocalMs(engine.Wall().UtcNowMs());
}

void NotificationLogic::StartWeekNotifications(INotificationHost& host) {
    const std::vector<std::string>& messages = Messages();
    const std::int64_t now = LocalNowMs();
    const std::int64_t today = FloorDiv(now, MsPerDay) * MsPerDay;
    const int hour = static_cast<int>((now - today) / MsPerHour);
    using namespace std::chrono;
    const year_month_day date{sys_days{days{today / MsPerDay}}};
    auto schedule = [&](int index, std::int64_t day, int slotHour) {
        host.Schedule(index, messages[static_cast<std::size_t>(index)], day + slotHour * MsPerHour);
    };
    // The day of the month picks the first message, always within 0 to 6: on the 15th, 15 % 7 = 1
    // starts with the second text.
    int i = static_cast<int>(static_cast<unsigned>(date.day()) % 7);
    // Whole hours keep each slot ahead of now. At 11:59 all three slots remain, at 12:05 the 12:00
    // one is skipped, at 17:30 only 19:00 is left, and from 19:00 today gets none.
    if (hour <= 18) {
        if (hour <= 11) {
            schedule(i, today, 12);
            ++i;
        }
        if (hour <= 16) {
            i = Wrap(i);
            schedule(i, today, 17);
            ++i;
        }
        i = Wrap(i);
        schedule(i, today, 19);
        ++i;
    }
    for (int k = 1; k <= 6; ++k) {
        const std::int64_t day = today + k * MsPerDay;
        i = Wrap(i);
        schedule(i, day, 12);
        i = Wrap(i + 1);
        schedule(i, day, 17);
        i = Wrap(i + 1);
        schedule(i, day, 19);
        // May leave 7, which is no valid index; the Wrap at the top of the next round turns it
        // into 0 before use.
        ++i;
    }
    engine::PlayerPrefs::SetInt(KeyLastIndex, i);
}

void NotificationLogic::StartWeekNotificationTimer(INotificationHost& host) {
    int i = engine::PlayerPrefs::GetInt(KeyLastIndex, -1) + 1;
    // With nothing stored, the default -1 gives 0. A stored 6 gives 7, past the last text, and
    // restarts at 0.
    if (i >= MessageCount || i < 0) {
        i = 0;
    }
    host.Schedule(i, Messages()[static_cast<std::size_t>(i)], CalculateNextWeekFirst());
    engine::PlayerPrefs::SetInt(KeyLastIndex, i);
}

std::int64_t NotificationLogic::CalculateNextWeekFirst() {
    const std::int64_t now = LocalNowMs();
    const std::int64_t today = FloorDiv(now, MsPerDay) * MsPerDay;
    const int hour = static_cast<int>((now - today) / MsPerHour);
    const int slot = hour >= 20 ? 19 : hour >= 18 ? 17 : 12;
    return today + 7 * MsPerDay + slot * MsPerHour;
}

} // namespace game::progression
