#pragma once

#include "engine/core/ProcessState.h"
#include "game/foundation/guides/IGuideAction.h"

#include <functional>

namespace game {

/// The piggy bank: coins that victories on the top level add, up to a cap, sold whole as the good
/// "piggybank" from 2000 on. Made on first use. Main thread only.
class PiggyBankManager {
public:
    static constexpr int GOLD2000 = 2000;
    static constexpr int GOLD4000 = 4000;

    static constexpr const char* KeyGoldCount = "PiggyBankGoldCount";
    static constexpr const char* KeyVictoryCount = "PiggyBankVictoryCount";
    // Guide flags.
    static constexpr const char* FlagStartPiggyBank = "StartPiggyBank";
    static constexpr const char* FlagPiggyBank500 = "PiggyBank500";
    static constexpr const char* FlagPiggyBank1000 = "PiggyBank1000";

    static PiggyBankManager& Instance();

    int GoldCount() const noexcept { return _goldCount; }
    /// Keeps and stores the value, held to 0..4000; the same value changes nothing.
    void SetGoldCount(int value);
    /// Asked once per victory when its advertising step ends: whether the victory feeds the bank. A
    /// full bank answers yes for at most 6 victories until it is bought.
    bool IsShowVictory();

    /// Forgets the bank; the next use reads it again.
    static void ResetForTests();

private:
    PiggyBankManager();
    int _goldCount = 0;
};

/// The level-list guide that feeds the stars of the last victory into the bank, through the icon
/// bar's feeding animation: the bar showing a bank that is not full listens for
/// Events::ID_PIGGY_FEED (the amount added, and the completion), the guide posts it.
class PiggyBankLevelAction final : public IGuideAction {
public:
    /// The icon bar saw a full bank.
    static inline engine::ProcessState<bool> isfull{"game::PiggyBankLevelAction::isfull", false};
    int starCount = 0;

    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 140; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

/// The level-list guide of the bank's milestones: its introduction, 2000 and 4000 coins, each once
/// per filling; opens "UI-PiggyBank".
class PiggyBankAction final : public IGuideAction {
public:
    bool ShouldGuide(const GuideArgs& args) override;
    bool Recursion() override { return true; }
    int Priority() override { return 130; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override;
    void OnGuideCompleted() override {}
};

} // namespace game
