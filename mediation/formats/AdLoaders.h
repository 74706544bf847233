#pragma once

#include "mediation/engine/core/ADSize.h"
#include "mediation/engine/core/CancelToken.h"
#include "mediation/engine/core/ErrorClients.h"
#include "mediation/engine/core/MediationTypes.h"
#include "mediation/engine/facade/BaseMediation.h"
#include "mediation/formats/AdCacheHolder.h"
#include "mediation/formats/PluginAds.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvanMediation {

class AbsBannerAd;
class AbsFullScreenAd;
class IMediationAd;

/// The library's one-shot awaitable without result; it completes on the main thread whatever thread
/// calls NotifyCompletion. The game's pre-processing steps hand it to a trigger, which shows its ad
/// once it completes.
class OMSyncContextAwaiter : public std::enable_shared_from_this<OMSyncContextAwaiter> {
public:
    static std::shared_ptr<OMSyncContextAwaiter> Create() { return std::make_shared<OMSyncContextAwaiter>(); }

    OMSyncContextAwaiter& GetAwaiter() noexcept { return *this; }
    bool IsCompleted() const noexcept { return m_completed; }
    /// Appends the continuation, or runs it at once when completed. Main thread.
    void OnCompleted(std::function<void()> continuation);
    /// Throws "Can not call [GetResult] method before completed." before completion.
    void GetResult() const;
    /// Any thread; the completion itself runs on the main thread, once.
    void NotifyCompletion();

private:
    std::vector<std::function<void()>> _action;
    bool m_completed = false;
};

using AwaiterPtr = std::shared_ptr<OMSyncContextAwaiter>;
/// (success, error): the error is absent on success.
using TriggerCallback = std::function<void(bool success, const ErrorPtr& error)>;
/// Told whether the trigger holds an ad; may answer an awaiter the trigger waits for before it shows.
using PreProcessFunction = std::function<AwaiterPtr(bool hasAd)>;

/// An interstitial refused right after the application came back to the foreground.
class BackgroundTriggerChecker {
public:
    static constexpr std::int64_t TriggerTimeThresholdFromBackground = 5;
    static bool CanTrigger(ADStyle adStyle, const TriggerParams& triggerParams);
};

/// The focus report after a full-screen ad was shown ("lib_ad_game_focused").
class FocusAnalysisUtils {
public:
    static void SendEventWhenFocusAfterShowAd(const std::shared_ptr<AbsFullScreenAd>& ad);
};

class AbsAdLoader {
public:
    virtual ~AbsAdLoader() = default;
    virtual void WithExtraLocalParams(std::shared_ptr<OrvanMediation::ExtraLocalParams> localParams) {
        _extraLocalParams = std::move(localParams);
    }
    const std::shared_ptr<OrvanMediation::ExtraLocalParams>& ExtraLocalParams() const noexcept {
        return _extraLocalParams;
    }

protected:
    std::shared_ptr<OrvanMediation::ExtraLocalParams> _extraLocalParams;
};

/// A full-screen placement: keeps its format's cache filled with a retry loop (2, 4, 8, 16, 32, 32 s
/// between failed loads; every 2 s while offline), and shows the best cached ad on a trigger with
/// exactly one report. Made with std::make_shared; main thread only.
class FullScreenLoader : public AbsAdLoader, public std::enable_shared_from_this<FullScreenLoader> {
public:
    ~FullScreenLoader() override = default;

    /// Throws off the main thread; then the start-load step.
    void Load(const std::string& scene);
    bool IsReady() { return _adCacheHolder.IsReady(); }
    std::shared_ptr<AbsFullScreenAd> TryGetAd() { return _adCacheHolder.TryGetAd(); }
    std::shared_ptr<AbsFullScreenAd> TryGetL1CachedAd() { return _adCacheHolder.TryGetL1CachedAd(); }
    /// The trigger report, then the show.
    void ShowFullScreenAdWithTriggerEvent(const std::shared_ptr<AbsFullScreenAd>& ad, const std::string& scene,
                                          TriggerCallback callback);

    const std::string& PlacementId() const noexcept { return _placementId; }
    ADStyle Style() const noexcept { return _adStyle; }
    bool IsAutoRetrying() const noexcept { return _isAutoRetrying; }
    bool IsAdRequesting() const noexcept { return _isAdRequesting; }

protected:
    FullScreenLoader(std::string placementId, ADStyle adStyle);

    /// The facade's load of the format; the popper is ignored.
    virtual void LoadAdImpl(const std::string& scene, FullScreenAdCallback onSingleLoadedEvent,
                            SessionCallback onSessionCallback, const BaseMediation::ExtraParamsMap& extraParams) = 0;
    /// The library has started (the facade's state is Initialized).
    virtual bool LibraryInitialized() const;

    void StartLoad(const std::string& scene);
    /// Both checks; false with the error to report.
    bool CanTriggerFullscreenAd(const TriggerParams& triggerParams, ErrorPtr& error);
    void RunTrigger(const std::string& scene, TriggerCallback callback, PreProcessFunction preProcess,
                    const TriggerParams& triggerParams);
    void ShowFullScreenAd(const std::shared_ptr<AbsFullScreenAd>& ad, const std::string& scene,
                          TriggerCallback callback);
    void CallFullScreenTriggerEvent(const std::string& triggerScene, const std::shared_ptr<AbsFullScreenAd>& ad);
    /// Wraps the caller's callback with the trigger-callback log line.
    TriggerCallback Reporting(const std::string& scene, std::int64_t triggerTime, TriggerCallback callback) const;

    AdCacheHolder& _adCacheHolder;
    ADStyle _adStyle;
    std::string _placementId;
    bool _isAutoRetrying = false;
    bool _isAdRequesting = false;
    /// Ads on screen, held until they close or fail to show (the client reports through them).
    std::vector<std::shared_ptr<AbsFullScreenAd>> _showingAds;

private:
    friend struct LoaderRoutines;
    void ReleaseShown(const AbsFullScreenAd* ad);
    void ReleaseShownNow(const AbsFullScreenAd* ad);
};

class InterstitialLoader : public FullScreenLoader {
public:
    explicit InterstitialLoader(std::string placementId)
        : FullScreenLoader(std::move(placementId), ADStyle::Interstitial) {}
    void Trigger(const std::string& scene, TriggerCallback callback, PreProcessFunction preProcess = nullptr,
                 TriggerParams triggerParams = {});

protected:
    void LoadAdImpl(const std::string& scene, FullScreenAdCallback onSingleLoadedEvent,
                    SessionCallback onSessionCallback, const BaseMediation::ExtraParamsMap& extraParams) override;
};

class ICancelToken {
public:
    virtual ~ICancelToken() = default;
    virtual void Cancel() = 0;
    virtual bool IsCancelled() const = 0;
};

class RewardLoader : public FullScreenLoader {
public:
    /// One progress trigger's cancellation; nothing once it completed.
    class TriggerWithProgressToken final : public ICancelToken {
    public:
        TriggerWithProgressToken() : _cancelToken(CancelToken::Create()) {}
        void Cancel() override {
            if (!_isComplete) {
                _cancelToken->Cancel();
            }
        }
        bool IsCancelled() const override { return _cancelToken->IsCancellationRequested(); }
        void Register(std::function<void()> action) { _cancelToken->Register(std::move(action)); }
        void NotifyComplete() noexcept { _isComplete = true; }
        bool IsComplete() const noexcept { return _isComplete; }

    private:
        std::shared_ptr<CancelToken> _cancelToken;
        bool _isComplete = false;
    };

    explicit RewardLoader(std::string placementId) : FullScreenLoader(std::move(placementId), ADStyle::Reward) {}
    virtual void Trigger(const std::string& scene, TriggerCallback callback);
    /// Waits up to `timeout` seconds of real time for an ad, reporting progress (0 to 1) every frame.
    virtual std::shared_ptr<ICancelToken> TriggerWithProgress(const std::string& scene, float timeout,
                                                              std::function<void(float)> progressCallback,
                                                              TriggerCallback resultCallback);

protected:
    void LoadAdImpl(const std::string& scene, FullScreenAdCallback onSingleLoadedEvent,
                    SessionCallback onSessionCallback, const BaseMediation::ExtraParamsMap& extraParams) override;
};

/// One banner placement: loads a single banner with waits of 2, 4, 8, 16, 32, 64, 64 s between
/// failed loads, and keeps it shown or hidden as the game last wished. Made with std::make_shared.
class BannerLoader : public AbsAdLoader, public std::enable_shared_from_this<BannerLoader> {
public:
    BannerLoader(std::string placementId, ADPosition position)
        : _placementId(std::move(placementId)), _position(position) {}

    void WithExtraLocalParams(std::shared_ptr<OrvanMediation::ExtraLocalParams> localParams) override;
    virtual ADSize ProvideAdSize();
    void Load(const std::string& scene, std::optional<ADSize> adSize = std::nullopt);
    void ShowBanner(const std::string& scene);
    void HideBanner();
    void SetVerticalMargins(std::int32_t top, std::int32_t bottom);

    const std::shared_ptr<AbsBannerAd>& BannerAd() const noexcept { return _bannerAd; }
    bool BannerShown() const noexcept { return _bannerShown; }
    bool MeanBannerShown() const noexcept { return _meanBannerShown; }
    bool AutoRetrying() const noexcept { return _autoRetrying; }

protected:
    /// The facade's banner load.
    virtual void LoadBannerImpl(const std::string& scene, const ADSize& adSize, SessionCallback onSessionCallback);
    virtual bool LibraryInitialized() const;
    void SyncBannerState(const std::string& scene);

private:
    friend struct LoaderRoutines;

    std::shared_ptr<AbsBannerAd> _bannerAd;
    std::string _placementId;
    bool _bannerShown = false;
    bool _meanBannerShown = false;
    ADPosition _position;
    bool _autoRetrying = false;
};

class MRecLoader : public BannerLoader {
public:
    MRecLoader(std::string placementId, ADPosition position) : BannerLoader(std::move(placementId), position) {}
    ADSize ProvideAdSize() override;
};

} // namespace OrvanMediation
