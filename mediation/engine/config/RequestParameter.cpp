/*
 * Creates the key and the configuration snapshot that a load request carries, and the text forms
 * of requests and their units. Constructing a RequestParameter draws a key from the shared
 * generator, which hashes the time, the package and a random number, and then copies its settings
 * from the API object. MergeExtraParams later decides which scene GetScene and ToString report.
 */
#include "mediation/engine/config/RequestParameter.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "mediation/engine/core/Extensions.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/facade/IPlatformClient.h"
#include "mediation/engine/facade/MediationApiImpl.h"

#include <openssl/evp.h>

#include <random>

namespace OrvanMediation {

std::string Md5UpperHex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string key;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x3F becomes "3F" and the 16 bytes of an MD5 give 32
        // digits.
        key += kHex[digest[i] >> 4];
        key += kHex[digest[i] & 0x0F];
    }
    return key;
}

// The parts are joined without separators: 1000, "a.b" and 7 hash the text "1000a.b7". The result
// depends on the arguments alone.
std::string DefaultRequestKeyGenerator::KeyOf(std::int64_t nowMs, std::string_view package, int random) {
    return Md5UpperHex(std::to_string(nowMs) + std::string(package) + std::to_string(random));
}

std::string DefaultRequestKeyGenerator::GenerateRequestKey() {
    // Seeded once per thread, so threads share no generator state and need no lock. Both bounds of
    // the draw are included.
    thread_local std::mt19937 random{std::random_device{}()};
    int draw = std::uniform_int_distribution<int>(0, 99)(random);
    return KeyOf(Utils::GameTime::GetTimestamps(), engine::Application::identifier(), draw);
}

bool DefaultDeviceRecognizer::IsPad(int widthPx, int heightPx, float dpi) noexcept {
    // Converts 600 density-independent pixels to real ones, rounded to nearest. At 320 dpi the
    // threshold is 1200, so 1200 x 1920 is a tablet and 1080 x 1920 is not.
    int threshold = static_cast<int>(dpi / 160.0f * 600.0f + 0.5f);
    return std::min(widthPx, heightPx) >= threshold;
}

bool DefaultDeviceRecognizer::IsPadDevice() {
    return IsPad(engine::Application::screenWidth(), engine::Application::screenHeight(),
                 engine::Application::screenDpi());
}

IRequestKeyGenerator& RequestParameter::Generator() {
    static engine::ProcessState<DefaultRequestKeyGenerator> generator{"OrvanMediation::RequestParameter::Generator"};
    return *generator;
}

// Members are initialised in the order the class declares them. Controller looks itself up with
// the PlacementId member, as the parameter has been moved from, so PlacementId must stay declared
// before it.
RequestParameter::RequestParameter(ADStyle style, std::string scene, std::string placementId,
                                   const MediationApiImpl& api)
    : RequestKey(Generator().GenerateRequestKey()), Scene(std::move(scene)), PlacementId(std::move(placementId)),
      Style(style), Controller(api.FindControllerForPlacementId(PlacementId)),
      AdsGlobalConfig(api.SessionAdsGlobalConfig()) {}

void RequestParameter::MergeExtraParams(const std::map<std::string, std::any>* extraParams) {
    if (extraParams == nullptr) {
        return;
    }
    // A map that yields no value sets the flag back to false, even if an earlier merge had set it.
    _callByUser = Extensions::TryGetValue<bool>(*extraParams, std::string(KeyCallByUser)).value_or(false);
}

std::string RequestParameter::GetScene() const { return _callByUser ? Scene : "cache"; }

std::string RequestParameter::ToString() const {
    return "RequestKey: " + RequestKey + ", Scene: " + GetScene() + ", PlacementId: " + PlacementId +
           ", Style: " + OrvanMediation::ToString(Style) + ", Controller: " + Controller.ToString() +
           ", AdsGlobalConfig: " + AdsGlobalConfig.ToString();
}

int AdParameter::CompareTo(const AdParameter* other) const noexcept {
    if (other == nullptr) {
        return 1;
    }
    return Medium().CompareTo(other->Medium());
}

std::string AdParameter::ToString() const {
    return "PlatformClient: " + (PlatformClient != nullptr ? PlatformClient->ToString() : std::string()) +
           ", _medium: " + _medium.ToString() + ", AdStep: " + std::to_string(AdStep) +
           ", ReqSdkUnitId: " + ReqSdkUnitId;
}

std::string AdParameter::ToSimpleString() const {
    return "AdStep: " + std::to_string(AdStep) + ", " + _medium.ToString() + ", ReqSdkUnitId: " + ReqSdkUnitId;
}

} // namespace OrvanMediation
