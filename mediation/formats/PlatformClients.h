#pragma once

#include "mediation/engine/config/PlatformSettings.h"
#include "mediation/formats/AdClients.h"
#include "mediation/formats/Sessions.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The five networks' platform clients: each starts its SDK in the Android half, names the Android
// class of each format, makes the ad clients of each format and gives its test unit ids. Main thread,
// except that a start report runs its completion action on the thread it comes from.

namespace OrvanMediation {

class AbsPlatformClient : public IFormatPlatformClient {
public:
    /// Logs "调用平台{0}的初始化方法", then InitializeImpl.
    void Initialize(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) override;
    std::string RetrieveAdClientClassName(ADStyle) const override { return {}; }
    std::shared_ptr<IAccessProtocol> CreateBannerClient() override { return nullptr; }
    std::shared_ptr<IAccessProtocol> CreateMRecClient() override { return CreateBannerClient(); }
    std::shared_ptr<IAccessProtocol> CreateInterstitialClient() override { return nullptr; }
    std::shared_ptr<IAccessProtocol> CreateRewardClient() override { return nullptr; }
    std::string GetTestUnitId(ADStyle, std::string_view) const override { return {}; }

protected:
    virtual void InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) = 0;
    /// The key the mediation configuration names for the network, else the settings' fallback.
    static std::string AppKeyOf(const PlatformInfo& platformInfo);
    /// Starts the Java initializer with the key and a start-report proxy of the network.
    void StartInitializer(const char* initializerClass, const std::string& appKey,
                          std::function<void(bool)> initCompletedAction) const;
};

// ---- the networks' client subclasses ----

/// A whole number drawn from 1..99 once per client: the revenue its ads report in test mode.
double DrawRandomValue();

/// The one-use banner clients of Facebook and AdX: every ad reports the client's drawn value in test mode.
class RandomValueBannerClient : public TimesBannerClient {
public:
    double RandomValue() const noexcept { return _randomValue; }

protected:
    PluginAdPtr ToPluginAdImpl(const std::string& unitId, const std::any& mediationAd) override;

private:
    double _randomValue = DrawRandomValue();
};

/// The one-use full-screen clients of Facebook and AdX, likewise.
class RandomValueFullScreenClient : public TimesFullScreenClient {
public:
    double RandomValue() const noexcept { return _randomValue; }

protected:
    PluginAdPtr ToPluginAdImpl(const std::string& unitId, const std::any& mediationAd) override;

private:
    double _randomValue = DrawRandomValue();
};

class FacebookBannerClientAndroid final : public RandomValueBannerClient {
public:
    std::string Name() const override { return "FacebookBannerClientAndroid"; }
};
class AdxBannerClientAndroid final : public RandomValueBannerClient {
public:
    std::string Name() const override { return "AdxBannerClientAndroid"; }
};
class FacebookInterstitialClientAndroid final : public RandomValueFullScreenClient {
public:
    std::string Name() const override { return "FacebookInterstitialClientAndroid"; }
};
class FacebookRewardClientAndroid final : public RandomValueFullScreenClient {
public:
    std::string Name() const override { return "FacebookRewardClientAndroid"; }
};
class AdxInterstitialClientAndroid final : public RandomValueFullScreenClient {
public:
    std::string Name() const override { return "AdxInterstitialClientAndroid"; }
};
class AdxRewardClientAndroid final : public RandomValueFullScreenClient {
public:
    std::string Name() const override { return "AdxRewardClientAndroid"; }
};

class MaxBannerClient final : public SingleBannerClient {
public:
    std::string Name() const override { return "MaxBannerClient"; }

protected:
    PluginAdPtr ToPluginAdImpl(const std::string& unitId, const std::any& mediationAd) override;
};

class MaxInterstitialClient final : public TimesFullScreenClient {
public:
    std::string Name() const override { return "MaxInterstitialClient"; }

protected:
    PluginAdPtr ToPluginAdImpl(const std::string& unitId, const std::any& mediationAd) override;
};

/// Keeps one plug-in ad object per rewarded unit: a new ad id copies its data into it.
class MaxSinglePluginProcessor {
public:
    PluginAdPtr ToPluginAdImpl(const std::string& unitId, const std::any& mediationAd);

private:
    std::map<std::string, std::shared_ptr<RevenuePluginAd>> _dictionary;
};

class MaxRewardClient final : public SingleFullScreenClient {
public:
    std::string Name() const override { return "MaxRewardClient"; }

protected:
    PluginAdPtr ToPluginAdImpl2(const std::string& unitId, const std::any& mediationAd) override;

private:
    MaxSinglePluginProcessor _maxSinglePluginProcessor;
};

// ---- adapters ----

class FaceBookPlatform : public AbsPlatformClient {
public:
    Core::Platform Platform() const override { return Core::Platform::Facebook; }
    std::string RetrieveAdClientClassName(ADStyle style) const override;
    std::shared_ptr<IAccessProtocol> CreateBannerClient() override;
    std::shared_ptr<IAccessProtocol> CreateInterstitialClient() override;
    std::shared_ptr<IAccessProtocol> CreateRewardClient() override;
    /// Throws std::out_of_range("adStyle") for another style.
    std::string GetTestUnitId(ADStyle style, std::string_view unitId) const override;
    std::string ToString() const override { return "FaceBookClient"; }

protected:
    void InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) override;
};

class GooglePlatform : public AbsPlatformClient {
public:
    Core::Platform Platform() const override { return Core::Platform::Admob; }
    std::string RetrieveAdClientClassName(ADStyle style) const override;
    std::shared_ptr<IAccessProtocol> CreateBannerClient() override;
    std::shared_ptr<IAccessProtocol> CreateInterstitialClient() override;
    std::shared_ptr<IAccessProtocol> CreateRewardClient() override;
    /// Throws std::out_of_range("adStyle") for another style.
    std::string GetTestUnitId(ADStyle style, std::string_view unitId) const override;
    std::string ToString() const override { return "GoogleAdsClient"; }

protected:
    /// The network takes no app key here.
    void InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) override;
};

class AdxPlatform : public AbsPlatformClient {
public:
    Core::Platform Platform() const override { return Core::Platform::Adx; }
    std::string RetrieveAdClientClassName(ADStyle style) const override;
    std::shared_ptr<IAccessProtocol> CreateBannerClient() override;
    std::shared_ptr<IAccessProtocol> CreateInterstitialClient() override;
    std::shared_ptr<IAccessProtocol> CreateRewardClient() override;
    std::string GetTestUnitId(ADStyle, std::string_view unitId) const override { return std::string(unitId); }
    std::string ToString() const override { return "AdxClient"; }

protected:
    void InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) override;
};

class ApplovinPlatform : public AbsPlatformClient {
public:
    static constexpr const char* KeyMaxShowScene = "max_show_scene";
    static constexpr const char* KeyMaxCustomData = "max_custom_data";
    struct MaxCustomData {
        std::string current_lid;
    };

    /// The shared clients, made together on first use and kept for the process.
    static const std::shared_ptr<OrvanMediation::MaxBannerClient>& MaxBannerClient();
    static const std::shared_ptr<OrvanMediation::MaxBannerClient>& MaxMRecClient();
    static const std::shared_ptr<OrvanMediation::MaxRewardClient>& MaxRewardClient();
    /// {"current_lid":"<lid>"}, or nothing without a level id.
    static std::optional<std::string> GetMaxCustomData(const std::shared_ptr<ExtraLocalParams>& localParams);

    Core::Platform Platform() const override { return Core::Platform::Applovin; }
    std::string RetrieveAdClientClassName(ADStyle style) const override;
    std::shared_ptr<IAccessProtocol> CreateBannerClient() override;
    std::shared_ptr<IAccessProtocol> CreateMRecClient() override;
    std::shared_ptr<IAccessProtocol> CreateInterstitialClient() override;
    std::shared_ptr<IAccessProtocol> CreateRewardClient() override;
    /// A 16-digit id per style and unit, the same for the life of the process.
    std::string GetTestUnitId(ADStyle style, std::string_view unitId) const override;
    std::string ToString() const override { return "ApplovinClient"; }

    /// Drops the shared clients and the test ids (tests).
    static void ResetForTests();

protected:
    void InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) override;
};

/// Started only so that MAX requests can carry its bid units; it has no ad clients.
class AmazonPlatform : public AbsPlatformClient {
public:
    Core::Platform Platform() const override { return Core::Platform::Aps; }
    std::string ToString() const override { return "AmazonClient"; }

protected:
    void InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> initCompletedAction) override;
};

class FaceBookClient final : public FaceBookPlatform {};
class GoogleAdsClient final : public GooglePlatform {
public:
    static constexpr const char* TestUnitBannerID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TestUnitInterstitialID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TestUnitRewardID = "ca-app-pub-3940256099942544/5224354917";
};
class AdxClient final : public AdxPlatform {};
class ApplovinClient final : public ApplovinPlatform {};
class AmazonClient final : public AmazonPlatform {};

/// The platform client of a network id; nothing for another value.
std::unique_ptr<AbsPlatformClient> CreateNetworkPlatformClient(Core::Platform platform);

} // namespace OrvanMediation
