// libFuzzer target for "_puton.save" (a string-root stream holding the install-day counts' JSON) and the
// served "puton_events" rules: any bytes decode or are refused without a crash, and counts that read
// write back to the same counts. Seeds: tests/fuzz/corpus/puton.
#include "analytics/game/PutonConfig.h"
#include "engine/core/Console.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The stream, and the JSON both inside it and on its own.
    if (auto decoded = game::PutonConfig::DecodeSave(bytes)) {
        if (game::PutonConfig::DecodeSave(game::PutonConfig::EncodeSave(*decoded)) != decoded) {
            std::abort();
        }
        (void)game::PutonConfig::CountsFromJson(*decoded);
    }
    if (auto counts = game::PutonConfig::CountsFromJson(text)) {
        if (game::PutonConfig::CountsFromJson(game::PutonConfig::CountsToJson(*counts)) != counts) {
            std::abort();
        }
    }
    (void)game::PutonConfig::ParseRules(text);
    return 0;
}
