/*
 * Turns wall-clock readings and calendar dates into epoch milliseconds, seconds and day numbers.
 * Dates are held as ticks, rounded to milliseconds and, unless marked Utc, passed through the
 * engine's zone. The two day counters for "now" differ on purpose: one divides the UTC stamp of
 * local midnight, the other rounds local time itself.
 */
#include "ui/widgets/GameTime.h"

#include "engine/core/Engine.h"

#include <chrono>
#include <cmath>

namespace game::ui::UI {

namespace {

constexpr std::int64_t MsPerDay = 86400000;

/// a / b to the nearest integer, an exact half to the even neighbour (b > 0).
std::int64_t DivideRoundHalfEven(std::int64_t a, std::int64_t b) noexcept {
    std::int64_t q = a / b;
    std::int64_t r = a % b;
    // Division truncates toward zero, so a negative remainder is shifted to turn q into the floor:
    // -1500 / 1000 goes from q -1, r -500 to q -2, r 500.
    if (r < 0) {
        r += b;
        q -= 1;
    }
    // With q floored, a tie steps up only from an odd q: 2500 / 1000 stays 2, 3500 / 1000 becomes
    // 4.
    if (2 * r > b || (2 * r == b && (q % 2 != 0))) {
        q += 1;
    }
    return q;
}

} // namespace

DateTime DateTime::Of(int year, int month, int day, int hour, int minute, int second, int millisecond,
                      DateTimeKind kind) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    const std::int64_t ms = duration_cast<milliseconds>(date.time_since_epoch()).count() +
                            ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return {ms * TicksPerMillisecond, kind};
}

std::int64_t GameTime::GetTimestamps() { return engine::Engine::Current().Wall().UtcNowMs(); }

std::int64_t GameTime::GetTimestamps(const DateTime& dateTime) {
    const std::int64_t wallMs = DivideRoundHalfEven(dateTime.ticks, DateTime::TicksPerMillisecond);
    if (dateTime.kind == DateTimeKind::Utc) {
        return wallMs;
    }
    // Sub-millisecond ticks were rounded above; the zone moves whole minutes.
    return engine::Engine::Current().Zone().ToUtcMs(wallMs);
}

std::int64_t GameTime::GetTimeSeconds() { return DivideRoundHalfEven(GetTimestamps(), 1000); }

int GameTime::GetDeltaDays(const DateTime& dateTime) { return static_cast<int>(GetTimestamps(dateTime) / MsPerDay); }

int GameTime::GetNowDeltaDays() {
    engine::Engine& engine = engine::Engine::Current();
    const std::int64_t localNow = engine.Zone().ToLocalMs(engine.Wall().UtcNowMs());
    // The negative branch floors too: localNow -1 belongs to day -1, not day 0.
    const std::int64_t localMidnight =
        (localNow >= 0 ? localNow / MsPerDay : (localNow - MsPerDay + 1) / MsPerDay) * MsPerDay;
    // Unspecified makes GetTimestamps read this midnight as local. For 2 January 1970 at UTC+2
    // that is 79200000 ms, day 0; at UTC-5 it is 104400000 ms, day 1.
    return GetDeltaDays({localMidnight * DateTime::TicksPerMillisecond, DateTimeKind::Unspecified});
}

int GameTime::GetTimeDays() {
    engine::Engine& engine = engine::Engine::Current();
    const std::int64_t localNow = engine.Zone().ToLocalMs(engine.Wall().UtcNowMs());
    // At exactly noon the tie goes to the even number: day 0 gives 0, day 1 gives 2.
    return static_cast<int>(DivideRoundHalfEven(localNow, MsPerDay));
}

} // namespace game::ui::UI
