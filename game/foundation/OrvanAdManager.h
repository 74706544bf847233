#pragma once

namespace game {

/// The advertisement rules' flags the foundation writes; the advertisement manager reads them.
struct OrvanAdManager {
    /// Set when the application pauses; read by the next victory-interstitial check.
    static inline bool isFirst = false;
    /// Times the banner was hidden (the loading screen hides it); the advertisement layer is not
    /// built, so this stands in for hiding it.
    static inline int bannerDisabledCount = 0;
    static void DisableBanner() noexcept { ++bannerDisabledCount; }
};

} // namespace game
