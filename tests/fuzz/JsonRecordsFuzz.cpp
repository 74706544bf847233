// libFuzzer target for the JSON records of the data folder (analytics' derived-event progress and
// declarations) and the lenient reader of served declarations: any file content loads without a
// crash, is either read or set aside whole, and what loaded saves and loads back the same.
// The first byte picks the record. Seeds: tests/fuzz/corpus/jsonrecords.
#include "analytics/extensions/CoreEventRecord.h"
#include "analytics/extensions/ECpmCollector.h"
#include "analytics/extensions/JsonClient.h"
#include "analytics/extensions/UserValueRecord.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "runtime/archives/JsonCodec.h"
#include "runtime/archives/JsonStorage.h"
#include "tests/fuzz/SetAsideCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::filesystem::path Folder = "/fuzz";
const std::filesystem::path File = Folder / "record";

template <class T>
std::string Dump(const T& value) {
    return nlohmann::ordered_json(value).dump();
}

/// Loads the file as T through the storage, checks read-or-set-aside, then the round trip.
template <class T>
void Storage(engine::MemoryFileSystem& files, const std::string& text) {
    Kelvra::JsonStorage<T> storage("record");
    const T& loaded = storage.Data();
    if (fuzz::SetAsideWhole(files, File, text) && files.Exists(File)) {
        std::abort(); // read in place, or moved aside: never both, never lost
    }
    const std::string first = Dump(loaded);
    storage.Save();
    Kelvra::JsonStorage<T> again("record");
    if (Dump(again.Data()) != first) {
        std::abort();
    }
    // The archives' codec reads what the storage writes.
    if (Dump(runtime::JsonCodec::FromJson<T>(runtime::JsonCodec::ToJson(again.Data()))) != first) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    if (size == 0) {
        return 0;
    }
    fuzz::DataFolderInput input(data, size, Folder);
    engine::MemoryFileSystem& files = input.files;
    const std::string& text = input.text;
    // Files in memory, in a folder made first: their setting up cannot fail.
    (void)files.WriteAll(File, std::span<const std::uint8_t>(data + 1, size - 1));

    switch (input.pick % 8) {
    case 0: Storage<Kelvra::CoreEvent::CoreEventRecord>(files, text); break;
    case 1: Storage<Kelvra::CoreEvent::CoreEventConditions>(files, text); break;
    case 2: Storage<Kelvra::UserValueEvent::UserValueRecord>(files, text); break;
    case 3: Storage<Kelvra::UserValueEvent::UserValueConditions>(files, text); break;
    case 4: Storage<Kelvra::UserValueEvent::ECpmRecord>(files, text); break;
    default:
        // The served declarations: a text that does not read is refused with an exception, which
        // the reporters catch and log.
        try {
            if (data[0] % 8 == 5) {
                (void)Kelvra::CoreEvent::ParseConditions(text);
            } else if (data[0] % 8 == 6) {
                (void)Kelvra::UserValueEvent::ParseJson(text);
            } else {
                (void)Kelvra::UserValueEvent::JsonClient::Deserialize(std::string_view(text));
                (void)Kelvra::UserValueEvent::ParseECpmCondition(text);
            }
        } catch (const std::exception&) {
        }
        break;
    }
    engine::Application::SetPersistentDataPath({});
    return 0;
}
