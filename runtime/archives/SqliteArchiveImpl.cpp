/*
 * Builds the file's path once, at construction, from the persistent data folder and the archive
 * name, then hands that path to FileUtils for whole-file reads and writes.
 */
#include "runtime/archives/SqliteArchiveImpl.h"

#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "runtime/archives/ArchiveErrors.h"
#include "runtime/archives/FileUtils.h"

namespace runtime {

SqliteArchiveImpl::SqliteArchiveImpl(std::string archiveName) : m_archiveName(std::move(archiveName)) {
    auto root = engine::Application::persistentDataPath() / "SQLite3";
    (void)engine::FileSystem::Default().CreateDirectories(root); // a folder not made fails the database's open
    m_rootDir = root.string();
    m_filePath = (root / m_archiveName).string();
}

engine::Task<void> SqliteArchiveImpl::WriteAllAsync(Bytes data) {
    // This is no coroutine, so the check throws in the call itself, not when the task is awaited;
    // the same holds for the existence check in ReadAllAsync.
    if (m_isDisposed) {
        throw ArgumentError("Archive is Disposed!");
    }
    return FileUtils::WriteBytesAsync(m_filePath, std::move(data));
}

engine::Task<Bytes> SqliteArchiveImpl::ReadAllAsync() {
    if (!engine::FileSystem::Default().Exists(m_filePath)) {
        throw FileNotFoundError("Could not find file '" + m_filePath + "'.");
    }
    return FileUtils::ToBytesAsync(m_filePath);
}

void SqliteArchiveImpl::Dispose() {
    m_isDisposed = true;
    detail::ReleaseCachedArchive(KindName, m_archiveName);
}

} // namespace runtime
