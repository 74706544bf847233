// libFuzzer target for the "playerprefs.json" reader: any file content loads without a crash, is
// either read or set aside, and what was read saves and reads back. Seeds: tests/fuzz/corpus/playerprefs.
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
    engine::MemoryFileSystem files;
    engine::ScopedFileSystemOverride useMemory(files);
    engine::Application::SetPersistentDataPath("/fuzz");
    // Files in memory, in a folder made first: their setting up cannot fail.
    (void)files.CreateDirectories("/fuzz");
    const auto file = std::filesystem::path("/fuzz") / engine::PlayerPrefs::FileName;
    (void)files.WriteAll(file, std::span<const std::uint8_t>(data, size));

    engine::PlayerPrefs::Reload();
    const bool hadKey = engine::PlayerPrefs::HasKey("fuzz");
    const bool setAside = files.Exists("/fuzz/playerprefs.json.corrupt");
    if (setAside == files.Exists(file)) {
        std::abort(); // read in place, or moved aside whole: never both, never lost
    }
    engine::PlayerPrefs::SetString("fuzz", "written");
    if (!engine::PlayerPrefs::Save()) {
        std::abort();
    }
    engine::PlayerPrefs::Reload();
    if (engine::PlayerPrefs::GetString("fuzz") != "written" ||
        files.Exists("/fuzz/playerprefs.json.corrupt") != setAside) {
        std::abort();
    }
    (void)hadKey;
    engine::PlayerPrefs::Reload();
    return 0;
}
