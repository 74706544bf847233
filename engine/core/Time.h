#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

/// The source of frame time. The app uses the system clock; tests step a manual one.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// Monotonic seconds since an arbitrary start.
    virtual double NowSeconds() = 0;
};

class SystemFrameClock final : public FrameClock {
public:
    double NowSeconds() override;

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

class ManualFrameClock final : public FrameClock {
public:
    /// Any thread (the frame wall clock reads it from workers); only the main thread advances it.
    double NowSeconds() override { return m_now.load(std::memory_order_relaxed); }
    void Advance(double seconds) {
        m_now.store(m_now.load(std::memory_order_relaxed) + seconds, std::memory_order_relaxed);
    }

private:
    std::atomic<double> m_now{0};
};

struct LocalDate {
    int year = 1970;
    int month = 1; ///< 1..12
    int day = 1;   ///< 1..31
    bool operator==(const LocalDate&) const = default;
};

/// Wall-clock time, injected so day and month changes can be tested.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t UtcNowMs() = 0;
    /// Offset of local time from UTC, in minutes.
    virtual int LocalOffsetMinutes() = 0;
    LocalDate LocalToday();
    static LocalDate DateOfUtcMs(std::int64_t utcMs, int offsetMinutes);
};

class SystemWallClock final : public WallClock {
public:
    std::int64_t UtcNowMs() override;
    int LocalOffsetMinutes() override;
};

/// Starts at the system time and then advances with the running engine's frame clock (its real time
/// since start-up), so a run whose frames are stepped faster than real time sees cool-downs,
/// validity periods and resume checks pass on game time.
class FrameWallClock final : public WallClock {
public:
    FrameWallClock();
    /// Starts at `startMs` instead (a floor the data folder keeps, so stored times never go back).
    explicit FrameWallClock(std::int64_t startMs) : m_startMs(startMs) {}
    std::int64_t UtcNowMs() override;
    int LocalOffsetMinutes() override { return m_system.LocalOffsetMinutes(); }

private:
    SystemWallClock m_system;
    std::int64_t m_startMs;
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(std::int64_t utcMs = 1767225600000 /* 2026-01-01 */, int offsetMinutes = 0)
        : m_now(utcMs), m_offset(offsetMinutes) {}
    std::int64_t UtcNowMs() override { return m_now; }
    int LocalOffsetMinutes() override { return m_offset; }
    void Set(std::int64_t utcMs) { m_now = utcMs; }
    void Advance(std::int64_t ms) { m_now += ms; }

private:
    std::int64_t m_now;
    int m_offset;
};

/// The engine's frame time, as game code reads it. Valid while an Engine exists.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static int frameCount();
    static float realtimeSinceStartup();
};

} // namespace engine
