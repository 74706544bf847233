// libFuzzer target for the binary records read above the object-stream reader: the season record
// "season.save", the legacy level parts "_part{N}.save" with their conversion to level records, and
// the cloud copy a restore reads ("bubble_core_archive"). Any bytes are read or refused with a reason,
// never a crash, and what reads writes and reads back the same. The first byte picks the record.
// Seeds: tests/fuzz/corpus/seasonparts.
#include "engine/formats/Nrbf.h"
#include "game/foundation/backup/BackupData.h"
#include "game/foundation/levels/GamePart.h"
#include "progression/season/SeasonData.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        std::string why;
        const auto season = game::progression::SeasonData::Decode(bytes, &why);
        if (!season) {
            if (why.empty()) {
                std::abort(); // a refusal says why
            }
            break;
        }
        // Compared as bytes: a stored NaN is itself again, though not equal to itself.
        const auto encoded = season->Encode();
        const auto again = game::progression::SeasonData::Decode(encoded);
        if (!again || again->Encode() != encoded) {
            std::abort();
        }
        break;
    }
    case 1: {
        const auto part = game::GamePart::Read(bytes);
        if (!part) {
            if (part.error().reason.empty()) {
                std::abort();
            }
            break;
        }
        if (part.value().metas) {
            for (const auto& meta : *part.value().metas) {
                if (meta) {
                    (void)meta->ToLevelMeta();
                }
            }
        }
        const auto written = part.value().GetBytes();
        if (written) {
            const auto again = game::GamePart::Read(written.value());
            if (!again || again.value().GetBytes().value() != written.value()) {
                std::abort();
            }
        }
        break;
    }
    default: {
        using Codec = runtime::NrbfCodec<game::BackupData>;
        const auto graph = engine::NrbfReader(Codec::Limits()).Read(bytes);
        const auto copy = graph ? Codec::Decode(graph.value()) : std::nullopt;
        if (!copy) {
            break;
        }
        const auto written = engine::NrbfWriter().Write(Codec::Encode(*copy));
        if (!written) {
            std::abort();
        }
        const auto reread = engine::NrbfReader(Codec::Limits()).Read(written.value());
        const auto again = reread ? Codec::Decode(reread.value()) : std::nullopt;
        if (!again || engine::NrbfWriter().Write(Codec::Encode(*again)).value() != written.value()) {
            std::abort();
        }
        break;
    }
    }
    return 0;
}
