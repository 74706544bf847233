/*
 * Converts between the engine's local wall clock, 1970-based milliseconds and 0001-based tick
 * counts, and derives the offers' calendar and countdown values from them. Date questions go
 * through one floored day number, so weekday, midnight and week of the year agree on where a day
 * begins. Ends of offers travel as decimal text through the preferences, and a countdown is a
 * stored end minus the current ticks.
 */
#include "store/game/OfferTime.h"

#include "engine/core/Engine.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>

namespace game::OfferTime {

namespace {

/// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t EpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t TicksPerMs = 10'000;

// Rounds towards minus infinity, where plain division rounds towards zero: FloorDiv(-1, 10000) is
// -1, not 0. Times before 1970 thus fall in the day or millisecond that holds them.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

/// Days from 1970-01-01 of the tick count's date.
std::int64_t DaysOf(std::int64_t ticks) noexcept { return FloorDiv(ticks - EpochTicks, TicksPerDay); }

} // namespace

std::int64_t TicksOfLocalMs(std::int64_t localMs) { return localMs * TicksPerMs + EpochTicks; }

std::int64_t LocalMsOfTicks(std::int64_t ticks) { return FloorDiv(ticks - EpochTicks, TicksPerMs); }

std::int64_t NowTicks() {
    engine::Engine& engine = engine::Engine::Current();
    return TicksOfLocalMs(engine.Zone().ToLocalMs(engine.Wall().UtcNowMs()));
}

std::optional<std::int64_t> ReadTicks(std::string_view key) {
    const std::string text = engine::PlayerPrefs::GetString(key);
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects text with a numeric start such as "12ab", which from_chars alone would
    // accept as 12; a number too large for 64 bits comes back as an error.
    if (error != std::errc() || end != text.data() + text.size()) {
        Quenmark::Log::E(fmt::format("{0} holds no tick count: \"{1}\", read as absent", key, text));
        return std::nullopt;
    }
    return value;
}

void WriteTicks(std::string_view key, std::int64_t ticks) {
    engine::PlayerPrefs::SetString(key, std::to_string(ticks));
}

int DayOfWeek(std::int64_t ticks) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((DaysOf(ticks) + 4) % 7 + 7) % 7);
}

bool IsWeekend() {
    const int day = DayOfWeek(NowTicks());
    return day == 6 || day == 0;
}

std::int64_t ComingMonday(std::int64_t ticks) {
    const int day = DayOfWeek(ticks);
    const std::int64_t midnight = EpochTicks + DaysOf(ticks) * TicksPerDay;
    // Strictly after the given day: Saturday (6) adds 2 days, Sunday 1, and a Monday 7, never 0.
    return midnight + (day == 0 ? 1 : 8 - day) * TicksPerDay;
}

std::string Countdown(std::int64_t remainingTicks) {
    if (remainingTicks <= 0) {
        return "00:00:00";
    }
    const std::int64_t seconds = remainingTicks / TicksPerSecond;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string ClockCountdown(std::int64_t remainingTicks) {
    if (remainingTicks <= 0) {
        return "00:00:00";
    }
    const std::int64_t seconds = remainingTicks / TicksPerSecond;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

int WeekOfYear(std::int64_t ticks) {
    using namespace std::chrono;
    const sys_days date{days{DaysOf(ticks)}};
    const year_month_day ymd{date};
    const sys_days newYear{ymd.year() / January / 1};
    const int dayOfYear = static_cast<int>((date - newYear).count());
    // Days of week 1 before 1 January: 0 when it is a Monday, 6 when a Sunday.
    const int lead = (static_cast<int>(weekday{newYear}.c_encoding()) + 6) % 7;
    // With 1 January on a Sunday, lead is 6: that day gives 6 / 7 + 1 = 1, and 2 January gives 7 /
    // 7 + 1 = 2.
    return (dayOfYear + lead) / 7 + 1;
}

} // namespace game::OfferTime
