#pragma once

#include "game/foundation/guides/IGuideAction.h"

namespace game::tutorials {

/// The first free bomb of level index 3's play, explained when 20 falling bubbles charge it: the
/// aim is dropped, the charged button spotlit, and a tap arms the bomb. Once per play.
class BombGuideAction final : public IGuideAction {
public:
    static constexpr const char* Name = "tool_bomb_charge";
    static constexpr int ChargeCount = 20;
    static constexpr const char* StateLog = "StartGuide 当前炮台状态 ： {0}";

    /// Exactly [LevelProps Bomb, a 32-bit integer of 20 or more, …] while the play's bomb guide
    /// has not run; a yes first hides the bottom bar's tip.
    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return false; }
    int Priority() override { return 0; }
    /// Without a play, its shooter or an interface parent as the third argument: the input lock
    /// goes and completedGuide(false). An overlay gone before the tap completes false.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override;
};

/// The first free rocket of a play, explained when a combo streak of 7 charges it (on level index
/// 10): the charged button is spotlit; a tap completes the guide, and a tap while the shooter is
/// ready arms the rocket and removes the overlay. Once per play, from the overlay's showing.
class RocketGuideAction final : public IGuideAction {
public:
    static constexpr const char* Name = "tool_rocket_charge";
    static constexpr int ChargeCount = 7;

    /// Exactly [LevelProps Rocket, a 32-bit integer above 6, …] while the play's rocket guide has
    /// not shown.
    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return false; }
    int Priority() override { return 0; }
    /// Without a play, its shooter or an interface parent as the third argument: the input lock
    /// goes and completedGuide(false). Every tap completes true (the scheduler takes the first);
    /// an overlay gone before the first tap completes false.
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game::tutorials
