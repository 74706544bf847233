#pragma once

#include "game/effects/skills/IBubbleSkillAction.h"

namespace game {

/// Dyes a hanging PAINT bubble (a plain static bubble) with a colour: it loses its colour effect and
/// any second colour, and counts one more bubble to clear. The cascade asks for it when it commits
/// a PAINT bubble with a colour. Stateless; one shared instance.
class PaintSkillAction final : public IBubbleSkillAction {
public:
    /// Game-time seconds the paint effect stays at the bubble.
    static constexpr float EffectSeconds = 0.6f;

    static PaintSkillAction& Instance();
    /// `argument` is the colour; RANDOM becomes a random colour.
    bool DoSkill(BubbleComponent& component, int argument) override;
};

} // namespace game
