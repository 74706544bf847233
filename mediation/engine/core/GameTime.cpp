/*
 * Reads the current time as 100-nanosecond ticks and converts it to milliseconds, seconds or
 * microseconds. The getters go through NowTicks, so they share one choice of clock, and the
 * conversions are pure functions of the ticks.
 */
#include "mediation/engine/core/GameTime.h"

#include "engine/core/Engine.h"

namespace OrvanMediation::Utils {

namespace {
/// ticks / unit, rounded to the nearest whole number, halves to the even one.
std::int64_t RoundHalfEven(std::int64_t ticks, std::int64_t unit) noexcept {
    // With a unit of 10000, 25000 is a tie on the even 2 and stays 2, while 35000 goes from 3 up
    // to 4. For -15000 the floor step gives -2 with remainder 5000, and the tie keeps -2.
    std::int64_t quotient = ticks / unit;
    std::int64_t remainder = ticks % unit;
    if (remainder < 0) { // floor division for moments before the epoch
        remainder += unit;
        --quotient;
    }
    std::int64_t twice = remainder * 2;
    if (twice > unit || (twice == unit && (quotient % 2) != 0)) {
        ++quotient;
    }
    return quotient;
}
} // namespace

GameTime::Ticks GameTime::NowTicks() {
    if (engine::Engine::HasCurrent()) {
        // One millisecond is 10000 ticks; this clock gives whole milliseconds only.
        return engine::Engine::Current().Wall().UtcNowMs() * 10000;
    }
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since).count();
}

std::int64_t GameTime::MillisecondsOf(Ticks ticks) noexcept { return RoundHalfEven(ticks, 10000); }

std::int64_t GameTime::SecondsOf(Ticks ticks) noexcept { return RoundHalfEven(ticks, 10000000); }

std::int64_t GameTime::MicrosecondsOf(Ticks ticks) noexcept { return ticks / 10; }

std::int64_t GameTime::GetTimestamps() { return MillisecondsOf(NowTicks()); }

std::int64_t GameTime::GetTimestamps(std::chrono::system_clock::time_point time) {
    auto since = time.time_since_epoch();
    return MillisecondsOf(
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since).count());
}

std::int64_t GameTime::GetTimeSeconds() { return SecondsOf(NowTicks()); }

std::int64_t GameTime::GetTimeMicroSeconds() { return MicrosecondsOf(NowTicks()); }

} // namespace OrvanMediation::Utils
