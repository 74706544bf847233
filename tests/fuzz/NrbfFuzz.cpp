// libFuzzer target for the object-graph reader: no input may crash it, and whatever it accepts must write
// back and read back the same. Seeds: tests/fuzz/corpus/nrbf (see CMakeLists.txt).
#include "engine/formats/Nrbf.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::NrbfLimits limits;
    limits.maxNodes = 1u << 14;
    limits.maxTotalBytes = 1u << 20;
    engine::NrbfReader reader(limits);
    auto read = reader.Read(std::span(data, size));
    if (!read.ok()) {
        if (read.error().offset > size) {
            std::abort();
        }
        return 0;
    }
    auto written = engine::NrbfWriter().Write(read.value());
    if (!written.ok()) {
        std::abort();
    }
    auto again = reader.Read(written.value());
    if (!again.ok() || !(again.value() == read.value())) {
        std::abort();
    }
    return 0;
}
