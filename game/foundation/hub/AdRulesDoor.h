#pragma once

#include "engine/core/ProcessState.h"
#include "game/foundation/FoundationServices.h"

namespace game {

/// The advertisement rules' flags the foundation writes; the advertisement manager (in the
/// mediation formats) reads them.
struct AdRulesDoor {
    /// True from start-up, and again whenever the application pauses, until a full-screen ad of the
    /// run succeeds: the next victory interstitial then skips the cool-down.
    static inline engine::ProcessState<bool> isFirst{"game::AdRulesDoor::isFirst", true};
    /// Times the banner was asked to hide (the loading screen, the no-ads grant).
    static inline engine::ProcessState<int> bannerDisabledCount{"game::AdRulesDoor::bannerDisabledCount"};
    static void DisableBanner() {
        ++*bannerDisabledCount;
        hooks::Call(FoundationServices::Get().DisableBanner);
    }
};

} // namespace game
