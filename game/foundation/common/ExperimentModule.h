#pragma once

#include "engine/core/ResetRegistry.h"
#include "game/foundation/common/ExperimentGroup.h"
#include "runtime/core/Module.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// The experiment switches read across the game. They hold these defaults from the start of the
/// process until the experiment load step sets some of them once; they are not stored. The reset
/// registry puts them back to these defaults (ResetSwitches).
class ExperimentModule final : public runtime::Module {
public:
    std::string Name() const override { return "ExperimentModule"; }
    std::int32_t Total() const override { return 20; }
    static inline int NewTreasureFreq = 5;
    /// Toggled by the developer panel.
    static inline bool isBulletAlgoOpen = true;
    static inline bool OpenKill = true;
    static constexpr bool isEarlyOpt = true;
    /// Both set from "hardlevel_frequnce".
    static inline bool isLevelIndexModify = true;
    static inline bool isNewDDABulletCount = true;
    static inline int dayNightCycle = 0;
    static inline int stepLevelMax = 0;
    static inline int moveLevelMax = 0;
    static inline ExperimentGroup NewLevelGroup = ExperimentGroup::Invalidate;
    static inline bool isDailyTask = true;
    static inline bool isDailyChallenge = true;
    static inline ExperimentGroup ADExperiment = ExperimentGroup::Invalidate;
    /// The group of "hardlevel_frequnce", set by the experiment step before the switches are applied.
    static inline ExperimentGroup HardLevelGroup = ExperimentGroup::Invalidate;

    static constexpr std::string_view KeyDayNightCycle = "day_night_cycle";
    static constexpr std::string_view KeyStepLevelMax = "step_level_max";
    static constexpr std::string_view KeyMoveLevelMax = "move_level_max";
    static constexpr std::string_view KeyLevelType = "level_group";
    static constexpr std::string_view KeyNewLevelType = "new_level_group";
    static constexpr std::string_view KeyRemoteInterstitialInterval = "interstitial_deltatime";
    static constexpr std::string_view KeyRemotePutonEvent = "puton_events";
    static constexpr std::string_view KeyAdjustFirstChest = "First_Chest";
    static constexpr std::string_view KeyBubbleGuide = "Bubble_Guide";
    static constexpr std::string_view KeyAdTest = "AD_Test";
    static constexpr std::string_view KeyHardLevelFrequnce = "hardlevel_frequnce";

    /// Every switch back to its default.
    static void ResetSwitches() {
        NewTreasureFreq = 5;
        isBulletAlgoOpen = true;
        OpenKill = true;
        isLevelIndexModify = true;
        isNewDDABulletCount = true;
        dayNightCycle = 0;
        stepLevelMax = 0;
        moveLevelMax = 0;
        NewLevelGroup = ExperimentGroup::Invalidate;
        isDailyTask = true;
        isDailyChallenge = true;
        ADExperiment = ExperimentGroup::Invalidate;
        HardLevelGroup = ExperimentGroup::Invalidate;
    }

    /// Sets the switches from the group of "hardlevel_frequnce" and the install version.
    static void ApplyHardLevelGroup(ExperimentGroup group, int installVersion);

protected:
    /// The start-up step (in the load modules).
    engine::Task<void> LoadLogic() override;
};

/// Registered by every file that reads the switches, so no test can leave one set for the next.
inline const engine::ResetOnce experimentSwitchesReset{"game::ExperimentModule",
                                                       [] { ExperimentModule::ResetSwitches(); }};

} // namespace game
