// The check the fuzz targets of the data folder's records share: what a reader could not read is
// moved aside whole, never lost and never changed.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

/// The console kept quiet, its capture emptied before each input.
inline void QuietConsole() {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
}

/// One input over a data folder kept in memory: its first byte picks the case and the rest is the
/// file's `text`. The input must not be empty.
struct DataFolderInput {
    DataFolderInput(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder)
        : pick(data[0]), text(reinterpret_cast<const char*>(data) + 1, size - 1) {
        engine::Application::SetPersistentDataPath(folder);
        // Files in memory, in a folder made first: their setting up cannot fail.
        (void)files.CreateDirectories(folder);
    }
    std::uint8_t pick;
    std::string text;
    engine::MemoryFileSystem files;
    engine::ScopedFileSystemOverride useMemory{files};
};

/// True when the file was set aside ("<file>.corrupt"), its copy being the file's `text` whole;
/// false when it is still in place, unchanged and not copied aside. Aborts otherwise.
inline bool SetAsideWhole(engine::FileSystem& files, const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path aside = file;
    aside += ".corrupt";
    const auto read = [&](const std::filesystem::path& path) {
        const auto bytes = files.ReadAll(path);
        if (!bytes || std::string(bytes->begin(), bytes->end()) != text) {
            std::abort();
        }
    };
    if (files.Exists(aside)) {
        read(aside);
        return true;
    }
    read(file);
    return false;
}

} // namespace fuzz
