#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelMeta.h"
#include "game/foundation/levels/SavesArchive.h"
#include "runtime/archives/ArchiveTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

/// The normal level catalogue (index = level number) and the player's progress records. One
/// instance, owned by LevelResources. Main thread only.
class LevelAssets {
public:
    static constexpr std::string_view OriginalAssetName = "OriginalLevels";
    /// The masks of the two colours in BubbleData::colors.
    static constexpr int ColorMask = 255;
    static constexpr int ComposeColorMask = 1792;

    /// The main kind: bits 0-7.
    static constexpr int GetColor(int colors) noexcept { return colors & ColorMask; }
    /// The second colour: bits 8-10.
    static constexpr int GetComposeColor(int colors) noexcept {
        return static_cast<int>((static_cast<std::uint32_t>(colors) >> 8) & 7u);
    }
    static constexpr bool ContainsDecorator(int decorators, BubbleDecorator decorator) noexcept {
        return (decorators & static_cast<int>(decorator)) != 0;
    }

    int Count() const noexcept { return static_cast<int>(_assets.size()); }
    /// Raises std::out_of_range for a level outside the catalogue.
    Level& operator[](int level);
    const Level& operator[](int level) const;
    auto begin() const noexcept { return _assets.begin(); }
    auto end() const noexcept { return _assets.end(); }

    /// A stepped routine: loads "OriginalLevels" through the resource loader, takes its levels in place
    /// of the current ones and unloads the asset.
    engine::Routine LoadLevelAsync();
    /// Replaces the catalogue (loading, tests).
    void SetLevels(std::vector<Level> levels) { _assets = std::move(levels); }

    /// Keeps the archive as LevelRecord and publishes the record count to the profile.
    void LoadLevelRecord(std::shared_ptr<runtime::IObjectArchive<SavesArchive>> archive);
    /// Sets the profile's topmost and current level to min(record count, Count() − 1), or 0 when the
    /// archive holds no value.
    void NotifyLevelRecordChanged();
    /// The record of a played level; nothing without records or beyond the last one.
    std::optional<LevelMeta> GetRecord(int level) const;
    /// The number of records held in memory (0 without records).
    int RecordCount() const;
    /// Puts the record in the archive's value and saves it; callers usually let it run on. Skipped with
    /// a warning when the records never loaded; a failed save is logged and the record stays in memory.
    engine::Task<void> UpdateRecord(int level, LevelMeta levelMeta);

    /// Set once the records are loaded; nullptr before (or when their loading failed).
    std::shared_ptr<runtime::IObjectArchive<SavesArchive>> LevelRecord;

private:
    std::vector<Level> _assets;
};

} // namespace game
