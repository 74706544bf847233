/*
 * Holds the normal levels and the shared archive of progress records, and passes the record count
 * on to the player's role. LoadLevelAsync swaps the level list in; LoadLevelRecord takes over the
 * archive and at once publishes its count through NotifyLevelRecordChanged. That count is capped
 * by the catalogue's size, so the levels have to be in place before the records, or the role gets
 * level 0. UpdateRecord writes to the same archive but does not publish the new count itself.
 */
#include "game/foundation/levels/LevelAssets.h"

#include "engine/io/Resources.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelCatalogueAsset.h"
#include "game/foundation/settings/ResourceLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

namespace {

constexpr std::string_view Tag = "BackupManager";

/// The tagged form of a warning line, as Log::I(tag, message) writes information lines.
void Warn(const std::string& message) { Quenmark::Log::W(std::string(Tag) + "::" + message); }

} // namespace

Level& LevelAssets::operator[](int level) {
    if (level < 0 || level >= Count()) {
        throw std::out_of_range("no catalogue level " + std::to_string(level));
    }
    return _assets[static_cast<std::size_t>(level)];
}

// Shares the range check with the non-const overload, which changes nothing itself; the result is
// const again on return.
const Level& LevelAssets::operator[](int level) const { return const_cast<LevelAssets&>(*this)[level]; }

engine::Routine LevelAssets::LoadLevelAsync() {
    // The callback keeps a raw this, so the object must outlive the routine. It moves the levels
    // out of the asset, which is then no longer needed.
    co_yield ResourceLoader::LoadScriptAssetAsync<LevelCatalogueAsset>(
        std::string(OriginalAssetName), [this](LevelCatalogueAsset asset) { _assets = std::move(asset.levels); });
    engine::Resources::Unload(OriginalAssetName);
}

void LevelAssets::LoadLevelRecord(std::shared_ptr<runtime::IObjectArchive<SavesArchive>> archive) {
    SavesArchive::TriggerDelegate();
    LevelRecord = std::move(archive);
    NotifyLevelRecordChanged();
    Quenmark::Log::I(Tag, fmt::format("本地关卡，关卡记录加载完成，数量={0}", RecordCount()));
}

void LevelAssets::NotifyLevelRecordChanged() {
    int level = 0;
    // Records are indexed by level, so 40 records mean levels 0 to 39 are won and 40 is next. With
    // 100 levels and 100 records the cap gives 99, the last level.
    if (LevelRecord != nullptr && LevelRecord->MemoryValue() != nullptr) {
        // An empty catalogue would give −1, which no level lookup accepts.
        level = std::max(0, std::min(LevelRecord->MemoryValue()->Count(), Count() - 1));
    }
    if (RoleComponent* role = GameManager::Role()) {
        role->SetTopestLevel(level);
        role->CurrentLevel = level;
    }
}

std::optional<LevelMeta> LevelAssets::GetRecord(int level) const {
    if (LevelRecord == nullptr || LevelRecord->MemoryValue() == nullptr) {
        return std::nullopt;
    }
    return (*LevelRecord->MemoryValue())[level];
}

int LevelAssets::RecordCount() const {
    if (LevelRecord == nullptr || LevelRecord->MemoryValue() == nullptr) {
        return 0;
    }
    return LevelRecord->MemoryValue()->Count();
}

engine::Task<void> LevelAssets::UpdateRecord(int level, LevelMeta levelMeta) {
    // Held by the task, so a later LoadLevelRecord cannot pull the archive away mid-save.
    auto archive = LevelRecord;
    if (archive == nullptr) {
        Warn(fmt::format("level records are not loaded; the record of level {0} is not saved", level));
        co_return;
    }
    // Changes a copy and hands it back through SetValue before saving, so the new record is
    // already in memory if the save fails.
    SavesArchive value = archive->MemoryValue() != nullptr ? *archive->MemoryValue() : SavesArchive{};
    value.Set(level, levelMeta);
    archive->SetValue(std::move(value));
    bool saved = false;
    // A save can fail by throwing or by returning false; both end in a warning, since the caller
    // may not be awaiting the task.
    try {
        saved = co_await archive->Save();
    } catch (const std::exception& e) {
        Warn(fmt::format("saving the record of level {0} failed: {1}", level, e.what()));
        co_return;
    }
    if (!saved) {
        Warn(fmt::format("saving the record of level {0} failed: {1}", level,
                         archive->LastSaveError().value_or("unknown error")));
        co_return;
    }
    const int count = archive->MemoryValue() != nullptr ? archive->MemoryValue()->Count() : 0;
    Quenmark::Log::I(Tag, fmt::format("本地关卡进度存档成功，当前进度：{0},count={1},tempFileExist=>{2}", level, count,
                                      Quenmark::detail::LogText(archive->IsTempFileExist())));
}

} // namespace game
