#include "runtime/archives/FileUtils.h"

#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "runtime/archives/ArchiveErrors.h"

namespace runtime {

Bytes FileUtils::ReadBytes(const std::string& filePath) {
    auto& fs = engine::FileSystem::Default();
    auto bytes = fs.ReadAll(filePath);
    if (!bytes) {
        if (!fs.Exists(filePath)) {
            throw FileNotFoundError("Could not find file '" + filePath + "'.");
        }
        throw FileError("Could not read file '" + filePath + "'.");
    }
    return std::move(*bytes);
}

void FileUtils::WriteBytes(const std::string& filePath, const Bytes& bytes) {
    if (auto written = engine::WriteFileAtomic(filePath, bytes); !written) {
        throw FileError(written.error);
    }
}

// HACK: gcc 12 destroys the captures of a lambda written inside a co_await operand twice; every
// worker lambda of the archive library is therefore named before it is awaited.

engine::Task<Bytes> FileUtils::ToBytesAsync(std::string filePath) {
    auto read = [path = std::move(filePath)] { return ReadBytes(path); };
    Bytes bytes = co_await engine::RunOnPool(std::move(read));
    co_return bytes;
}

engine::Task<void> FileUtils::WriteBytesAsync(std::string filePath, Bytes bytes) {
    auto write = [path = std::move(filePath), data = std::move(bytes)] { WriteBytes(path, data); };
    co_await engine::RunOnPool(std::move(write));
}

} // namespace runtime
