#include "runtime/core/TimeUtil.h"

#include "engine/core/Engine.h"

namespace Kelvra {

std::int64_t TimeUtil::TimeMilliseconds() {
    if (engine::Engine::HasCurrent()) {
        return engine::Engine::Current().Wall().UtcNowMs();
    }
    return ToMilliseconds(std::chrono::system_clock::now());
}

std::int64_t TimeUtil::ToMilliseconds(std::chrono::system_clock::time_point instant) {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(instant - St).count();
    std::int64_t ms = ns / 1'000'000;
    std::int64_t rest = ns % 1'000'000;
    // Floor first, so the remainder is in [0, 1 ms) for instants before St too.
    if (rest < 0) {
        rest += 1'000'000;
        --ms;
    }
    if (rest > 500'000 || (rest == 500'000 && ms % 2 != 0)) {
        ++ms;
    }
    return ms;
}

} // namespace Kelvra
