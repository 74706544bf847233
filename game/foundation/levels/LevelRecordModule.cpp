/*
 * Loads the progress archive, merges the older part files into it and then starts the loads that
 * follow. LoadLogic gathers the legacy records, takes over those that are new or better, saves,
 * and only then deletes the part files. LevelAssets receives the archive after the merge, so the
 * count it publishes includes the migrated levels, and the hooks run last. A failed merge save
 * throws before any of these later steps.
 */
#include "game/foundation/levels/LevelRecordModule.h"

#include "engine/core/ThreadPool.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/levels/BinaryStore.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/levels/SavesArchive.h"
#include "runtime/archives/Archives.h"

#include <fmt/format.h>

#include <set>

namespace game {

// Stars decide first: 2 stars with 100 points beat 1 star with 900. A full tie is not better, so
// merging the same files twice changes nothing.
bool LevelRecordModule::IsBetter(const LevelMeta& legacy, const LevelMeta& current) noexcept {
    return legacy.Star() > current.Star() || (legacy.Star() == current.Star() && legacy.Scores() > current.Scores());
}

engine::Task<std::vector<LevelMeta>> LevelRecordModule::GetLevelArchiveMigrateNeeded() {
    const int count = LevelResources::LevelCount();
    // Rounds up: were a part 100 levels, 250 levels would need 3 parts and 0 levels none.
    const int parts = (count + BinaryStore::PartSize - 1) / BinaryStore::PartSize;
    std::vector<LevelMeta> gathered;
    for (int p = 0; p < parts; ++p) {
        std::optional<GamePart> part;
        try {
            part = co_await BinaryStore::DeSerializeAsync(p);
        } catch (const std::exception& e) {
            Quenmark::Log::E("load gamepart failed of path:" + BinaryStore::PartPath(p).string() + " exception=>" +
                             e.what());
            // Stops instead of going on with the next part, because a record's position in the
            // list is its level number and a gap would shift the later ones.
            break;
        }
        if (!part || !part->metas || part->metas->empty()) {
            break;
        }
        bool ended = false;
        for (const auto& entry : *part->metas) {
            // A missing entry or one without stars ends the unbroken run of won levels; the
            // catalogue's size caps it.
            if (!entry || entry->star <= 0 || static_cast<int>(gathered.size()) >= count) {
                ended = true;
                break;
            }
            gathered.push_back(entry->ToLevelMeta());
        }
        // A part that is not full is taken as the last one.
        if (ended || part->metas->size() < static_cast<std::size_t>(BinaryStore::PartSize)) {
            break;
        }
    }
    co_return gathered;
}

engine::Task<void> LevelRecordModule::LoadLogic() {
    using Archive = runtime::IObjectArchive<SavesArchive>;
    SavesArchive::TriggerDelegate();
    std::shared_ptr<Archive> archive = co_await runtime::Archives::GetArchiveAsync<Archive>(std::string(ArchiveName));
    std::vector<LevelMeta> legacy = co_await GetLevelArchiveMigrateNeeded();
    if (!legacy.empty()) {
        Quenmark::Log::I("BackupManager", fmt::format("本地关卡数据需要迁移---》{0}", legacy.size()));
        SavesArchive value = archive->MemoryValue() != nullptr ? *archive->MemoryValue() : SavesArchive{};
        const int current = value.Count();
        std::set<int> usedParts;
        bool changed = false;
        for (int index = 0; index < static_cast<int>(legacy.size()); ++index) {
            const LevelMeta& record = legacy[static_cast<std::size_t>(index)];
            // A legacy file can outlive newer progress (its deletion may have failed, or a cloud copy
            // was restored since): it never overwrites a record that is at least as good.
            if (index >= current) {
                // The index rises by one from 0, so it equals the record count on the first Add
                // and each appended record lands on its own level.
                value.Add(record);
                changed = true;
            } else if (IsBetter(record, *value[index])) {
                value.Set(index, record);
                changed = true;
            }
            // Noted even when the record was not taken over, so files that bring nothing new are
            // deleted as well.
            usedParts.insert(BinaryStore::GetPart(index));
        }
        if (changed) {
            archive->SetValue(std::move(value));
            if (!co_await archive->Save()) {
                // The legacy files stay, so the next start migrates again.
                throw runtime::FileError("the migrated level records were not saved: " +
                                         archive->LastSaveError().value_or("unknown error"));
            }
        }
        // The set is captured by copy, so the pool thread shares no data with this task.
        auto deleteParts = [usedParts] {
            for (int part : usedParts) {
                try {
                    BinaryStore::DeletePart(part);
                } catch (const std::exception&) {
                    // Ignored: a part left behind is merged again next time and changes nothing.
                }
            }
        };
        co_await engine::RunOnPool(std::move(deleteParts));
    }
    LevelResources::Assets().LoadLevelRecord(archive);
    const FoundationServices& followers = FoundationServices::Get();
    hooks::Call(followers.LoadAbilityData);
    hooks::Call(followers.LoadDDAConfig);
    // An unset hook is replaced by a finished task, so the await goes straight on. The user data
    // load starts only after the date load has ended.
    co_await hooks::CallOr(followers.LoadDate, engine::CompletedTask());
    co_await hooks::CallOr(followers.LoadUserData, engine::CompletedTask());
}

} // namespace game
