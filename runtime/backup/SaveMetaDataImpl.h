#pragma once

#include "engine/platform/GamesServices.h"
#include "runtime/backup/BackupMeta.h"
#include "runtime/backup/ISavedMetaData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace runtime {

/// The one implementation of ISavedMetaData, built from a local meta record or from a cloud slot.
class SaveMetaDataImpl final : public ISavedMetaData {
public:
    /// From a local meta record; saveTime is taken as UTC ticks.
    explicit SaveMetaDataImpl(const MetaInfo& meta);
    /// From a cloud slot and its parsed description.
    SaveMetaDataImpl(const engine::SavedGameMetadata& slot, const BackupMeta& meta);
    /// From a cloud slot alone: the description, when it is not blank and parses, gives the commit id
    /// and file name; otherwise the commit id is 0 and the file name absent.
    explicit SaveMetaDataImpl(const engine::SavedGameMetadata& slot);

    std::string SavedPoint() const override { return m_savedPoint; }
    std::int32_t CommitId() const override { return m_commitId; }

    const std::optional<std::string>& FileName() const noexcept { return m_fileName; }
    /// UTC ticks of 100 ns since 0001-01-01.
    std::int64_t LastModifiedTimestamp() const noexcept { return m_lastModifiedTimestamp; }

private:
    std::optional<std::string> m_fileName;
    std::string m_savedPoint;
    std::int64_t m_lastModifiedTimestamp = 0;
    std::int32_t m_commitId = 0;
};

} // namespace runtime
