#pragma once

namespace game {

/// The season event's gate as the windows ask it; the season itself belongs to the progression layer.
class SeasonGate {
public:
    /// The top level (`RoleComponent.TopestLevel`) is 30 or more.
    static bool UnlockedSeason();
    static constexpr int UnlockLevel = 30;
};

} // namespace game
