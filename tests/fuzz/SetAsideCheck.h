// The check the fuzz targets of the data folder's records share: what a reader could not read is
// moved aside whole, never lost and never changed.
#pragma once

#include "engine/io/Files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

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
