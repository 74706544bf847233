#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace game {

/// The tutorial flags: the booster-collection guide flags of one play, reset by every level reset,
/// and the one-time flag words kept across plays.
struct GuideComponent {
    /// True once the first bomb-collection guide was shown (or cannot be shown in this level).
    static inline bool firstGuideBombCollected = false;
    static inline bool firstGuideRocketCollected = false;
    static inline bool boomGuideMessageTip = false;
    static inline bool rocketGuideMessageTip = false;

    /// A copy of the one-time tutorial flag words; empty until the tutorials install their flags.
    static std::vector<int> GetAllFlags() { return GetAllFlagsHandler ? GetAllFlagsHandler() : std::vector<int>{}; }
    /// Takes the first words of `flags` as the flag words and stores them; an absent array changes
    /// nothing, and so does everything until the tutorials install their flags.
    static void OverrideFlags(const std::optional<std::vector<int>>& flags) {
        if (flags && OverrideFlagsHandler) {
            OverrideFlagsHandler(*flags);
        }
    }

    static inline std::function<std::vector<int>()> GetAllFlagsHandler;
    static inline std::function<void(const std::vector<int>&)> OverrideFlagsHandler;
};

} // namespace game
