#pragma once

#include "game/foundation/hub/IGameAnalytics.h"

#include <memory>

namespace game {

/// Where the game's analytics calls go: `Analytics::Get().StartGuide(level, which)`. The analytics
/// layer installs its catalogue at start; until then (and in tests that install nothing) Get answers
/// the null object, whose every operation does nothing. Main thread only.
class Analytics {
public:
    /// Replaces what the calls go to; nullptr drops it.
    static void Install(std::unique_ptr<IGameAnalytics> implementation);
    /// The installed catalogue, or the null object.
    static IGameAnalytics& Get() noexcept;
};

} // namespace game
