// libFuzzer target for the preference file parser: any image, no read outside it, and what the
// parser keeps is a clean parse of the prefix it accepted. Seeds: tests/fuzz/corpus/preferences.
#include "engine/core/Console.h"
#include "runtime/archives/DataClient.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
    if (size > runtime::DataClient::MaxImageLength) {
        return 0;
    }
    std::span<const std::uint8_t> image(data, size);
    const auto handle = runtime::DataClient::Bytes2FileHandle(image);
    if (handle.FileLength < 0 || static_cast<std::size_t>(handle.FileLength) > size ||
        handle.OccurError != (static_cast<std::size_t>(handle.FileLength) != size)) {
        std::abort();
    }
    for (const auto& [key, value] : handle.DataFromFile) {
        if (value.Offset + 4 + value.FormatLength > handle.FileLength) {
            std::abort();
        }
    }
    const auto again = runtime::DataClient::Bytes2FileHandle(image.first(static_cast<std::size_t>(handle.FileLength)));
    if (again.OccurError || again.DataFromFile.size() != handle.DataFromFile.size()) {
        std::abort();
    }
    return 0;
}
