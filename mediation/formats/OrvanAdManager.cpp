/*
 * Decides when the game may show a full-screen ad, drives the ad library's loaders and hands
 * control back to the game afterwards. Init starts the library and loads the placements; the two
 * interstitial triggers ask the gate, then either run the caller's continuation at once or arm
 * waitingForResult and start the loader. From there the loader's result and the return of focus
 * compete to finish, and the flag lets just one of them pass on the continuation. Closed
 * interstitials and earned rewards both restart the cool-down and clear the first-ad flag. The
 * state is static, so the flag describes one pending interstitial at a time.
 */
#include "mediation/formats/OrvanAdManager.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Routine.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidPlayerStandIn.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/play/PlayServices.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/core/AdRevenuePaidInfo.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/core/NumberText.h"
#include "mediation/engine/facade/MediationBehavior.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/formats/ActivityLifeObserver.h"
#include "mediation/formats/AdRulesServices.h"

#include <charconv>
#include <exception>
#include <map>

namespace game::ads {

using OrvanMediation::AwaiterPtr;
using OrvanMediation::ErrorPtr;
using OrvanMediation::OMSyncContextAwaiter;

namespace {

// A null pointer means the loader has not been made yet; the accessors fill it on demand.
struct Loaders {
    std::shared_ptr<OrvanMediation::BannerLoader> banner;
    std::shared_ptr<OrvanMediation::InterstitialLoader> interstitial;
    std::shared_ptr<OrvanMediation::RewardLoader> reward;
};

// Built on the first call rather than at program start, so static initialisers elsewhere can reach
// it whatever order they run in.
Loaders& State() {
    static Loaders loaders;
    return loaders;
}

/// The ad manager's own handlers on the game's focus event, by id.
std::map<int, EventCallback<bool>>& FocusHandlers() {
    // Keeps a copy of each callback added to FocusEvent, because removal has to hand that callback
    // back to the event.
    static std::map<int, EventCallback<bool>> handlers;
    return handlers;
}

// Ids start at 1 so that 0 stays free: SubscribeFocus returns 0 when nothing was subscribed.
int g_nextFocusId = 1;
// 0 means no listener is registered. Init and ResetForTests use it to add and remove the listener
// once.
int g_winnerSubscription = 0;

// Returns a reference, so assigning through it changes the foundation's own flag and not a copy.
bool& IsFirst() { return *game::AdRulesDoor::isFirst; }

// A null error gives an empty string; otherwise code and message, such as "3 no fill".
std::string ErrorText(const ErrorPtr& error) {
    return error ? std::to_string(error->GetCode()) + " " + error->GetMessage() : std::string();
}

// The parameters are taken by value because the coroutine outlives the call that created it. A
// zero or negative delay still yields once before the action runs.
engine::Routine AfterRealSeconds(float seconds, std::function<void()> action) {
    if (seconds > 0) {
        const engine::WaitForSecondsRealtime wait{seconds};
        co_yield wait;
    } else {
        co_yield nullptr;
    }
    action();
}

} // namespace

// Makes the loader on first use and hands out a reference to the shared object. The reference must
// not be kept across UseLoadersForTests or ResetForTests, which replace the owner. The type is
// written with its namespace because inside the class the plain name means this method.
OrvanMediation::BannerLoader& OrvanAdManager::BannerLoader() {
    auto& loader = State().banner;
    if (!loader) {
        loader = std::make_shared<OrvanMediation::BannerLoader>(BannerPlacement, OrvanMediation::ADPosition::Bottom);
    }
    return *loader;
}

OrvanMediation::InterstitialLoader& OrvanAdManager::InterstitialLoader() {
    auto& loader = State().interstitial;
    if (!loader) {
        loader = std::make_shared<OrvanMediation::InterstitialLoader>(InterstitialPlacement);
    }
    return *loader;
}

OrvanMediation::RewardLoader& OrvanAdManager::RewardLoader() {
    auto& loader = State().reward;
    if (!loader) {
        loader = std::make_shared<OrvanMediation::RewardLoader>(RewardPlacement);
    }
    return *loader;
}

void OrvanAdManager::UseLoadersForTests(std::shared_ptr<OrvanMediation::BannerLoader> banner,
                                        std::shared_ptr<OrvanMediation::InterstitialLoader> interstitial,
                                        std::shared_ptr<OrvanMediation::RewardLoader> reward) {
    // Replaces all three at once. A null argument is allowed: the matching accessor then makes the
    // real loader on its next call.
    State() = Loaders{std::move(banner), std::move(interstitial), std::move(reward)};
}

void OrvanAdManager::ResetForTests() {
    // Must come before the id counter restarts. A handler left in the map under id 1 would make
    // the next emplace with id 1 do nothing, and the new handler could then not be removed.
    ClearFocusCallback();
    g_nextFocusId = 1;
    State() = Loaders{};
    _interstitialInterval = 0;
    _intersBegin = 0;
    waitingForResult = false;
    _lastGateReason.clear();
    // Clearing the id as well lets the next Init subscribe again.
    if (g_winnerSubscription != 0) {
        OrvanMediation::SorvelMediation::Instance().RemoveOnWinnerAdLoadedEvent(g_winnerSubscription);
        g_winnerSubscription = 0;
    }
}

namespace {
const engine::ResetOnce resetOrvanAdManager{"game::ads::OrvanAdManager", [] { OrvanAdManager::ResetForTests(); }};
} // namespace

void OrvanAdManager::Report(const std::string& line) { hooks::Call(AdRulesServices::Get().Report, line); }

// Keeps an exception in game code from escaping into the ad callbacks, so the steps after the
// call, such as dropping focus handlers and restarting the cool-down, still run. An empty action
// is simply skipped.
void OrvanAdManager::RunSafely(const Action& action) {
    if (!action) {
        return;
    }
    try {
        action();
    } catch (const std::exception& error) {
        engine::Console::LogWarning(std::string("[OrvanAdManager] the continuation failed: ") + error.what());
    } catch (...) {
        engine::Console::LogWarning("[OrvanAdManager] the continuation failed");
    }
}

// Start-up ---------------------------------------------------------------------------------------------

void OrvanAdManager::Init() {
    auto& facade = OrvanMediation::SorvelMediation::Instance();
    if (facade.IsInitialSucceed()) {
        return;
    }
    // Init can be called again while the library has not yet succeeded; without this check each
    // retry would add another listener and count every winner more than once.
    if (g_winnerSubscription == 0) {
        g_winnerSubscription = facade.AddOnWinnerAdLoadedEvent(&OrvanAdManager::Instance_OnAdLoadedEvent);
    }
    facade.SetDebugMode(Quenmark::Log::DEBUG());
    facade.InitializeAsync([](const std::vector<OrvanMediation::Core::Platform>& platforms) {
        // The callback also arrives when start-up did not succeed, so the facade is asked again
        // before anything is loaded.
        if (!OrvanMediation::SorvelMediation::Instance().IsInitialSucceed()) {
            return;
        }
        std::string names;
        for (auto platform : platforms) {
            names += (names.empty() ? "" : ",") + OrvanMediation::ToString(platform);
        }
        Quenmark::Log::I("初始化成功，平台有：" + names);
        BannerLoader().Load("Init");
        RewardLoader().Load("Init");
        InterstitialLoader().Load("Init");
    });
    OrvanMediation::ActivityLifeObserver::StartWatch();
}

void OrvanAdManager::ClosePlayerActivity() {
    try {
        const engine::AndroidJavaClass player(engine::AndroidPlayerStandIn::kClass);
        const auto activity = player.GetStatic<engine::AndroidJavaObject>("currentActivity");
        if (!activity.IsNull()) {
            activity.Call("finish");
        }
    } catch (const std::exception& error) {
        // No engine player on this side of the bridge: nothing to finish.
        engine::Console::LogError(std::string("ClosePlayerActivity: ") + error.what());
    }
}

// Sets the cool-down in seconds: 30 for group A, 60 for the other groups. ReadRemoteConfigResult
// writes the same field, so whichever runs last wins.
void OrvanAdManager::ConfigAdCD(ExperimentGroup experimentGroup) {
    _interstitialInterval = experimentGroup == ExperimentGroup::A ? 30 : 60;
}

void OrvanAdManager::ReadRemoteConfigResult() {
    const auto& value = OrvanMediation::FormatServices::Get().RemoteConfigValue;
    if (!value) {
        return;
    }
    const auto text = hooks::Call(value, "interstitial_deltatime", 1);
    std::int64_t seconds = 0;
    // from_chars reads leading digits and ignores the rest, so "45s" gives 45. Empty, non-numeric
    // or out-of-range text reports an error and the present cool-down stays.
    if (text && std::from_chars(text->data(), text->data() + text->size(), seconds).ec == std::errc()) {
        _interstitialInterval = static_cast<int>(seconds);
    }
}

bool OrvanAdManager::IsPadDevice() { return OrvanMediation::SorvelMediation::Instance().IsPadDevice(); }

// The gate -------------------------------------------------------------------------------------------

bool OrvanAdManager::Gate(bool isFore, std::string& reason) {
    // The checks run from the strongest refusal to the weakest, and the first that applies
    // supplies the reason. The reason is filled in for a yes as well, since the triggers report it
    // either way.
    if (hooks::Ask(AdRulesServices::Get().HaveFreeAD)) {
        reason = "no-ads purchase";
        return false;
    }
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        reason = "no player profile";
        return false;
    }
    const bool groupC = ExperimentModule::ADExperiment == ExperimentGroup::C;
    // All four conditions must hold to refuse: a second app start, or the flag set further down,
    // is enough to get past this check.
    if (groupC && !role->ExperimentCShowAD() && role->AppOpenCount() <= 1 && role->IsActive) {
        reason = "new player of group C";
        return false;
    }
    // Group C starts at level 5, the others at level 3. A top level of 4 therefore passes in group
    // A and is refused in group C.
    const int gate = groupC ? 5 : 3;
    if (role->TopestLevel() < gate) {
        reason = "top level " + std::to_string(role->TopestLevel()) + " below the gate " + std::to_string(gate);
        return false;
    }
    // Set as soon as the level check is passed, even if the star or cool-down check below still
    // says no.
    if (groupC) {
        role->SetExperimentCShowAD(true);
    }
    // Only a player currently on the gate level itself needs a star there. With a gate of 3, level
    // 3 without a star is refused, while level 4 is not asked.
    if (role->CurrentLevel == gate) {
        const auto record = LevelResources::SearchLevelInfo(gate);
        if (!record || record->Star() == 0) {
            reason = "gate level " + std::to_string(gate) + " without stars";
            return false;
        }
    }
    // Skips the cool-down alone; the purchase, profile, level and star checks above have already
    // been applied.
    if (isFore) {
        reason = "first of the run";
        return true;
    }
    // With a cool-down of 60 begun at second 100, second 112 gives "cool-down 12 of 60 s", and
    // second 160 is the first that is due.
    const std::int64_t since = OrvanMediation::Utils::GameTime::GetTimeSeconds() - _intersBegin;
    const bool due = since >= _interstitialInterval;
    reason = due ? "cool-down over"
                 : "cool-down " + std::to_string(since) + " of " + std::to_string(_interstitialInterval) + " s";
    return due;
}

bool OrvanAdManager::ShouldInterstitial(bool isFore) {
    std::string reason;
    const bool due = Gate(isFore, reason);
    // Stored for the triggers, which read it straight after this call to build their report line.
    _lastGateReason = std::move(reason);
    return due;
}

// Focus handlers -------------------------------------------------------------------------------------

int OrvanAdManager::SubscribeFocus(std::function<void(int id, bool focused)> handler) {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) {
        return 0;
    }
    const int id = g_nextFocusId++;
    auto callback =
        EventCallback<bool>::From([id, handler = std::move(handler)](const bool& focused) { handler(id, focused); });
    FocusHandlers().emplace(id, callback);
    manager->FocusEvent.Add(callback);
    return id;
}

// An unknown id is ignored, so handlers may unsubscribe even after ClearFocusCallback has already
// dropped them.
void OrvanAdManager::UnsubscribeFocus(int id) {
    auto& handlers = FocusHandlers();
    auto found = handlers.find(id);
    if (found == handlers.end()) {
        return;
    }
    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        manager->FocusEvent.Remove(found->second);
    }
    handlers.erase(found);
}

void OrvanAdManager::ClearFocusCallback() {
    // Only the ad manager's own handlers: other parts of the game may listen to the focus too.
    auto handlers = std::move(FocusHandlers());
    // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
    FocusHandlers().clear();
    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        for (const auto& [id, callback] : handlers) {
            manager->FocusEvent.Remove(callback);
        }
    }
}

// Finishes a pending interstitial when the game regains focus, in case that happens before the
// loader's result. Losing focus leaves the handler in place; the first gain uses it up, whether or
// not anything was still waiting.
void OrvanAdManager::RegisterFocused(Action action) {
    SubscribeFocus([action = std::move(action)](int id, bool focused) {
        if (!focused) {
            return;
        }
        if (waitingForResult) {
            // Cleared before the continuation runs, so that a later result finds nothing to finish
            // and does not run it a second time.
            waitingForResult = false;
            Report("ad focus regained: the game goes on");
            // The hook gets the first chance to take the continuation; it runs here only if the
            // hook answers no.
            if (!hooks::Ask(FoundationServices::Get().OnCloseInterAD, action)) {
                RunSafely(action);
            }
        }
        UnsubscribeFocus(id);
    });
}

void OrvanAdManager::CloseUiADLoading(bool) { hooks::Call(FoundationServices::Get().CloseWindow, AdLoadingWindow); }

// Interstitials --------------------------------------------------------------------------------------

void OrvanAdManager::InterstitialWithExtraLocalParams(int level) {
    InterstitialLoader().WithExtraLocalParams(
        OrvanMediation::ExtraLocalParams::Create()->CurrentLid("rid_" + std::to_string(level)));
}

void OrvanAdManager::LoadInterstitial(const std::string& scene) { InterstitialLoader().Load(scene); }

void OrvanAdManager::BeginInterstitial() { _intersBegin = OrvanMediation::Utils::GameTime::GetTimeSeconds(); }

// A refused request runs the action before returning. Otherwise it runs later, from the focus
// handler or the result callback, whichever comes first.
void OrvanAdManager::TriggerInterstitial(const std::string& scene, Action action, bool isFore) {
    const bool due = ShouldInterstitial(isFore);
    Report("ad interstitial " + scene + ": " + (due ? "due (" : "not due (") + _lastGateReason + ")");
    if (!due) {
        RunSafely(action);
        return;
    }
    const RoleComponent* role = GameManager::Role();
    // The id names the level after the current one: CurrentLevel 4 sends "rid_5". It is set before
    // Trigger so that it accompanies this request.
    InterstitialWithExtraLocalParams((role != nullptr ? role->CurrentLevel : 0) + 1);
    waitingForResult = true;
    auto preProcess = [action](bool hasAd) -> AwaiterPtr {
        if (hasAd) {
            RegisterFocused(action);
        }
        return nullptr;
    };
    auto result = [action, scene](bool success, const ErrorPtr& error) {
        Report("ad interstitial " + scene + ": " + (success ? "closed" : "not shown (" + ErrorText(error) + ")"));
        // False when the focus handler has already finished the wait; then only the cleanup below
        // remains.
        if (waitingForResult) {
            const bool offered = success && hooks::Ask(FoundationServices::Get().OnCloseInterAD, action);
            waitingForResult = false;
            if (!offered) {
                RunSafely(action);
            }
        }
        // Removes a focus handler that never fired, which would otherwise react to a later,
        // unrelated ad.
        ClearFocusCallback();
        // A failed attempt leaves the cool-down and the first-ad flag as they were, so the next
        // request is not delayed by it.
        if (success) {
            BeginInterstitial();
            IsFirst() = false;
        }
    };
    OrvanMediation::TriggerParams params;
    params.ignoreBackgroundTriggerCheck = true;
    InterstitialLoader().Trigger(scene, result, preProcess, params);
}

void OrvanAdManager::LoadingTriggerInterstitial(const std::string& scene, Action action, bool isFore) {
    const bool due = ShouldInterstitial(isFore);
    Report("ad interstitial " + scene + ": " + (due ? "due (" : "not due (") + _lastGateReason + ")");
    if (!due) {
        RunSafely(action);
        return;
    }
    waitingForResult = true;
    const RoleComponent* role = GameManager::Role();
    InterstitialWithExtraLocalParams((role != nullptr ? role->CurrentLevel : 0) + 1);
    // Shared by both callbacks: it tells the result whether preProcess had an ad, and so whether
    // the action has already been run.
    auto handedAd = std::make_shared<bool>(false);
    auto preProcess = [action, handedAd](bool hasAd) -> AwaiterPtr {
        if (!hasAd) {
            RunSafely(action);
            return nullptr;
        }
        *handedAd = true;
        RegisterFocused(action);
        game::OpenWindow(std::string(AdLoadingWindow));
        // Returned to the loader as the thing to wait for; it completes once the loading window
        // has been up for LoadingWindowSeconds.
        AwaiterPtr awaiter = OMSyncContextAwaiter::Create();
        auto later = [awaiter] {
            // Subscribed only after the wait, so focus changes during it do not close the window.
            // The first change after that closes it, in either direction, and the handler removes
            // itself first.
            SubscribeFocus([](int id, bool focused) {
                UnsubscribeFocus(id);
                CloseUiADLoading(focused);
            });
            awaiter->NotifyCompletion();
        };
        OrvanMediation::MediationBehavior::Instance()->StartCoroutine(AfterRealSeconds(LoadingWindowSeconds, later));
        return awaiter;
    };
    auto result = [action, scene, handedAd](bool success, const ErrorPtr& error) {
        Report("ad interstitial " + scene + ": " + (success ? "closed" : "not shown (" + ErrorText(error) + ")"));
        hooks::Call(FoundationServices::Get().CloseWindow, AdLoadingWindow);
        if (waitingForResult) {
            if (success) {
                if (!hooks::Ask(FoundationServices::Get().OnCloseInterAD, action)) {
                    RunSafely(action);
                }
            } else if (*handedAd) {
                // Without an ad preProcess ran the action itself, so running it here again would
                // continue the game twice.
                RunSafely(action);
            }
        }
        waitingForResult = false;
        ClearFocusCallback();
        if (success) {
            BeginInterstitial();
            IsFirst() = false;
        }
    };
    InterstitialLoader().Trigger(scene, result, preProcess, OrvanMediation::TriggerParams{true});
}

// Rewarded -------------------------------------------------------------------------------------------

void OrvanAdManager::RewardWithExtraLocalParams(const std::string& lid) {
    RewardLoader().WithExtraLocalParams(OrvanMediation::ExtraLocalParams::Create()->CurrentLid(lid));
}

// The analytics event is sent when the reward is requested, whatever the outcome of the ad.
void OrvanAdManager::RewardProgress(const std::string& scene, float timeout,
                                    std::function<void(float)> progressCallback,
                                    std::function<void(bool)> resultCallback, int from, int levelId) {
    Analytics::Get().SendMotivateEvent(from, levelId);
    TriggerReward(scene, timeout, std::move(progressCallback), std::move(resultCallback), true);
}

void OrvanAdManager::TriggerReward(const std::string& scene, float timeout, std::function<void(float)> progressCallback,
                                   std::function<void(bool)> resultCallback, bool waiting) {
    // Held by shared pointer because the report callback may be copied; every copy must see the
    // same flag.
    auto hasCalled = std::make_shared<bool>(false);
    const std::string arg = waiting ? "TriggerWithProgress" : "trigger";
    auto report = [resultCallback = std::move(resultCallback), hasCalled, arg, scene](bool earned,
                                                                                      const ErrorPtr& error) {
        // A repeated result is only counted in analytics, so the player is not rewarded twice for
        // one request.
        if (*hasCalled) {
            Analytics::Get().SendEvent("RewardTwice", "arg", arg);
            return;
        }
        Report("ad reward " + scene + ": " + (earned ? "earned" : "not earned (" + ErrorText(error) + ")"));
        if (resultCallback) {
            try {
                resultCallback(earned);
            } catch (...) {
                engine::Console::LogWarning("[OrvanAdManager] the reward callback failed");
            }
        }
        *hasCalled = true;
        // An earned reward counts as a full-screen ad and pushes the next interstitial back by a
        // whole cool-down.
        if (earned) {
            BeginInterstitial();
            IsFirst() = false;
        }
    };
    // Without waiting, the timeout and the progress callback are not used.
    if (waiting) {
        (void)RewardLoader().TriggerWithProgress(scene, timeout, std::move(progressCallback), report);
    } else {
        RewardLoader().Trigger(scene, report);
    }
}

// Banner ---------------------------------------------------------------------------------------------

void OrvanAdManager::BannerWithExtraLocalParams(int level) {
    const std::string lid = level == -1 ? std::string("outside") : "rid_" + std::to_string(level);
    BannerLoader().WithExtraLocalParams(OrvanMediation::ExtraLocalParams::Create()->CurrentLid(lid));
}

void OrvanAdManager::ShowBanner(const std::string& scene) {
    if (hooks::Ask(play::PlayServices::Get().IsLoadUIShown)) {
        return;
    }
    const RoleComponent* role = GameManager::Role();
    // A missing profile counts as level 0, which hides the banner in group C but not in the other
    // groups. Group C sees its first banner at top level 10.
    const int topest = role != nullptr ? role->TopestLevel() : 0;
    if (ExperimentModule::ADExperiment == ExperimentGroup::C && topest <= 9) {
        return;
    }
    if (hooks::Ask(AdRulesServices::Get().HaveFreeAD)) {
        return;
    }
    BannerLoader().ShowBanner(scene);
}

void OrvanAdManager::DisableBanner() { BannerLoader().HideBanner(); }

// Value recorder -------------------------------------------------------------------------------------

void OrvanAdManager::Instance_OnAdLoadedEvent(const OrvanMediation::AdInfo& info) {
    // A rank of -1 stands for not ranked yet; once there is a rank, further winners are ignored.
    if (!info.AdValue || hooks::CallOr(AdRulesServices::Get().ValueRank, -1) != -1 || info.AdValue->Value <= 0) {
        return;
    }
    const int count = engine::PlayerPrefs::GetInt(KeyAdValueCount, 0);
    const int sum = engine::PlayerPrefs::GetInt(KeyAdAllValue, 0);
    // Two winners are added up, and the third triggers the ranking without its own value being
    // counted. The count stays at 2, so a rank that is still -1 is tried again with the next
    // winner.
    if (count >= 2) {
        hooks::Call(AdRulesServices::Get().InitValueRank);
        Report("ad value rank: " + std::to_string(hooks::CallOr(AdRulesServices::Get().ValueRank, -1)));
        return;
    }
    // Values are summed in thousandths of the reported unit: winners of 12000 and 7000 leave a sum
    // of 12 + 7 = 19 and a count of 2.
    const auto added = static_cast<std::int32_t>(sum + info.AdValue->Value / 1000);
    engine::PlayerPrefs::SetInt(KeyAdAllValue, added);
    engine::PlayerPrefs::SetInt(KeyAdValueCount, count + 1);
    Report("ad value " + OrvanMediation::MicrosAsAmount(info.AdValue->Value) + " " + info.AdValue->CurrencyCode +
           " of " + OrvanMediation::ToString(info.AdStyle) + " " + OrvanMediation::ToString(info.PlatformId) +
           ": AdAllValue " + std::to_string(added) + ", AdValueCount " + std::to_string(count + 1));
}

} // namespace game::ads
