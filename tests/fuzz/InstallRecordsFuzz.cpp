// libFuzzer target for the small records of the data folder's top level: the install times
// ("android_package.json"), the ad library's preferences ("ads_prefs.json") and the latest time
// ("latest_time.txt"). Any content is read, or set aside whole and started again, never a crash; the
// clock never starts before the system time nor too far after it. The first byte picks the file.
// Seeds: tests/fuzz/corpus/installrecords.
#include "app/LatestTime.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"
#include "engine/platform/AdsPrefsStandIn.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AppUsageStandIns.h"
#include "tests/fuzz/SetAsideCheck.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::filesystem::path Folder = "/fuzz";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    if (size == 0) {
        return 0;
    }
    fuzz::DataFolderInput input(data, size, Folder);
    engine::MemoryFileSystem& files = input.files;
    const std::string& text = input.text;
    const auto put = [&](const std::filesystem::path& file) {
        // Files in memory, in a folder made first: their setting up cannot fail.
        (void)files.WriteAll(file, std::span(data + 1, size - 1));
        return file;
    };

    switch (input.pick % 3) {
    case 0: {
        const auto file = put(Folder / engine::AppUsageStandIns::PackageFileName);
        engine::AppUsageStandIns::Register();
        const std::int64_t first =
            engine::JavaRuntime::CallStatic(engine::AppUsageStandIns::AppPackageHelperClass, "getFirstInstallTime", {})
                .AsLong();
        if (!fuzz::SetAsideWhole(files, file, text) &&
            nlohmann::json::parse(text)["firstInstallTime"].get<std::int64_t>() != first) {
            std::abort(); // the stored time is the one answered
        }
        break;
    }
    case 1: {
        const auto file = put(Folder / engine::AdsPrefsStandIn::FileName);
        engine::AdsPrefsStandIn::Register();
        (void)engine::JavaRuntime::CallStatic(
            engine::AdsPrefsStandIn::kClass, "getString",
            {engine::JavaValue(std::string("key")), engine::JavaValue(std::string())});
        (void)engine::JavaRuntime::CallStatic(engine::AdsPrefsStandIn::kClass, "getInt",
                                              {engine::JavaValue(std::string("count")), engine::JavaValue(0)});
        (void)fuzz::SetAsideWhole(files, file, text);
        break;
    }
    default: {
        put(Folder / game::app::LatestTime::FileName);
        constexpr std::int64_t System = 1'800'000'000'000;
        const auto start = game::app::LatestTime::StartFor(Folder, System);
        if (start.utcMs < System || start.utcMs > System + game::app::LatestTime::MaxAheadMs) {
            std::abort();
        }
        break;
    }
    }
    engine::SaveFailures::Clear();
    engine::Application::SetPersistentDataPath({});
    return 0;
}
