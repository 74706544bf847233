/*
 * Takes interstitial, rewarded and banner ads from request to show. A full-screen load runs
 * RetryLoop, which repeats SingleLoad with growing pauses until the cache is ready; a trigger then
 * takes an ad out of the cache, shows it and reports one result. When the ad closes or fails to
 * show, the next load starts. Banners skip the cache: the loader keeps one ad and brings it in
 * line with the wanted visibility. Long waits are coroutines that share ownership of their loader,
 * while handlers attached to ads and sessions hold it weakly. The flags are plain fields, so this
 * work belongs on the main thread.
 */
#include "mediation/formats/AdLoaders.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "mediation/engine/config/ConfigHelpers.h"
#include "mediation/engine/config/MediationDebugger.h"
#include "mediation/engine/core/FunctionLogUtil.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/core/MediationError.h"
#include "mediation/engine/facade/AnalysisModule.h"
#include "mediation/engine/facade/MediationBehavior.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/engine/facade/UmpController.h"
#include "mediation/engine/requests/Results.h"
#include "mediation/formats/MediationAds.h"
#include "mediation/formats/MediationAnalytics.h"
#include "mediation/formats/PluginManager.h"
#include "runtime/async/OrvanSyncContext.h"

#include <algorithm>
#include <stdexcept>

namespace OrvanMediation {

namespace {

ErrorPtr Error(std::int32_t code, std::string message) {
    return std::make_shared<SimpleErrorClient>(code, std::move(message));
}

// Leaves the message to SimpleErrorClient's constructor, whereas the overload above sets its own
// text.
ErrorPtr Error(MediationError code) { return std::make_shared<SimpleErrorClient>(code); }

// The routine runs on the MediationBehavior instance, not on the loader, so the loader has to be
// kept alive by the routine's own arguments.
engine::RoutineHandle Start(engine::Routine routine) {
    return MediationBehavior::Instance()->StartCoroutine(std::move(routine));
}

} // namespace

// The stepped routines of the loaders. They hold their loader, so it outlives them.
struct LoaderRoutines {
    static engine::Routine SingleLoad(std::shared_ptr<FullScreenLoader> self, std::string scene, bool callByUser,
                                      std::shared_ptr<bool> done);
    static engine::Routine RetryLoop(std::shared_ptr<FullScreenLoader> self, std::string scene);
    static engine::Routine FocusFallback(std::shared_ptr<CancellationWaitForSeconds> wait,
                                         std::function<void()> expired);
    static engine::Routine Progress(std::shared_ptr<RewardLoader> self, std::string scene, float timeout,
                                    std::function<void(float)> progressCallback, TriggerCallback report,
                                    std::shared_ptr<RewardLoader::TriggerWithProgressToken> token);
    static engine::Routine Banner(std::shared_ptr<BannerLoader> self, std::string scene, ADSize adSize);
};

// OMSyncContextAwaiter ---------------------------------------------------------------------------------

void OMSyncContextAwaiter::OnCompleted(std::function<void()> continuation) {
    // Calling an empty std::function would throw later, in the middle of the completion step, so
    // it is turned away here.
    if (!continuation) {
        return;
    }
    // After completion the list is no longer drained, so a late continuation runs at once on the
    // caller's thread instead of being stored.
    if (m_completed) {
        continuation();
        return;
    }
    _action.push_back(std::move(continuation));
}

void OMSyncContextAwaiter::GetResult() const {
    // This doesn't wait: asking too early is an error, not a block.
    if (!m_completed) {
        throw std::logic_error("Can not call [GetResult] method before completed.");
    }
}

void OMSyncContextAwaiter::NotifyCompletion() {
    // Keeps the awaiter alive until the posted step has run. It must therefore be owned by a
    // shared_ptr, or shared_from_this throws.
    auto self = shared_from_this();
    MediationBehavior::RunOnOrvanMainThread([self] {
        // Two notifications can both be posted before the first step runs; the second step finds
        // the flag set and does nothing.
        if (self->m_completed) {
            return;
        }
        // Set before the continuations run, so one that registers another has it called
        // immediately rather than added to a list nobody will drain.
        self->m_completed = true;
        // The list is moved out first, so a continuation that touches the awaiter can't change the
        // vector being walked.
        auto actions = std::move(self->_action);
        self->_action.clear();
        for (auto& action : actions) {
            action();
        }
    });
}

// Checks and reports -----------------------------------------------------------------------------------

bool BackgroundTriggerChecker::CanTrigger(ADStyle adStyle, const TriggerParams& triggerParams) {
    // Other styles pass without a time check, as do callers that opt out through the parameters.
    if (adStyle != ADStyle::Interstitial || triggerParams.ignoreBackgroundTriggerCheck) {
        return true;
    }
    // The comparison is strict: an interstitial asked for exactly at the threshold after the app
    // resumed is still refused.
    return Utils::GameTime::GetTimeSeconds() - PluginManagerHelper::GetAppResumedTime() >
           TriggerTimeThresholdFromBackground;
}

void FocusAnalysisUtils::SendEventWhenFocusAfterShowAd(const std::shared_ptr<AbsFullScreenAd>& ad) {
    if (!ad || !ad->ReqParam()) {
        return;
    }
    const auto style = static_cast<std::int64_t>(ad->ReqParam()->Style);
    // Shared, because the handler below outlives this function and has to remember a loss of focus
    // between two calls.
    auto switchToAdActivity = std::make_shared<bool>(false);
    // The handler must remove itself, but its id is known just after Add returns, so it reads the
    // id through this shared slot. Zero means no longer subscribed.
    auto id = std::make_shared<int>(0);
    *id = MediationBehavior::FocusChangedEvent().Add([style, switchToAdActivity, id](bool focused) {
        // Losing focus is merely recorded; the event goes out at the first return of focus. If
        // focus returns without a recorded loss, it carries false.
        if (!focused) {
            *switchToAdActivity = true;
            return;
        }
        if (*id == 0) {
            return; // already reported
        }
        // The slot is zeroed as the id is handed to Remove, so a further call of this handler
        // stops at the check above and the event is sent once.
        MediationBehavior::FocusChangedEvent().Remove(std::exchange(*id, 0));
        Analytics::AnalysisModule::SendEvent("lib_ad_game_focused",
                                             {Kelvra::EventParameter("ad_style", static_cast<long long>(style)),
                                              Kelvra::EventParameter("switch_to_ad_activity", *switchToAdActivity)});
    });
}

// FullScreenLoader ------------------------------------------------------------------------------------

FullScreenLoader::FullScreenLoader(std::string placementId, ADStyle adStyle)
    : _adCacheHolder(AdCacheHolder::GetInstance(adStyle)), _adStyle(adStyle), _placementId(std::move(placementId)) {}

bool FullScreenLoader::LibraryInitialized() const { return SorvelMediation::Instance().IsInitialSucceed(); }

void FullScreenLoader::Load(const std::string& scene) {
    runtime::OrvanSyncContext::CheckOrvanContext();
    StartLoad(scene);
}

// Shared by Load, the no-cache trigger and the handlers for closed and failed ads. The context
// check is left to the callers.
void FullScreenLoader::StartLoad(const std::string& scene) {
    if (_adCacheHolder.IsReady()) {
        return;
    }
    if (_isAutoRetrying) {
        // One extra load beside the waiting loop; the loop stops at its next check once it filled.
        Start(LoaderRoutines::SingleLoad(shared_from_this(), scene, true, std::make_shared<bool>(false)));
        return;
    }
    Start(LoaderRoutines::RetryLoop(shared_from_this(), scene));
}

engine::Routine LoaderRoutines::RetryLoop(std::shared_ptr<FullScreenLoader> self, std::string scene) {
    // A load asked for before the library is initialised is dropped, not remembered, so the caller
    // has to ask again later. The other two checks cover a change between the start of the routine
    // and its first step.
    if (!self->LibraryInitialized() || self->_isAutoRetrying || self->_adCacheHolder.IsReady()) {
        co_return;
    }
    // Set before the first yield, so a StartLoad arriving during the waits takes the extra-load
    // branch and doesn't start a second loop.
    self->_isAutoRetrying = true;
    bool callByUser = true;
    int n = 0;
    while (true) {
        if (n > 0) {
            // The first pass loads without a wait. After that the pauses are 2, 4, 8, 16 and 32
            // seconds, and 32 from then on.
            const engine::WaitForSecondsRealtime wait{static_cast<float>(std::min(32, 1 << n))};
            co_yield wait;
            // The extra load started by StartLoad may have filled the cache during the pause,
            // which makes another request needless.
            if (self->_adCacheHolder.IsReady()) {
                self->_isAutoRetrying = false;
                co_return;
            }
            // Stops n at 6, which keeps the shift small however long the loop runs.
            if (n <= 5) {
                ++n;
            }
        } else {
            n = 1;
        }
        if (NetworkUtils::NetAvailable()) {
            auto done = std::make_shared<bool>(false);
            engine::Routine single = SingleLoad(self, scene, callByUser, done);
            // Yielding the nested routine holds this loop until the session has answered, so the
            // loop itself has one request open at a time.
            co_yield std::move(single);
            // Cleared after the first request that really went out. Rounds spent offline don't use
            // up the mark.
            callByUser = false;
            if (self->_adCacheHolder.IsReady()) {
                self->_isAutoRetrying = false;
                co_return;
            }
        } else {
            // Takes back the step made above, so being offline doesn't lengthen the pause. After
            // the 4-second wait n is 3; offline it returns to 2 and the next wait is 4 seconds
            // again.
            --n;
            if (n == 0) {
                // At n == 0 the next pass would skip its wait. Without this pause an offline
                // device would go round the loop with no yield and block the main thread.
                const engine::WaitForSecondsRealtime offline{2.0f};
                co_yield offline;
            }
        }
    }
}

engine::Routine LoaderRoutines::SingleLoad(std::shared_ptr<FullScreenLoader> self, std::string scene, bool callByUser,
                                           std::shared_ptr<bool> done) {
    // Set before a possible debug pause, so a trigger during that pause already reports a load in
    // progress.
    self->_isAdRequesting = true;
    const std::string placement = self->_placementId;
    if (SorvelMediation::Instance().TestModeOrNot() &&
        MediationDebugger::PlacementRequestStateControl::IsPauseState(placement)) {
        // The closure copies the placement id, so the condition doesn't depend on the loader when
        // it is polled.
        auto paused = [placement] { return MediationDebugger::PlacementRequestStateControl::IsPauseState(placement); };
        engine::WaitWhile hold(paused);
        co_yield hold;
        // Resume-once lets this single request through and goes straight back to pause, so the
        // next request stops here again.
        if (MediationDebugger::PlacementRequestStateControl::IsResumeOnceState(placement)) {
            MediationDebugger::PlacementRequestStateControl::ChangeToPauseState(placement);
        }
    }
    // Sent after the pause, so a request held back by the debugger isn't counted until it goes on.
    MediationAnalyticApi::CallLoadAdEventSingle(self->_adStyle);
    auto sessionDone = std::make_shared<bool>(false);
    // The callback keeps a bare pointer, so the cache holder must still exist whenever an ad
    // arrives.
    AdCacheHolder* cache = &self->_adCacheHolder;
    FullScreenAdCallback onSingle = [cache](const AdPtr& ad) {
        cache->Put(std::dynamic_pointer_cast<AbsFullScreenAd>(ad));
    };
    std::weak_ptr<FullScreenLoader> weak = self;
    // The session callback holds the loader weakly; the routine owns it while it waits. The done
    // flag is shared, so it can be set even if the loader is gone.
    SessionCallback onSession = [weak, sessionDone](const SessionResult& result) {
        // The winner is announced even when it isn't a MediationAd; the network fields then keep
        // their defaults. Missing network values become empty strings.
        if (result.Success && result.GetResult()) {
            WinnerExtras extras;
            if (auto ad = std::dynamic_pointer_cast<MediationAd>(result.GetResult())) {
                extras.NetworkId = ad->ExtraData().NetworkId().value_or("");
                extras.NetworkName = ad->ExtraData().NetworkName().value_or("");
                extras.NetworkPlacement = ad->ExtraData().NetworkPlacement().value_or("");
            }
            SorvelMediation::InvokeWinnerAdLoaded(*result.GetResult(), extras);
        }
        // Reached on failure too. Otherwise a failed session would leave the request flag set and
        // the wait below would not end.
        if (auto loader = weak.lock()) {
            loader->_isAdRequesting = false;
        }
        *sessionDone = true;
    };
    BaseMediation::ExtraParamsMap extras{{"CallByUser", callByUser}};
    // Should the session answer before this call returns, the flag is already set and the wait
    // that follows simply ends.
    self->LoadAdImpl(scene, std::move(onSingle), std::move(onSession), extras);
    auto finished = [sessionDone] { return *sessionDone; };
    engine::WaitUntil wait(finished);
    co_yield wait;
    *done = true;
}

// Writes the error just when it returns false. The library check comes first, so a trigger before
// initialisation gets the consent-related error whatever the background timing is.
bool FullScreenLoader::CanTriggerFullscreenAd(const TriggerParams& triggerParams, ErrorPtr& error) {
    runtime::OrvanSyncContext::CheckOrvanContext();
    if (!LibraryInitialized()) {
        // Consent is gathered again if ads can't be requested yet. Either way the caller gets the
        // same error, and this trigger isn't resumed later.
        if (!UmpController::CanRequestAds()) {
            MediationAnalyticApi::TriggerFullscreenWhenUmpNotAllowed(_adStyle);
            SorvelMediation::Instance().GatherConsent();
        }
        error = Error(MediationError::BySdkNotInitializedBecauseOfUmp);
        return false;
    }
    if (!BackgroundTriggerChecker::CanTrigger(_adStyle, triggerParams)) {
        error = Error(static_cast<std::int32_t>(MediationError::MayBeTriggeredFromBackground),
                      "The time to return to the foreground is too short and Trigger fails");
        return false;
    }
    return true;
}

// Wraps the caller's callback so that each result is logged with its trigger time before the
// caller hears it. The closure copies what it needs and holds no loader, and a missing callback
// still leaves the log line.
TriggerCallback FullScreenLoader::Reporting(const std::string& scene, std::int64_t triggerTime,
                                            TriggerCallback callback) const {
    return [style = _adStyle, scene, triggerTime, callback = std::move(callback)](bool success, const ErrorPtr& error) {
        // The log receives a null pointer when there is no error, which keeps that case apart from
        // an error with empty text.
        const std::string text = error ? error->ToString() : std::string();
        FunctionLogUtil::LogTriggerCallback(style, scene, success, triggerTime, error ? &text : nullptr);
        if (callback) {
            callback(success, error);
        }
    };
}

// Every path through here sends one trigger event. The cached ad is taken before the preprocess
// step, which is told whether an ad is at hand and may delay the show through the awaiter it
// returns.
void FullScreenLoader::RunTrigger(const std::string& scene, TriggerCallback callback, PreProcessFunction preProcess,
                                  const TriggerParams& triggerParams) {
    runtime::OrvanSyncContext::CheckOrvanContext();
    const std::int64_t triggerTime = Utils::GameTime::GetTimestamps();
    TriggerCallback report = Reporting(scene, triggerTime, std::move(callback));
    ErrorPtr error;
    if (!CanTriggerFullscreenAd(triggerParams, error)) {
        CallFullScreenTriggerEvent(scene, nullptr);
        // The preprocess step still learns that nothing will be shown. Its awaiter is ignored,
        // since there is no show to delay.
        if (preProcess) {
            (void)preProcess(false);
        }
        report(false, error);
        return;
    }
    std::shared_ptr<AbsFullScreenAd> ad = TryGetAd();
    CallFullScreenTriggerEvent(scene, ad);
    AwaiterPtr awaiter = preProcess ? preProcess(ad != nullptr) : nullptr;
    auto self = shared_from_this();
    // Copies the loader, the ad and the report, so all three survive until a pending awaiter
    // completes.
    auto proceed = [self, ad, scene, report] {
        if (ad) {
            self->ShowFullScreenAd(ad, scene, report);
            return;
        }
        // The caller hears of the failure at once; the load that follows serves a later trigger,
        // not this one.
        report(false, Error(MediationError::ByNoCacheWhenTrigger));
        self->StartLoad(scene);
    };
    // With no awaiter, or one already completed, the show happens inside this call. Otherwise it
    // waits for NotifyCompletion.
    if (awaiter && !awaiter->IsCompleted()) {
        awaiter->OnCompleted(proceed);
    } else {
        proceed();
    }
}

// Used by the progress path, where the trigger event has to wait until an ad turns up.
void FullScreenLoader::ShowFullScreenAdWithTriggerEvent(const std::shared_ptr<AbsFullScreenAd>& ad,
                                                        const std::string& scene, TriggerCallback callback) {
    CallFullScreenTriggerEvent(scene, ad);
    ShowFullScreenAd(ad, scene, std::move(callback));
}

namespace {

/// One show's reports: the first of closed, failed and the focus fallback wins.
struct ShowState {
    bool hasCallback = false;
    // Decides what a close means. Interstitials set it before the show; rewarded ads set it when
    // the reward event comes.
    bool earned = false;
    std::shared_ptr<CancellationWaitForSeconds> fallbackWait;
    TriggerCallback callback;

    void Report(bool success, const ErrorPtr& error) {
        if (hasCallback) {
            return;
        }
        // Set before the callback runs, so a callback that leads to another report finds this one
        // already made.
        hasCallback = true;
        if (fallbackWait) {
            // Ends the focus wait early, and FocusFallback then leaves without calling its expiry
            // handler.
            fallbackWait->Cancel();
        }
        // Moving the callback out frees whatever it captured as soon as the report is over, even
        // though ad events may keep this state alive longer.
        auto report = std::move(callback);
        callback = nullptr;
        if (report) {
            report(success, error);
        }
    }
};

} // namespace

// Covers a network that sends no close callback after the game regains focus. Holds the wait and a
// closure, not the loader.
engine::Routine LoaderRoutines::FocusFallback(std::shared_ptr<CancellationWaitForSeconds> wait,
                                              std::function<void()> expired) {
    engine::WaitWhile hold = wait->AsInstruction();
    co_yield hold;
    // The wait ends both when its time is up and when it is cancelled; just the first case counts
    // as expiry.
    if (!wait->Canceled()) {
        expired();
    }
}

void FullScreenLoader::ShowFullScreenAd(const std::shared_ptr<AbsFullScreenAd>& ad, const std::string& scene,
                                        TriggerCallback callback) {
    runtime::OrvanSyncContext::CheckOrvanContext();
    ExtraLocalParams::AttachAd(ad, _extraLocalParams);
    auto state = std::make_shared<ShowState>();
    state->callback = std::move(callback);
    // An ad without request parameters is treated as having the loader's own style.
    const ADStyle style = ad->ReqParam() ? ad->ReqParam()->Style : _adStyle;
    if (style == ADStyle::Reward) {
        ad->OnUserEarnedRewardEvent().Add([state](const RewardPtr&) { state->earned = true; });
    } else if (style == ADStyle::Interstitial) {
        // An interstitial has no reward to wait for, so closing it counts as success from the
        // start.
        state->earned = true;
    } else {
        // Thrown before the ad is held or shown.
        throw std::invalid_argument("Do not support AbsFullScreenAd");
    }
    // The loader holds the ad while it is showing, so a strong pointer in the ad's handlers would
    // make the two keep each other alive.
    std::weak_ptr<FullScreenLoader> weak = shared_from_this();
    // Used as an identity and not dereferenced. A shared_ptr here would make the ad own itself
    // through its own handler.
    const AbsFullScreenAd* shown = ad.get();
    ad->OnAdClosedEvent().Add([state, weak, scene, shown] {
        // A rewarded ad closed before its reward event reports a failure with code -1.
        if (state->earned) {
            state->Report(true, nullptr);
        } else {
            state->Report(false, Error(-1, "未等待到获取奖励"));
        }
        // The reload and release happen even if the focus fallback has already reported, because a
        // real close can still come later.
        if (auto loader = weak.lock()) {
            loader->StartLoad(scene);
            loader->ReleaseShown(shown);
        }
    });
    ad->OnAdFailedToShowEvent().Add([state, weak, scene, shown](const ErrorPtr& error) {
        // A missing network error becomes code -1 with empty text, so the callback gets an error
        // object either way.
        state->Report(false, error ? Error(error->GetCode(), error->GetMessage()) : Error(-1, ""));
        if (auto loader = weak.lock()) {
            loader->StartLoad(scene);
            loader->ReleaseShown(shown);
        }
    });
    FocusAnalysisUtils::SendEventWhenFocusAfterShowAd(ad);
    auto focusId = std::make_shared<int>(0);
    // Time for a late callback to arrive after focus returns: half a second for interstitials, one
    // and a half for rewarded ads.
    const float seconds = style == ADStyle::Interstitial ? 0.5f : 1.5f;
    *focusId = MediationBehavior::FocusChangedEvent().Add([state, focusId, seconds, style, scene](bool focused) {
        // Reacts to the first return of focus; a loss of focus leaves the subscription in place.
        if (!focused || *focusId == 0) {
            return;
        }
        MediationBehavior::FocusChangedEvent().Remove(std::exchange(*focusId, 0));
        auto wait = std::make_shared<CancellationWaitForSeconds>(seconds);
        // Stored in the state so that Report can cancel it when a close or failure arrives during
        // the wait.
        state->fallbackWait = wait;
        if (state->hasCallback) {
            return; // already reported: nothing to wait for
        }
        auto expired = [state, style, scene] {
            FunctionLogUtil::LogTriggerCallbackFromFocus(style, scene);
            // The fallback follows the same flag: an interstitial counts as shown, while a
            // rewarded ad without its reward reports the missing close callback.
            if (state->earned) {
                state->Report(true, nullptr);
            } else {
                state->Report(false, Error(MediationError::DelayOrMissingCloseCallback));
            }
        };
        Start(LoaderRoutines::FocusFallback(wait, expired));
    });
    // The loader takes a share of the ad, since the trigger's own reference may go when it
    // returns. This comes before Show, so an event raised inside Show finds the ad already held.
    _showingAds.push_back(ad);
    ad->Show(scene);
}

void FullScreenLoader::ReleaseShown(const AbsFullScreenAd* ad) {
    // Not inside the ad's own event: the ad may be the last owner of the event being raised.
    std::weak_ptr<FullScreenLoader> weak = shared_from_this();
    // Until the deferred step runs the list still owns the ad, so the captured address can't
    // belong to another ad. If the loader is gone, its list went with it.
    MediationBehavior::ExecuteInUpdate([weak, ad] {
        if (auto loader = weak.lock()) {
            loader->ReleaseShownNow(ad);
        }
    });
}

void FullScreenLoader::ReleaseShownNow(const AbsFullScreenAd* ad) {
    std::erase_if(_showingAds, [ad](const std::shared_ptr<AbsFullScreenAd>& held) { return held.get() == ad; });
}

void FullScreenLoader::CallFullScreenTriggerEvent(const std::string& triggerScene,
                                                  const std::shared_ptr<AbsFullScreenAd>& ad) {
    int l1 = _adCacheHolder.L1CachedCount();
    int l2 = _adCacheHolder.L2CachedCount();
    if (ad) {
        // The taken ad counts again: the text describes the cache as the trigger found it.
        (ad->DispatchSource() == DispatchSource::Result ? l1 : l2) += 1;
    }
    // With one L1 and two L2 ads left after a Result ad was taken, the text is "2_2". With no ad
    // taken, the same cache gives "1_2".
    const std::string cacheInfo = std::to_string(l1) + "_" + std::to_string(l2);
    // Counts as loading during the pauses of the retry loop as well as during a single open
    // request.
    MediationAnalyticApi::CallFullScreenTriggerEvent(cacheInfo, _isAutoRetrying || _isAdRequesting, _adStyle,
                                                     triggerScene, _placementId, ad, _extraLocalParams);
}

// Interstitial and rewarded ---------------------------------------------------------------------------

void InterstitialLoader::Trigger(const std::string& scene, TriggerCallback callback, PreProcessFunction preProcess,
                                 TriggerParams triggerParams) {
    RunTrigger(scene, std::move(callback), std::move(preProcess), triggerParams);
}

// Called by SingleLoad. The extras are passed on by address and belong to the caller.
void InterstitialLoader::LoadAdImpl(const std::string& scene, FullScreenAdCallback onSingleLoadedEvent,
                                    SessionCallback onSessionCallback,
                                    const BaseMediation::ExtraParamsMap& extraParams) {
    (void)SorvelMediation::Instance().LoadInterstitial(scene, _placementId, std::move(onSingleLoadedEvent),
                                                       std::move(onSessionCallback), &extraParams);
}

void RewardLoader::Trigger(const std::string& scene, TriggerCallback callback) {
    // The default parameters are enough, because the background check applies to interstitials
    // alone.
    RunTrigger(scene, std::move(callback), nullptr, TriggerParams{});
}

void RewardLoader::LoadAdImpl(const std::string& scene, FullScreenAdCallback onSingleLoadedEvent,
                              SessionCallback onSessionCallback, const BaseMediation::ExtraParamsMap& extraParams) {
    (void)SorvelMediation::Instance().LoadReward(scene, _placementId, std::move(onSingleLoadedEvent),
                                                 std::move(onSessionCallback), &extraParams);
}

// Shows an L1 ad at once if there is one; otherwise starts a load and lets Progress poll until the
// timeout. The returned token lets the caller give up in the meantime.
std::shared_ptr<ICancelToken> RewardLoader::TriggerWithProgress(const std::string& scene, float timeout,
                                                                std::function<void(float)> progressCallback,
                                                                TriggerCallback resultCallback) {
    runtime::OrvanSyncContext::CheckOrvanContext();
    const std::int64_t triggerTime = Utils::GameTime::GetTimestamps();
    auto token = std::make_shared<TriggerWithProgressToken>();
    TriggerCallback report = Reporting(scene, triggerTime, resultCallback);
    std::weak_ptr<FullScreenLoader> weak = shared_from_this();
    // Cancelling reports a failure to the caller even if the loader is gone; just the trigger
    // event is skipped then.
    token->Register([weak, scene, report] {
        if (auto loader = std::static_pointer_cast<RewardLoader>(weak.lock())) {
            loader->CallFullScreenTriggerEvent(scene, nullptr);
        }
        report(false, Error(MediationError::ByCancelWithUser));
    });
    ErrorPtr error;
    if (!CanTriggerFullscreenAd(TriggerParams{}, error)) {
        // Each path that ends without a cancel completes the token: this refusal, the immediate
        // show, a successful poll and the timeout.
        token->NotifyComplete();
        CallFullScreenTriggerEvent(scene, nullptr);
        report(false, error);
        return token;
    }
    if (auto ad = TryGetL1CachedAd()) {
        if (progressCallback) {
            progressCallback(1.0f);
        }
        ShowFullScreenAdWithTriggerEvent(ad, scene, report);
        token->NotifyComplete();
        return token;
    }
    // Does nothing if the cache already counts as ready, which is possible without an L1 ad.
    // Progress can then still take any cached ad at the timeout.
    StartLoad(scene);
    // Ads shown or missing at the poll go to the caller's callback directly, without the log line.
    Start(LoaderRoutines::Progress(std::static_pointer_cast<RewardLoader>(shared_from_this()), scene, timeout,
                                   std::move(progressCallback), std::move(resultCallback), token));
    return token;
}

// Runs once per frame and owns the loader until it ends. L1 ads are looked for during the wait;
// other cached ads are accepted at the timeout.
engine::Routine LoaderRoutines::Progress(std::shared_ptr<RewardLoader> self, std::string scene, float timeout,
                                         std::function<void(float)> progressCallback, TriggerCallback report,
                                         std::shared_ptr<RewardLoader::TriggerWithProgressToken> token) {
    float elapsed = 0;
    float sincePoll = 0;
    while (true) {
        // Leaves without a report, because the handler registered on the token has already made
        // it.
        if (token->IsCancelled()) {
            co_return;
        }
        // Unscaled time keeps the timeout running when the game slows down or stops its own clock.
        const float delta = engine::Time::unscaledDeltaTime();
        elapsed += delta;
        sincePoll += delta;
        if (progressCallback) {
            // With a timeout of 10 and 4 seconds elapsed the callback gets 0.4. A timeout of zero
            // or less gives 1 and avoids the division.
            progressCallback(std::clamp(timeout > 0 ? elapsed / timeout : 1.0f, 0.0f, 1.0f));
        }
        // The cache is asked about once a second, while progress is reported each frame.
        if (sincePoll > 1.0f) {
            sincePoll = 0;
            if (auto ad = self->TryGetL1CachedAd()) {
                self->ShowFullScreenAdWithTriggerEvent(ad, scene, report);
                token->NotifyComplete();
                co_return;
            }
        }
        // With a timeout of 0 the first pass falls through, so the cache is tried at once without
        // a yield.
        if (elapsed < timeout) {
            co_yield nullptr;
            continue;
        }
        // The last try takes from the whole cache, so an ad passed over by the L1 polls can still
        // be shown.
        if (auto ad = self->TryGetAd()) {
            self->ShowFullScreenAdWithTriggerEvent(ad, scene, report);
        } else {
            self->CallFullScreenTriggerEvent(scene, nullptr);
            // This is the caller's own callback, not the logging wrapper, so it can be empty.
            if (report) {
                report(false, Error(MediationError::ByNoCacheWhenTrigger));
            }
        }
        token->NotifyComplete();
        co_return;
    }
}

// Banners ----------------------------------------------------------------------------------------------

ADSize BannerLoader::ProvideAdSize() {
    // The size follows the device: pads get the leaderboard, others the standard banner.
    return SorvelMediation::Instance().IsPadDevice() ? ADSize::LeaderBoard : ADSize::Banner;
}

// Changes the default load size and also the size whose margins SetVerticalMargins sets, since
// both ask this method.
ADSize MRecLoader::ProvideAdSize() { return ADSize::MediumRectangle; }

bool BannerLoader::LibraryInitialized() const { return SorvelMediation::Instance().IsInitialSucceed(); }

void BannerLoader::LoadBannerImpl(const std::string& scene, const ADSize& adSize, SessionCallback onSessionCallback) {
    SorvelMediation::Instance().LoadBanner(scene, _placementId, adSize, _position, std::move(onSessionCallback));
}

void BannerLoader::WithExtraLocalParams(std::shared_ptr<OrvanMediation::ExtraLocalParams> localParams) {
    // Kept for an ad that arrives later; one already loaded gets the new parameters right away.
    _extraLocalParams = std::move(localParams);
    if (_bannerAd) {
        ExtraLocalParams::AttachAd(_bannerAd, _extraLocalParams);
    }
}

void BannerLoader::Load(const std::string& scene, std::optional<ADSize> adSize) {
    // The size is settled here and stays the same through all retries. A size given by the caller
    // wins over the default.
    Start(LoaderRoutines::Banner(shared_from_this(), scene, adSize ? *adSize : ProvideAdSize()));
}

// Retries until the loader holds a banner, then applies the visibility asked for in the meantime.
engine::Routine LoaderRoutines::Banner(std::shared_ptr<BannerLoader> self, std::string scene, ADSize adSize) {
    // A banner already loaded is reused: the call sends no request and just brings the visibility
    // up to date.
    if (self->_bannerAd) {
        self->SyncBannerState(scene);
        co_return;
    }
    // A load during a running retry is ignored, along with its scene and size; the first call's
    // values stay in use.
    if (!self->LibraryInitialized() || self->_autoRetrying) {
        co_return;
    }
    self->_autoRetrying = true;
    int n = 1;
    while (true) {
        MediationAnalyticApi::CallLoadAdEventSingle(ADStyle::Banner);
        auto done = std::make_shared<bool>(false);
        std::weak_ptr<BannerLoader> weak = self;
        self->LoadBannerImpl(scene, adSize, [weak, done](const SessionResult& result) {
            auto loader = weak.lock();
            // The first banner is kept, so a further result can't replace one that may already be
            // on screen. A failed session falls through and ends the wait.
            if (loader && result.Success && result.GetResult() && !loader->_bannerAd) {
                loader->_bannerAd = std::dynamic_pointer_cast<AbsBannerAd>(result.GetResult());
            }
            *done = true;
        });
        auto finished = [done] { return *done; };
        engine::WaitUntil session(finished);
        co_yield session;
        if (self->_bannerAd) {
            break;
        }
        // No pause precedes the first request. Failed sessions are followed by pauses of 2, 4, 8,
        // 16, 32 and 64 seconds, then 64 each time.
        const engine::WaitForSecondsRealtime wait{static_cast<float>(std::min(64, 1 << n))};
        co_yield wait;
        // A banner may have been stored during the pause; asking again would be needless.
        if (self->_bannerAd) {
            break;
        }
        if (n < 6) {
            ++n;
        }
    }
    self->SyncBannerState(scene);
    self->_autoRetrying = false;
}

void BannerLoader::SyncBannerState(const std::string& scene) {
    ExtraLocalParams::AttachAd(_bannerAd, _extraLocalParams);
    // One flag holds what was asked for, the other what was done. ShowBanner before the load
    // leaves them different, and this is where the banner finally appears.
    if (_meanBannerShown == _bannerShown) {
        return;
    }
    if (!_meanBannerShown) {
        if (_bannerAd) {
            _bannerAd->Hide();
        }
        _bannerShown = false;
        return;
    }
    // The shown flag changes only together with a real Show, so without an ad the wish stays open
    // for a later sync.
    if (_bannerAd) {
        _bannerAd->Show(scene);
        _bannerShown = true;
    }
}

void BannerLoader::ShowBanner(const std::string& scene) {
    ExtraLocalParams::AttachAd(_bannerAd, _extraLocalParams);
    // Recorded even with no ad yet, so the banner appears once it has loaded.
    _meanBannerShown = true;
    // A banner already on screen isn't shown again, so a new scene has no effect until it has been
    // hidden.
    if (!_bannerShown && _bannerAd) {
        _bannerAd->Show(scene);
        _bannerShown = true;
    }
}

void BannerLoader::HideBanner() {
    // Hiding before the load has finished withdraws an earlier wish: the banner is loaded but
    // stays off screen.
    _meanBannerShown = false;
    if (_bannerShown && _bannerAd) {
        _bannerAd->Hide();
        _bannerShown = false;
    }
}

// Margins are set by size rather than on the ad, so no banner has to be loaded first. A size
// passed to Load isn't considered here.
void BannerLoader::SetVerticalMargins(std::int32_t top, std::int32_t bottom) {
    PluginManagerHelper::SetVerticalMargins(ProvideAdSize(), top, bottom);
}

} // namespace OrvanMediation
