// libFuzzer target for the level-record parser: any bytes, no read outside them, and what it keeps
// is exactly what its own byte form reads back, clean. Seeds: tests/fuzz/corpus/levelrecord.
#include "game/foundation/SavesArchive.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto parsed = game::SavesArchive::Parse(bytes);
    const auto image = parsed.archive.GetBytes();
    // A clean parse is the byte form itself; anything else is reported as damage.
    if (!parsed.damage && image != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
        std::abort();
    }
    const auto again = game::SavesArchive::Parse(image);
    if (again.archive != parsed.archive || (again.damage && !parsed.archive.levelMetas.empty())) {
        std::abort();
    }
    return 0;
}
