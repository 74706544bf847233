// libFuzzer target for the store's outside input: "store_pending_grant.json" as found in the data folder
// and the served "exchange_rate_config" rates. A record is read or refused (the file kept), never a
// crash; rates load without one. Seeds: tests/fuzz/corpus/store.
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/formats/Decimal.h"
#include "engine/io/Files.h"
#include "store/game/PendingGrant.h"
#include "store/purchasing/RevenueExchange.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        engine::MemoryFileSystem files;
        engine::ScopedFileSystemOverride useMemory(files);
        engine::Application::SetPersistentDataPath("/fuzz");
        // Files in memory, in a folder made first: their setting up cannot fail.
        (void)files.CreateDirectories("/fuzz");
        const std::filesystem::path file = std::filesystem::path("/fuzz") / game::PendingGrant::FileName;
        (void)files.WriteAll(file, std::span<const std::uint8_t>(data, size));
        if (auto grant = game::PendingGrant::Read()) {
            // What was read writes and reads back the same.
            if (!grant->Write()) {
                std::abort();
            }
            auto again = game::PendingGrant::Read();
            if (!again || again->goodsId != grant->goodsId || again->orderId != grant->orderId ||
                again->grantId != grant->grantId) {
                std::abort();
            }
        } else if (!files.Exists(file)) {
            std::abort(); // a record that does not read is kept
        }
        engine::Application::SetPersistentDataPath({});
    }
    Kelvra::Purchasing::RevenueExchange exchange;
    exchange.SetExchangeRate(text);
    (void)exchange.Exchange("EUR", engine::Decimal(100));
    (void)exchange.Exchange(text.substr(0, 8), engine::Decimal(1));
    return 0;
}
