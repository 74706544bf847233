#include "runtime/backup/SaveMetaDataImpl.h"

#include "runtime/backup/BackupUtils.h"

namespace runtime {

SaveMetaDataImpl::SaveMetaDataImpl(const MetaInfo& meta)
    : m_fileName(meta.archiveName), m_savedPoint(meta.savedPoint.value_or("")), m_lastModifiedTimestamp(meta.saveTime),
      m_commitId(meta.commitId) {}

SaveMetaDataImpl::SaveMetaDataImpl(const engine::SavedGameMetadata& slot, const BackupMeta& meta)
    : m_fileName(meta.fileName), m_savedPoint(slot.name),
      m_lastModifiedTimestamp(BackupUtils::TicksFromUnixMs(slot.lastModifiedMs)), m_commitId(meta.commitId) {}

SaveMetaDataImpl::SaveMetaDataImpl(const engine::SavedGameMetadata& slot)
    : m_savedPoint(slot.name), m_lastModifiedTimestamp(BackupUtils::TicksFromUnixMs(slot.lastModifiedMs)) {
    if (BackupUtils::IsBlank(slot.description)) {
        return;
    }
    if (auto meta = BackupUtils::Description2Meta(slot.description)) {
        m_fileName = meta->fileName;
        m_commitId = meta->commitId;
    }
}

} // namespace runtime
