#pragma once

namespace game {

/// The advertisement rules' flags the foundation writes; the advertisement manager reads them.
struct OrvanAdManager {
    /// Set when the application pauses; read by the next victory-interstitial check.
    static inline bool isFirst = false;
};

} // namespace game
