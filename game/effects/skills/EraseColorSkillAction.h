#pragma once

#include "game/effects/skills/IBubbleSkillAction.h"

namespace game {

/// Removes one colour of a two-colour bubble, leaving a single-colour bubble of the other, with the
/// two-colour burst tinted with the erased colour. A treasure bubble is never erased. Stateless;
/// one shared instance (no bubble kind forwards this skill today).
class EraseColorSkillAction final : public IBubbleSkillAction {
public:
    static EraseColorSkillAction& Instance();
    /// `argument` is the colour to erase. The burst sound plays before the bubble's kind is
    /// checked, so a special kind is refused after it.
    bool DoSkill(BubbleComponent& component, int argument) override;
};

} // namespace game
