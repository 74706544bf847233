/*
 * Connects each ad network to its Java plug-in and to the native clients for its ad styles.
 * CreateNetworkPlatformClient picks the client for a platform; Initialize logs and passes on to
 * the network's InitializeImpl, which starts a Java initializer by class name and gets the outcome
 * through a callback. The ToPluginAdImpl methods turn a network's ad payload into a
 * RevenuePluginAd. Most networks make a new native client per request, whereas MAX keeps one
 * shared banner, MREC and reward client, together with its generated test unit ids.
 */
#include "mediation/formats/PlatformClients.h"

#include "engine/core/ResetRegistry.h"
#include "engine/platform/AndroidBridge.h"
#include "mediation/engine/core/L.h"
#include "mediation/formats/PluginManager.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>
#include <stdexcept>

namespace OrvanMediation {

namespace {

// One generator per thread, seeded on that thread's first use, so no lock is needed.
std::mt19937_64& Random() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    return random;
}

std::shared_ptr<RevenuePluginAd> Parse(const std::any& mediationAd) {
    return std::make_shared<RevenuePluginAd>(mediationAd);
}

// A style that matches no case gives an empty string, unlike the GetTestUnitId methods, which
// throw.
std::string ByStyle(ADStyle style, const char* banner, const char* interstitial, const char* reward) {
    switch (style) {
    case ADStyle::Banner: return banner;
    case ADStyle::Interstitial: return interstitial;
    case ADStyle::Reward: return reward;
    }
    return {};
}

// Everything MAX keeps for the whole process. The map goes from style and unit id to the generated
// test id.
struct MaxShared {
    std::shared_ptr<MaxBannerClient> banner;
    std::shared_ptr<MaxBannerClient> mrec;
    std::shared_ptr<MaxRewardClient> reward;
    std::map<std::string, std::string> testUnitIdMapping;
};

MaxShared& TheMax() {
    static MaxShared shared;
    // The banner pointer stands for all three, since they are only ever set and dropped together.
    // After ResetForTests it is null again, and the next call makes a new set.
    if (!shared.banner) {
        // Made together, in this order, on first use.
        shared.banner = std::make_shared<MaxBannerClient>();
        shared.mrec = std::make_shared<MaxBannerClient>();
        shared.reward = std::make_shared<MaxRewardClient>();
    }
    return shared;
}

} // namespace

// Both bounds are included, so the result is a whole number from 1 to 99 and never 0 or 100.
double DrawRandomValue() { return static_cast<double>(std::uniform_int_distribution<int>(1, 99)(Random())); }

// ---- AbsPlatformClient ----

void AbsPlatformClient::Initialize(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) {
    L::I("调用平台" + OrvanMediation::ToString(Platform()) + "的初始化方法");
    InitializeImpl(platformInfo, std::move(initCompletedAction));
}

// Asks the hook for a configured key if one is installed, and leaves it to the platform info to
// choose between that and its own. Without a hook the optional stays empty.
std::string AbsPlatformClient::AppKeyOf(const PlatformInfo& platformInfo) {
    std::optional<std::string> configured;
    if (const auto& find = FormatHooks::Get().FindAppKeyForPlatform) {
        configured = find(platformInfo.platformId);
    }
    return platformInfo.GetAppKey(configured);
}

// The Java class is found by its name at run time, so renaming it on the Java side without
// changing the string here fails only when the network is started. The outcome does not come back
// as a return value: it reaches initCompletedAction through the callback object, which also
// carries the platform.
void AbsPlatformClient::StartInitializer(const char* initializerClass, const std::string& appKey,
                                         std::function<void(bool)> initCompletedAction) const {
    engine::AndroidJavaObject initializer(initializerClass);
    auto callback = std::make_shared<AndroidJavaInitializeCallback>(Platform(), std::move(initCompletedAction));
    initializer.Call<void>("Initialize", appKey, callback);
}

// ---- client subclasses ----

PluginAdPtr RandomValueBannerClient::ToPluginAdImpl(const std::string&, const std::any& mediationAd) {
    auto ad = Parse(mediationAd);
    // The value belongs to the client and is not drawn per ad, so ads converted while it is
    // unchanged all carry the same one.
    ad->SetRandomValue(_randomValue);
    return ad;
}

PluginAdPtr RandomValueFullScreenClient::ToPluginAdImpl(const std::string&, const std::any& mediationAd) {
    auto ad = Parse(mediationAd);
    ad->SetRandomValue(_randomValue);
    return ad;
}

PluginAdPtr MaxBannerClient::ToPluginAdImpl(const std::string&, const std::any& mediationAd) {
    return Parse(mediationAd);
}

PluginAdPtr MaxInterstitialClient::ToPluginAdImpl(const std::string&, const std::any& mediationAd) {
    return Parse(mediationAd);
}

// Keeps one ad object per unit id. If unit "u" first delivers ad "a" and then ad "b", the object
// stored for "a" is overwritten with the data of "b" and returned again, so holders of the earlier
// pointer see the new data. If the id is unchanged, the freshly parsed copy is dropped.
PluginAdPtr MaxSinglePluginProcessor::ToPluginAdImpl(const std::string& unitId, const std::any& mediationAd) {
    auto fresh = Parse(mediationAd);
    auto found = _dictionary.find(unitId);
    if (found != _dictionary.end()) {
        // The unit's plug-in ad keeps its identity; only a new ad id brings new data.
        if (fresh->GetId() != found->second->GetId()) {
            found->second->OverrideData(*fresh);
        }
        return found->second;
    }
    _dictionary.emplace(unitId, fresh);
    return fresh;
}

// Rewarded ads go through the per-unit store, while MAX banners and interstitials get a new object
// on each conversion.
PluginAdPtr MaxRewardClient::ToPluginAdImpl2(const std::string& unitId, const std::any& mediationAd) {
    return _maxSinglePluginProcessor.ToPluginAdImpl(unitId, mediationAd);
}

// ---- Facebook ----

void FaceBookPlatform::InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) {
    StartInitializer("com.orvanix.ads.plugins.facebook.FacebookInitializer", AppKeyOf(platformInfo),
                     std::move(initCompletedAction));
}

std::string FaceBookPlatform::RetrieveAdClientClassName(ADStyle style) const {
    return ByStyle(style, "com.orvanix.ads.plugins.facebook.FacebookBannerClientImpl",
                   "com.orvanix.ads.plugins.facebook.FacebookInterstitialClientImpl",
                   "com.orvanix.ads.plugins.facebook.FacebookRewardClientImpl");
}

std::shared_ptr<IAccessProtocol> FaceBookPlatform::CreateBannerClient() {
    return std::make_shared<FacebookBannerClientAndroid>();
}
std::shared_ptr<IAccessProtocol> FaceBookPlatform::CreateInterstitialClient() {
    return std::make_shared<FacebookInterstitialClientAndroid>();
}
std::shared_ptr<IAccessProtocol> FaceBookPlatform::CreateRewardClient() {
    return std::make_shared<FacebookRewardClientAndroid>();
}

// Puts the wanted test creative in front of the real unit id: a banner unit "123" becomes
// "IMG_16_9_APP_INSTALL#123". Banners and interstitials share the image prefix, rewards use the
// video one.
std::string FaceBookPlatform::GetTestUnitId(ADStyle style, std::string_view unitId) const {
    switch (style) {
    case ADStyle::Banner:
    case ADStyle::Interstitial: return "IMG_16_9_APP_INSTALL#" + std::string(unitId);
    case ADStyle::Reward: return "VID_HD_9_16_39S_APP_INSTALL#" + std::string(unitId);
    }
    throw std::out_of_range("adStyle");
}

// ---- AdMob ----

void GooglePlatform::InitializeImpl(const PlatformInfo&, std::function<void(bool)> initCompletedAction) {
    StartInitializer("com.orvanix.ads.plugins.google.GoogleAdmobInitializer", std::string(),
                     std::move(initCompletedAction));
}

std::string GooglePlatform::RetrieveAdClientClassName(ADStyle style) const {
    return ByStyle(style, "com.orvanix.ads.plugins.google.GoogleBannerClientImpl",
                   "com.orvanix.ads.plugins.google.GoogleInterstitialClientImpl",
                   "com.orvanix.ads.plugins.google.GoogleRewardClientImpl");
}

std::shared_ptr<IAccessProtocol> GooglePlatform::CreateBannerClient() { return std::make_shared<TimesBannerClient>(); }
// Interstitials and rewards use the same native class; they differ in the Java class name chosen
// by RetrieveAdClientClassName.
std::shared_ptr<IAccessProtocol> GooglePlatform::CreateInterstitialClient() {
    return std::make_shared<TimesFullScreenClient>();
}
std::shared_ptr<IAccessProtocol> GooglePlatform::CreateRewardClient() {
    return std::make_shared<TimesFullScreenClient>();
}

// The real unit id is ignored: every unit of a style gets the same fixed test id.
std::string GooglePlatform::GetTestUnitId(ADStyle style, std::string_view) const {
    switch (style) {
    case ADStyle::Banner: return GoogleAdsClient::TestUnitBannerID;
    case ADStyle::Interstitial: return GoogleAdsClient::TestUnitInterstitialID;
    case ADStyle::Reward: return GoogleAdsClient::TestUnitRewardID;
    }
    throw std::out_of_range("adStyle");
}

// ---- AdX ----

void AdxPlatform::InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) {
    StartInitializer("com.orvanix.ads.plugins.adx.AdxInitializer", AppKeyOf(platformInfo),
                     std::move(initCompletedAction));
}

std::string AdxPlatform::RetrieveAdClientClassName(ADStyle style) const {
    return ByStyle(style, "com.orvanix.ads.plugins.adx.AdxBannerClientImpl",
                   "com.orvanix.ads.plugins.adx.AdxInterstitialClientImpl",
                   "com.orvanix.ads.plugins.adx.AdxRewardClientImpl");
}

// Each call returns a new client that the caller shares in owning; nothing is kept here.
std::shared_ptr<IAccessProtocol> AdxPlatform::CreateBannerClient() {
    return std::make_shared<AdxBannerClientAndroid>();
}
std::shared_ptr<IAccessProtocol> AdxPlatform::CreateInterstitialClient() {
    return std::make_shared<AdxInterstitialClientAndroid>();
}
std::shared_ptr<IAccessProtocol> AdxPlatform::CreateRewardClient() {
    return std::make_shared<AdxRewardClientAndroid>();
}

// ---- MAX ----

const std::shared_ptr<MaxBannerClient>& ApplovinPlatform::MaxBannerClient() { return TheMax().banner; }
// The banner and MREC clients are two objects of one class, so each keeps its own state. These
// accessors return references to the shared pointers themselves: ResetForTests empties them, so
// copy the pointer to keep a client beyond that.
const std::shared_ptr<MaxBannerClient>& ApplovinPlatform::MaxMRecClient() { return TheMax().mrec; }
const std::shared_ptr<MaxRewardClient>& ApplovinPlatform::MaxRewardClient() { return TheMax().reward; }

// Gives nothing when there are no parameters or no level id. Otherwise the id is wrapped in
// compact JSON, with quoting and escaping done by the library: "rid_5" becomes
// {"current_lid":"rid_5"}.
std::optional<std::string> ApplovinPlatform::GetMaxCustomData(const std::shared_ptr<ExtraLocalParams>& localParams) {
    if (!localParams || !localParams->GetCurrentLid()) {
        return std::nullopt;
    }
    return nlohmann::ordered_json{{"current_lid", *localParams->GetCurrentLid()}}.dump();
}

void ApplovinPlatform::InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) {
    StartInitializer("com.orvanix.ads.plugins.max.MaxInitializer", AppKeyOf(platformInfo),
                     std::move(initCompletedAction));
}

std::string ApplovinPlatform::RetrieveAdClientClassName(ADStyle style) const {
    // Banners and MRECs share the one Java banner class.
    return ByStyle(style, "com.orvanix.ads.plugins.max.MaxBannerClient",
                   "com.orvanix.ads.plugins.max.MaxInterstitialClientImpl",
                   "com.orvanix.ads.plugins.max.MaxRewardClientImpl");
}

// Returns the shared client, so repeated calls yield the same object; only the interstitial client
// below is made anew each time.
std::shared_ptr<IAccessProtocol> ApplovinPlatform::CreateBannerClient() { return MaxBannerClient(); }
std::shared_ptr<IAccessProtocol> ApplovinPlatform::CreateMRecClient() { return MaxMRecClient(); }
std::shared_ptr<IAccessProtocol> ApplovinPlatform::CreateInterstitialClient() {
    return std::make_shared<OrvanMediation::MaxInterstitialClient>();
}
std::shared_ptr<IAccessProtocol> ApplovinPlatform::CreateRewardClient() { return MaxRewardClient(); }

// Generates an id on the first request for a style and unit, then returns the same one until
// ResetForTests. The style is part of the key, so one unit id used for two styles gets two test
// ids.
std::string ApplovinPlatform::GetTestUnitId(ADStyle style, std::string_view unitId) const {
    const std::string key = OrvanMediation::ToString(style) + "_" + std::string(unitId);
    auto& mapping = TheMax().testUnitIdMapping;
    if (auto found = mapping.find(key); found != mapping.end()) {
        return found->second;
    }
    // The first 16 hex digits of a new random 128-bit identifier.
    char text[17];
    // Zero padding keeps the length at 16 even for small numbers: 0xab is written as
    // 00000000000000ab. The buffer's 17th character is the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Random()()));
    std::string id(text);
    mapping.emplace(key, id);
    return id;
}

// Drops the shared clients and the test ids together. Clients still held elsewhere stay alive but
// are no longer the ones handed out.
void ApplovinPlatform::ResetForTests() { TheMax() = MaxShared{}; }

namespace {
const engine::ResetOnce resetApplovinPlatform{"OrvanMediation::ApplovinPlatform",
                                              [] { ApplovinPlatform::ResetForTests(); }};
} // namespace

// ---- APS ----

void AmazonPlatform::InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) {
    StartInitializer("com.orvanix.ads.plugins.aps.ApsInitializer", AppKeyOf(platformInfo),
                     std::move(initCompletedAction));
}

// The caller owns the result and must expect null, which is what CoreFramework gives because it
// has no network client. The switch has no default, so a compiler that checks enum switches can
// point out a platform added later.
std::unique_ptr<AbsPlatformClient> CreateNetworkPlatformClient(Core::Platform platform) {
    switch (platform) {
    case Core::Platform::Facebook: return std::make_unique<FaceBookClient>();
    case Core::Platform::Admob: return std::make_unique<GoogleAdsClient>();
    case Core::Platform::Adx: return std::make_unique<AdxClient>();
    case Core::Platform::Applovin: return std::make_unique<ApplovinClient>();
    case Core::Platform::Aps: return std::make_unique<AmazonClient>();
    case Core::Platform::CoreFramework: break;
    }
    return nullptr;
}

} // namespace OrvanMediation
