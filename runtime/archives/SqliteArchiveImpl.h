#pragma once

#include "runtime/archives/ArchiveTypes.h"

#include <string>

namespace runtime {

/// A database file "<name>.db" in the "SQLite3" folder. It never opens the database: it knows the
/// file's path and moves its bytes for backups. Callers move the bytes only while no connection
/// writes to the file.
class SqliteArchiveImpl final : public ISqliteArchive {
public:
    /// Creates the "SQLite3" folder when missing.
    explicit SqliteArchiveImpl(std::string archiveName);

    std::string FilePath() const override { return m_filePath; }
    std::string ArchiveName() const override { return m_archiveName; }
    /// Replaces the file's whole content on a worker (scratch file, flush, rename). Throws
    /// ArgumentError "Archive is Disposed!" at the call, before anything is written.
    engine::Task<void> WriteAllAsync(Bytes data) override;
    /// The file's bytes, read on a worker. Throws FileNotFoundError at the call when there is no file.
    engine::Task<Bytes> ReadAllAsync() override;
    /// Marks it disposed and makes the registry forget it; the file stays.
    void Dispose() override;

    std::string RootDir() const { return m_rootDir; }
    bool IsDisposed() const noexcept { return m_isDisposed; }

private:
    std::string m_archiveName;
    std::string m_rootDir;
    std::string m_filePath;
    bool m_isDisposed = false;
};

} // namespace runtime
