#pragma once

namespace game {

/// A booster's button in the bottom bar, as the play's effects reach it: the bottom bar answers
/// the bus query Events::GetPropButton with it (nullptr for a value that is not one booster).
class ISkillButton {
public:
    virtual ~ISkillButton() = default;
    /// Shows or hides the button's count badge.
    virtual void SetSkillCountVisible(bool visible) = 0;
    /// Shows or hides the badge of a booster that costs nothing in this play; a button without
    /// one ignores it.
    virtual void ShowInfinite(bool /*show*/) {}
};

} // namespace game
