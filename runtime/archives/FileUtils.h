#pragma once

#include "engine/core/Task.h"
#include "runtime/archives/DataCoder.h"

#include <string>

namespace runtime {

/// Whole-file reads and writes on worker tasks, through the engine's file layer.
class FileUtils {
public:
    /// The whole file. A missing file fails the task with FileNotFoundError, an unreadable one with FileError.
    static engine::Task<Bytes> ToBytesAsync(std::string filePath);
    /// Replaces the file's whole content. The new content goes to a scratch file first and is renamed
    /// over the old, so a crash leaves the old or the new content, never a torn mix.
    static engine::Task<void> WriteBytesAsync(std::string filePath, Bytes bytes);

    /// The synchronous forms, for code already on a worker.
    static Bytes ReadBytes(const std::string& filePath);
    static void WriteBytes(const std::string& filePath, const Bytes& bytes);
};

} // namespace runtime
