#pragma once

namespace game {

/// The booster guide shown in the current play; 0 for none.
struct SkillGuide {
    static inline int SkillGuideType = 0;
};

} // namespace game
