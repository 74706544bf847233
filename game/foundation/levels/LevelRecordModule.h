#pragma once

#include "engine/core/Task.h"
#include "game/foundation/levels/LevelMeta.h"
#include "runtime/core/Module.h"

#include <string_view>
#include <vector>

namespace game {

/// The start-up step that opens the "levelRecord" archive, moves any legacy progress into it,
/// deletes the legacy files it used, hands the archive to the catalogue and then starts the loads
/// that need the records (FoundationServices' LoadAbilityData, LoadDDAConfig, LoadDate, LoadUserData).
class LevelRecordModule final : public runtime::Module {
public:
    static constexpr std::string_view ArchiveName = "levelRecord";

    std::string Name() const override { return "LevelRecord"; }
    std::int32_t Total() const override { return 20; }

    /// The legacy progress, in level order from level 0: part after part while each part is whole,
    /// up to the first missing or unreadable part, empty part, absent or starless entry, or the
    /// catalogue's level count.
    static engine::Task<std::vector<LevelMeta>> GetLevelArchiveMigrateNeeded();
    /// Whether a legacy record should replace a current one: more stars, or as many and a higher score.
    static bool IsBetter(const LevelMeta& legacy, const LevelMeta& current) noexcept;

protected:
    engine::Task<void> LoadLogic() override;
};

} // namespace game
