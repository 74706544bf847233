// libFuzzer target for the developer replay's dump "data.json": any text reads or is refused with a
// reason, never a crash, and what reads dumps and reads back the same. Seeds: tests/fuzz/corpus/replay.
#include "analytics/game/ReplayDump.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto parsed = game::ImportData::Parse(text, error);
    if (!parsed) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    // The dump is the array of the events; read it back as the exported object.
    const std::string dump = parsed->DumpText();
    auto again = game::ImportData::Parse("{\"event_list\":" + dump + "}", error);
    if (!again || again->DumpText() != dump) {
        std::abort();
    }
    return 0;
}
