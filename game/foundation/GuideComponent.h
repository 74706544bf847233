#pragma once

namespace game {

/// The booster-collection guide flags of one play, reset by every level reset. The one-time flag
/// words kept across plays belong to the tutorials (FoundationServices::GuideFlags).
struct GuideComponent {
    /// True once the first bomb-collection guide was shown (or cannot be shown in this level).
    static inline bool firstGuideBombCollected = false;
    static inline bool firstGuideRocketCollected = false;
    static inline bool boomGuideMessageTip = false;
    static inline bool rocketGuideMessageTip = false;
};

} // namespace game
