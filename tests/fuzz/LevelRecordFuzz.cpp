// libFuzzer target for the level-record parser: any bytes, no read outside them, and what it keeps
// is exactly what its own byte form reads back, cleanly. Seeds: tests/fuzz/corpus/levelrecord.
#include "game/foundation/levels/SavesArchive.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto parsed = game::SavesArchive::Parse(bytes);
    const auto image = parsed.archive.GetBytes();
    // A clean parse took every byte (a star byte's unused bits are not kept); anything else is damage.
    if (!parsed.damage && image.size() != size) {
        std::abort();
    }
    const auto again = game::SavesArchive::Parse(image);
    // Compared as bytes: a play time read from garbage may be a NaN, which equals nothing.
    if (again.archive.GetBytes() != image || (again.damage && !parsed.archive.levelMetas.empty())) {
        std::abort();
    }
    return 0;
}
