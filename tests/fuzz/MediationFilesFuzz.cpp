// libFuzzer target for the ad mediation's own files: the testers' monitor configuration
// "_monitor_config_m.json" in the data folder (read as a service answer and shown in the
// configuration report) and the packaged platform settings "sorvel_mediation_config". Any text
// reads or is refused without a crash; the report stays JSON. The first byte picks the file.
// Seeds: tests/fuzz/corpus/mediationfiles.
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "mediation/engine/config/MediationDebugger.h"
#include "mediation/engine/config/PlatformSettings.h"
#include "mediation/engine/facade/BaseMediation.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        if (auto settings = OrvanMediation::PlatformSettings::FromJson(text)) {
            (void)settings->SupportedRuntimePlatforms();
            (void)settings->SearchPlatform(OrvanMediation::Core::Platform::Admob);
        }
        return 0;
    }
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bubble-mediation-fuzz-" + std::to_string(::getpid()));
    static const bool cleaned = std::atexit([] { std::filesystem::remove_all(folder); }) == 0;
    (void)cleaned;
    std::filesystem::create_directories(folder);
    engine::Application::SetPersistentDataPath(folder);
    std::ofstream(OrvanMediation::BaseMediation::PhoneMonitorConfigFilePath(), std::ios::binary) << text;
    (void)OrvanMediation::MediationDebugger::GetPhoneMonitorConfig();
    if (!nlohmann::json::accept(OrvanMediation::MediationDebugger::ReadMediationConfig())) {
        std::abort();
    }
    engine::Application::SetPersistentDataPath({});
    return 0;
}
