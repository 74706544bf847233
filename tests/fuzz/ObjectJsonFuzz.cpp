// libFuzzer target for the JSON archives of ObjectFiles/ outside the analytics records: the install
// profile (and its old binary "incidental.save"), the experiments' records, the daily tasks, the
// daily challenge, and the difficulty records. Any file content loads without a crash, is either read
// in place or set aside whole, and what loaded writes and reads back the same. The first byte picks
// the record. Seeds: tests/fuzz/corpus/objectjson.
#include "analytics/experiments/ExperimentClient.h"
#include "analytics/experiments/Experiments.h"
#include "analytics/framework/UserProfile.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "game/foundation/levels/LevelAbilityInfo.h"
#include "game/play/difficulty/LevelDDAInfo.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "progression/tasks/TaskSystemManager.h"
#include "runtime/archives/JsonArchive.h"
#include "runtime/archives/JsonCodec.h"
#include "tests/fuzz/SetAsideCheck.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const std::filesystem::path Folder = "/fuzz";
const std::filesystem::path Objects = Folder / "ObjectFiles";

/// Loads the file as T through its archive, checks read-or-set-aside, then the round trip.
template <class T>
void Archive(engine::MemoryFileSystem& files, const std::string& text) {
    const std::filesystem::path file = Objects / "record";
    // Files in memory, in a folder made first: their setting up cannot fail.
    (void)files.WriteAll(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    auto archive = std::make_shared<runtime::JsonArchive<T>>("record");
    const auto loaded = std::static_pointer_cast<T>(archive->LoadingOnBackground());
    const bool setAside = fuzz::SetAsideWhole(files, file, text);
    if (setAside == files.Exists(file) || setAside == (loaded != nullptr)) {
        std::abort(); // read in place, or moved aside: never both, never lost
    }
    if (setAside) {
        return;
    }
    const std::string first = runtime::JsonCodec::ToJson(*loaded);
    if (runtime::JsonCodec::ToJson(runtime::JsonCodec::FromJson<T>(first)) != first) {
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
    (void)files.CreateDirectories(Objects);

    switch (input.pick % 10) {
    case 0: Archive<Kelvra::Analysis::ICE::IncidentalProperty>(files, text); break;
    case 1: Archive<Kelvra::LocalExperiment>(files, text); break;
    case 2: Archive<Kelvra::RemoteExperiment>(files, text); break;
    case 3: Archive<Kelvra::DistributionConfig>(files, text); break;
    case 4: Archive<Kelvra::LibraryMeta>(files, text); break;
    case 5: Archive<game::TaskUserData>(files, text); break;
    case 6: Archive<game::progression::DailyChallengeCompleteData>(files, text); break;
    case 7: Archive<game::play::LevelDDAInfo>(files, text); break;
    case 8: Archive<game::LevelAbilityInfo>(files, text); break;
    default: {
        // The old binary profile: read or refused, never a crash.
        const std::filesystem::path old = Folder / "incidental.save";
        (void)files.WriteAll(old, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        (void)Kelvra::Analysis::ICE::UserProfile::LoadOldSync(old);
        break;
    }
    }
    engine::Application::SetPersistentDataPath({});
    return 0;
}
