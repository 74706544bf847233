// libFuzzer target for the rows of the fill history database "lib_ad_mediation_v2.db": a table made by
// another build (or edited by hand) may hold any kind of value in any column. The bytes make rows of
// nulls, integers, reals, texts and blobs; the fill history's reads then run over them without a
// crash, giving at most the rows asked for. Seeds: tests/fuzz/corpus/adrows.
#include "mediation/engine/requests/AdFillRecord.h"
#include "mediation/engine/requests/DatabaseHandler.h"
#include "runtime/archives/DBConnection.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/// Takes bytes from the front of the input.
struct Input {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t Byte() {
        if (size == 0) {
            return 0;
        }
        --size;
        return *data++;
    }
    std::string Text() {
        std::string text;
        for (std::size_t length = Byte() % 32; length > 0 && size > 0; --length) {
            text += static_cast<char>(Byte());
        }
        return text;
    }
    template <class T>
    T Number() {
        T value{};
        std::uint8_t bytes[sizeof(T)] = {};
        for (auto& b : bytes) {
            b = Byte();
        }
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    runtime::SqlValue Value() {
        switch (Byte() % 5) {
        case 0: return std::monostate{};
        case 1: return static_cast<std::int64_t>(Number<std::int64_t>());
        case 2: return Number<double>();
        case 3: return Text();
        default: {
            const std::string text = Text();
            return runtime::Bytes(text.begin(), text.end());
        }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input{data, size};
    runtime::DBConnectionImpl db(":memory:");
    // Any column kinds: the table as another build may have left it.
    db.Execute("CREATE TABLE AdFillRecord (id INTEGER PRIMARY KEY AUTOINCREMENT, key, style, placement_id, platform, "
               "unit_id, value, timestamp)");
    while (input.size > 0) {
        try {
            db.Execute("INSERT INTO AdFillRecord (key, style, placement_id, platform, unit_id, value, timestamp) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {input.Value(), input.Value(), input.Value(), input.Value(), input.Value(), input.Value(),
                        input.Value()});
        } catch (const runtime::SqliteError&) {
        }
    }
    for (std::int64_t style = 0; style < 4; ++style) {
        const auto recent = db.Query<OrvanMediation::AdFillRecord>(OrvanMediation::DatabaseHandler::RecentOfStyleQuery,
                                                                   {style, std::int64_t{20}});
        const auto ofPlatform =
            db.Query<OrvanMediation::AdFillRecord>(OrvanMediation::DatabaseHandler::RecentOfStyleAndPlatformQuery,
                                                   {style, std::int64_t{50027}, std::int64_t{3}});
        if (recent.size() > 20 || ofPlatform.size() > 3) {
            std::abort();
        }
        for (const auto& row : recent) {
            (void)row.ToString();
        }
    }
    return 0;
}
