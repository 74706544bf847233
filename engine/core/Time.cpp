/*
 * Clock readings come from three sources: the steady clock for frame time, the system clock for
 * UTC, and the current engine for game time. FrameWallClock joins the last two, adding the
 * engine's real time to a fixed start, and WallClock turns a UTC time and an offset into a
 * calendar date. The Time functions read the current engine on each call.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <ctime>

namespace engine {

double SystemFrameClock::NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

std::int64_t SystemWallClock::UtcNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::LocalOffsetMinutes() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, so 7200 gives 120; it follows daylight saving as in
    // force now.
    return static_cast<int>(local.tm_gmtoff / 60);
}

FrameWallClock::FrameWallClock() : m_startMs(m_system.UtcNowMs()) {}

std::int64_t FrameWallClock::UtcNowMs() {
    // With no engine there is no elapsed time to add, so the clock stands at its start.
    if (!Engine::HasCurrent()) {
        return m_startMs;
    }
    // After 1.5 s of engine time this is m_startMs + 1500; fractions of a millisecond are cut off.
    return m_startMs + static_cast<std::int64_t>(Engine::Current().RealtimeSinceStartup() * 1000.0);
}

LocalDate WallClock::LocalToday() { return DateOfUtcMs(UtcNowMs(), LocalOffsetMinutes()); }

LocalDate WallClock::DateOfUtcMs(std::int64_t utcMs, int offsetMinutes) {
    using namespace std::chrono;
    // The offset is added before the cut to days: 23:30 UTC with offset 120 becomes 01:30 on the
    // next date. floor also keeps times before 1970 right, so -1 ms falls on 1969-12-31.
    auto localMs = milliseconds(utcMs) + minutes(offsetMinutes);
    year_month_day ymd{floor<days>(sys_time<milliseconds>(localMs))};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

float Time::deltaTime() { return Engine::Current().Frame().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().Frame().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(Engine::Current().Frame().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().Frame().unscaledTime); }
float Time::timeScale() { return Engine::Current().Frame().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::fixedDeltaTime() { return Engine::Current().Frame().fixedDeltaTime; }
int Time::frameCount() { return Engine::Current().Frame().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().RealtimeSinceStartup()); }

} // namespace engine
