// libFuzzer target for the ad mediation's outside JSON: the configuration service's answer (also its
// cache file), a loaded ad's description from the network side and a network's error report. Any text
// reads or is refused without a crash. The first byte picks the input. Seeds: tests/fuzz/corpus/mediation.
#include "mediation/engine/config/MediationConfig.h"
#include "mediation/engine/core/ErrorClients.h"
#include "mediation/formats/PluginAds.h"

#include <any>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        std::string error;
        if (auto response = OrvanMediation::ParseResponse(text, &error)) {
            (void)response;
        } else if (error.empty()) {
            std::abort(); // a refusal says why
        }
        break;
    }
    case 1:
        try {
            OrvanMediation::RevenuePluginAd ad{std::any(text)};
            (void)ad.GetRevenue();
            (void)ad.ToString();
        } catch (const std::runtime_error&) {
            // not an object, or too long: refused as documented
        }
        break;
    case 2: (void)OrvanMediation::AdErrorClient(text).ToString(); break;
    }
    return 0;
}
