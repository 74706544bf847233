#pragma once

#include "engine/core/ProcessState.h"

namespace game {

/// The booster guide shown in the current play: 0 none, 1 nectar, 2 laser. While it is set that
/// booster costs nothing for the rest of the play; every level start clears it.
struct SkillGuide {
    static inline engine::ProcessState<int> SkillGuideType{"game::SkillGuide::SkillGuideType", 0};
};

} // namespace game
