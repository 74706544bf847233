// libFuzzer target for the remote configuration's outside input: the server's answer and the stored
// "remote_config.json" of earlier fetches. Either reads or is refused without a crash; a stored file
// that does not read leaves no values. The first byte picks the input. Seeds: tests/fuzz/corpus/remoteconfig.
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/platform/RemoteConfigSdk.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        std::string why;
        if (!engine::RemoteConfigSdk::ParseAnswer(text, why) && why.empty()) {
            std::abort(); // a refusal says why
        }
        return 0;
    }
    engine::MemoryFileSystem files;
    engine::ScopedFileSystemOverride useMemory(files);
    engine::Application::SetPersistentDataPath("/fuzz");
    // Files in memory, in a folder made first: their setting up cannot fail.
    (void)files.CreateDirectories("/fuzz");
    (void)files.WriteAll(std::filesystem::path("/fuzz") / engine::RemoteConfigSdk::FileName,
                         std::span<const std::uint8_t>(data + 1, size - 1));
    engine::RemoteConfigSdk::Reset();
    (void)engine::RemoteConfigSdk::AllValues();
    (void)engine::RemoteConfigSdk::GetInfo();
    engine::RemoteConfigSdk::Reset();
    engine::Application::SetPersistentDataPath({});
    return 0;
}
