#pragma once

#include "game/foundation/common/ExperimentGroup.h"
#include "mediation/formats/AdLoaders.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace OrvanMediation {
class AdInfo;
}

namespace game::ads {

/// The game's ad manager: starts the library once, owns the three placements' loaders, decides
/// whether an interstitial is due (no-ads purchase, "AD_Test" group, level gate, stars, cool-down),
/// keeps the bottom banner up unless a rule hides it, triggers rewarded ads with a progress display
/// and records the first winners' values for the store's value rank. Its "first full-screen ad of
/// the run" flag is the foundation's `game::AdRulesDoor::isFirst`. Main thread only.
class OrvanAdManager {
public:
    static constexpr const char* BannerPlacement = "27246";
    static constexpr const char* InterstitialPlacement = "27245";
    static constexpr const char* RewardPlacement = "27247";
    static constexpr const char* KeyAdAllValue = "AdAllValue";
    static constexpr const char* KeyAdValueCount = "AdValueCount";
    static constexpr const char* AdLoadingWindow = "UI-AD-Loading";
    /// Real seconds between the loading window and the victory interstitial.
    static constexpr float LoadingWindowSeconds = 1.1f;

    using Action = std::function<void()>;

    static OrvanMediation::BannerLoader& BannerLoader();
    static OrvanMediation::InterstitialLoader& InterstitialLoader();
    static OrvanMediation::RewardLoader& RewardLoader();

    static void Init();
    static void ConfigAdCD(ExperimentGroup experimentGroup);
    static bool ShouldInterstitial(bool isFore);
    /// Shows an interstitial when one is due; runs `action` exactly once, after the ad or at once.
    static void TriggerInterstitial(const std::string& scene, Action action, bool isFore);
    /// The same with the ad loading window 1.1 s before the ad.
    static void LoadingTriggerInterstitial(const std::string& scene, Action action, bool isFore);
    static void ShowInterAd(const std::string& scene, Action action) {
        TriggerInterstitial(scene, std::move(action), false);
    }
    static void LoadInterstitial(const std::string& scene);
    static void RewardWithExtraLocalParams(const std::string& lid);
    static void RewardProgress(const std::string& scene, float timeout, std::function<void(float)> progressCallback,
                               std::function<void(bool)> resultCallback, int from, int levelId);
    static void TriggerReward(const std::string& scene, float timeout, std::function<void(float)> progressCallback,
                              std::function<void(bool)> resultCallback, bool waiting);
    static void InterstitialWithExtraLocalParams(int level);
    /// "rid_{level}", or "outside" for -1.
    static void BannerWithExtraLocalParams(int level);
    static void ShowBanner(const std::string& scene);
    static void EnableBanner() { ShowBanner("Enable"); }
    static void DisableBanner();
    static void BeginInterstitial();
    static void RegisterFocused(Action action);
    static void CloseUiADLoading(bool focused);
    /// The remote "interstitial_deltatime" as the cool-down.
    static void ReadRemoteConfigResult();
    static bool IsPadDevice();
    /// Finishes the engine player's current Android activity, when there is one. No caller in the game.
    static void ClosePlayerActivity();
    static void Instance_OnAdLoadedEvent(const OrvanMediation::AdInfo& info);

    static int InterstitialInterval() noexcept { return _interstitialInterval; }
    static std::int64_t IntersBegin() noexcept { return _intersBegin; }
    static bool WaitingForResult() noexcept { return waitingForResult; }
    /// The reason of the last gate answer ("cool-down 12 of 60 s", ...).
    static const std::string& LastGateReason() noexcept { return _lastGateReason; }

    /// Loaders of the test's making in place of the placements' (tests).
    static void UseLoadersForTests(std::shared_ptr<OrvanMediation::BannerLoader> banner,
                                   std::shared_ptr<OrvanMediation::InterstitialLoader> interstitial,
                                   std::shared_ptr<OrvanMediation::RewardLoader> reward);
    /// Fresh loaders, cool-down and flags; the focus handlers dropped (tests).
    static void ResetForTests();

private:
    static void ClearFocusCallback();
    static int SubscribeFocus(std::function<void(int id, bool focused)> handler);
    static void UnsubscribeFocus(int id);
    static void RunSafely(const Action& action);
    static void Report(const std::string& line);
    static bool Gate(bool isFore, std::string& reason);

    static inline int _interstitialInterval = 0;
    static inline std::int64_t _intersBegin = 0;
    static inline bool waitingForResult = false;
    static inline std::string _lastGateReason;
};

} // namespace game::ads
