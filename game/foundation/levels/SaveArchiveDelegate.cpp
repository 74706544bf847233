/*
 * Connects SavesArchive's byte form to the archive system, for files and for bytes in memory.
 * Reading is tolerant: damaged bytes still give the records parsed before the damage, and Damage
 * reports the problem separately.
 */
#include "game/foundation/levels/SaveArchiveDelegate.h"

#include "engine/io/Files.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "runtime/archives/ArchiveErrors.h"

#include <fmt/format.h>

namespace game {

void SaveArchiveDelegate::ObjectSerialize(const std::string& filePath, const SavesArchive& data) {
    const auto bytes = data.GetBytes();
    Quenmark::Log::I("BackupManager", fmt::format("Write bytes=>{0}", bytes.size()));
    if (auto written = engine::WriteFileAtomic(filePath, bytes); !written) {
        throw runtime::FileError(written.error);
    }
}

runtime::Bytes SaveArchiveDelegate::ObjectSerialize(const SavesArchive& data) { return data.GetBytes(); }

std::optional<SavesArchive> SaveArchiveDelegate::DeserializeObject(const runtime::Bytes& data) {
    return SavesArchive(data);
}

std::optional<runtime::ImageDamage> SaveArchiveDelegate::Damage(const runtime::Bytes& data, const SavesArchive& value) {
    // Parses again because the value carries no note of damage. For 30 bytes, record 1 fills the
    // first 21 and record 2 is cut short, so the detail reads "kept 1 level record".
    auto parsed = SavesArchive::Parse(data);
    if (!parsed.damage) {
        return std::nullopt;
    }
    return runtime::ImageDamage{*parsed.damage,
                                fmt::format("kept {0} level record{1}", value.Count(), value.Count() == 1 ? "" : "s")};
}

std::optional<SavesArchive> SaveArchiveDelegate::DeserializeObject(const std::string& filePath) {
    auto bytes = engine::FileSystem::Default().ReadAll(filePath);
    // An unreadable file gives nothing, whereas a readable empty one gives an archive without
    // records.
    if (!bytes) {
        return std::nullopt;
    }
    return SavesArchive(*bytes);
}

} // namespace game
