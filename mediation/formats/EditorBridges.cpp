/*
 * Simulates ad loading and showing under the ad clients, and supplies the platform client used
 * with them. A load needs the unit's entry from ConfigParams, then runs as a coroutine: on
 * Facebook a bidding step comes first, then the wait for the creative, then CreativeLoaded of the
 * banner or full-screen bridge, which reports to the owning client. A banner builds its view when
 * the creative arrives, a full-screen ad only when it is shown. The bridge holds its client
 * weakly, and the button and page handlers hold the bridge weakly, so outcomes go unreported once
 * either is gone.
 */
#include "mediation/formats/EditorBridges.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/Layout.h"
#include "engine/ui/Button.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/facade/MediationBehavior.h"
#include "mediation/formats/AdClients.h"
#include "mediation/formats/SimulatedAdViews.h"
#include "runtime/async/OrvanSyncContext.h"

#include <stdexcept>

namespace OrvanMediation {

namespace {

// The any holds exactly an ErrorPtr, not a pointer to SimpleErrorClient: any_cast matches the
// stored type exactly, so a receiver asking for ErrorPtr would otherwise fail.
std::any Error(const std::string& message) {
    return std::any(ErrorPtr(std::make_shared<SimpleErrorClient>(-1, message)));
}

void CheckMain() { runtime::OrvanSyncContext::CheckOrvanContext(); }

/// The template's tree, inactive; nothing (logged) when the template cannot be built.
engine::SceneObject* Build(const char* name) {
    SimulatedAdTemplates::RegisterComponents();
    try {
        // A standard exception ends here as null, so callers need only a null check and a broken
        // template does not unwind through a load routine or a Show call.
        return engine::Layout::Instantiate(SimulatedAdTemplates::PathOf(name), nullptr);
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("Simulated ad template ") + name + ": " + error.what());
        return nullptr;
    }
}

// Accepts null, so the result of a child lookup can be passed straight in. Null also comes back
// for an object without a Button.
engine::Button* ButtonOf(engine::SceneObject* object) {
    return object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
}

} // namespace

// ---- BaseEditorAdClientBridge ----

BaseEditorAdClientBridge::BaseEditorAdClientBridge(BaseAdClient& adClient)
    : _adClient(adClient.weak_from_this()), _platform(adClient.Platform()), _style(adClient.AdStyle()) {}

bool BaseEditorAdClientBridge::MonitorOn() { return hooks::Ask(FormatServices::Get().IsMonitorAdOn); }

bool BaseEditorAdClientBridge::BuildsViews() { return FormatHooks::Get().SimulatedBridges(); }

// Stays null for good if the client was not yet owned by a shared_ptr when the bridge was
// constructed, because weak_from_this is empty then.
std::shared_ptr<IAdMappingCallback> BaseEditorAdClientBridge::Target() const { return _adClient.lock(); }

void BaseEditorAdClientBridge::ConfigParams(const RequestParameter*, const AdParameter& adParam) {
    SingleMediumLoadMonitor monitor;
    // The extras are copied now. If the monitor is switched on only later, the entry still holds
    // zeros and false, so a load fails after a wait of 0 seconds until ConfigParams runs again.
    if (MonitorOn()) {
        const MediumExtras& extras = adParam.Medium().extra_data;
        monitor.BiddingLoadTime = extras.biddingLoadTime;
        monitor.BiddingSuccess = extras.biddingMonitorSuccess;
        monitor.Success = extras.monitorSuccess;
        monitor.LoadTime = extras.loadTime;
        monitor.ECpm = extras.returnECpm;
        monitor.ShowSuccess = extras.showSuccess;
    }
    _paramMapping.insert_or_assign(adParam.ReqSdkUnitId, std::pair{adParam, monitor});
}

// Throws std::out_of_range for an unknown unit. The reference points into the map, where a later
// ConfigParams overwrites the entry, so copy the data to keep one state across a wait.
const SingleMediumLoadMonitor& BaseEditorAdClientBridge::MonitorOf(const std::string& unitId) const {
    return _paramMapping.at(unitId).second;
}

double BaseEditorAdClientBridge::GetECpm(const std::string& unitId) const {
    const auto& entry = _paramMapping.at(unitId);
    // GetPaid multiplies this by 1000: an eCPM of 2.5 is reported as 2500, and one of 0.0125 as
    // 12, since the callers' integer cast drops the fraction.
    return MonitorOn() ? static_cast<double>(entry.second.ECpm) : static_cast<double>(entry.first.ECpm());
}

PluginAdPtr BaseEditorAdClientBridge::CreatePluginAd(const std::string& unitId) const {
    switch (_platform) {
    case Core::Platform::Facebook:
    case Core::Platform::Applovin:
    case Core::Platform::Adx: return std::make_shared<RevenuePluginAd>(GetECpm(unitId));
    // The lookup is made only for its exception: an unconfigured unit throws here just as it does
    // through GetECpm on the platforms above.
    default: (void)_paramMapping.at(unitId); return EmptyPluginAd::Instance();
    }
}

void BaseEditorAdClientBridge::SetExtraParameter(const std::string&, const std::string&, const std::string&) {
    CheckMain();
}
void BaseEditorAdClientBridge::NotifyWin() { CheckMain(); }
void BaseEditorAdClientBridge::NotifyLoss() { CheckMain(); }

void BaseEditorAdClientBridge::NotifyLoadAdCreative(const std::string& unitId) {
    CheckMain();
    // Goes straight to the creative. The bidding step is not repeated and the interception flag is
    // not consulted, so a held load can finish while interception stays on.
    StartRoutine(RequestAdCreative(unitId));
}

void BaseEditorAdClientBridge::NotifyNotLoadAdCreative(const std::string& unitId) {
    CheckMain();
    if (auto target = Target()) {
        target->OnAdFailedToLoad(unitId, Error("Monitor NotifyNotLoadAdCreative"));
    }
}

// The unit id is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the wait.
engine::Routine BaseEditorAdClientBridge::RequestAdCreative(std::string unitId) {
    std::weak_ptr<BaseEditorAdClientBridge> weak = weak_from_this();
    // Read once, so switching the monitor during the wait does not change which rules this load
    // follows. With the monitor off the wait is 1 second and the load cannot fail at the Success
    // check.
    const bool monitor = MonitorOn();
    co_yield engine::WaitForSecondsRealtime{monitor ? MonitorOf(unitId).LoadTime : 1.0f};
    // The bridge may have been destroyed during the wait, so no member may be touched before this
    // lock succeeds. The lock then keeps the bridge alive through the callbacks.
    auto self = weak.lock();
    if (!self) {
        co_return;
    }
    auto target = Target();
    if (monitor && !MonitorOf(unitId).Success) {
        if (target) {
            target->OnAdFailedToLoad(unitId, Error("Monitor loadSuccess : false"));
        }
        co_return;
    }
    CreativeLoaded(unitId, monitor, target);
}

void BaseEditorAdClientBridge::StartRoutine(engine::Routine routine) {
    MediationBehavior::Instance()->StartCoroutine(std::move(routine));
}

engine::Routine BaseEditorAdClientBridge::LoadRoutine(std::string unitId) {
    std::weak_ptr<BaseEditorAdClientBridge> weak = weak_from_this();
    if (_platform == Core::Platform::Facebook) {
        if (MonitorOn()) {
            // A copy, so a ConfigParams call during the bidding wait cannot change the outcome
            // halfway. With BiddingLoadTime 2 and LoadTime 3, the load result comes about 5
            // seconds after the start.
            const SingleMediumLoadMonitor monitor = MonitorOf(unitId);
            co_yield engine::WaitForSecondsRealtime{monitor.BiddingLoadTime};
            auto self = weak.lock();
            if (!self) {
                co_return;
            }
            auto target = Target();
            if (!monitor.BiddingSuccess) {
                if (target) {
                    // A lost bid is also a failed load, so both callbacks fire, the bidding one
                    // first, and the creative is never requested.
                    target->OnAdBiddingFailure(unitId, Error("Monitor biddingMonitorSuccess : false"));
                    target->OnAdFailedToLoad(unitId, Error("Monitor biddingMonitorSuccess : false"));
                }
                co_return;
            }
            if (target) {
                target->OnAdBiddingSuccess(unitId, std::any(CreatePluginAd(unitId)));
            }
        } else if (auto target = Target()) {
            // With the monitor off the bid succeeds without a wait, leaving only the creative's 1
            // second.
            target->OnAdBiddingSuccess(unitId, std::any(CreatePluginAd(unitId)));
        }
    }
    // The bidding optimisation decides when (and whether) the creative loads.
    if (_isInterceptAdCreativeRequest) {
        // The flag is read after the bidding callbacks, so a value they set still counts. The
        // routine ends without a load result; NotifyLoadAdCreative or NotifyNotLoadAdCreative has
        // to bring one.
        co_return;
    }
    co_yield RequestAdCreative(std::move(unitId));
}

// ---- EditorBannerAdClientBridge ----

EditorBannerAdClientBridge::~EditorBannerAdClientBridge() {
    // The view survives scene changes, so the bridge has to remove it itself. The engine is
    // checked first because a bridge can outlive it at shutdown.
    if (engine::Engine::HasCurrent() && _bannerObject.IsAlive()) {
        engine::Object::Destroy(_bannerObject.Get());
    }
}

void EditorBannerAdClientBridge::LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) {
    CheckMain();
    // Stored before the routine starts, because CreateBannerView reads them when the creative
    // arrives. A second LoadAd before then changes the size and position for both loads.
    _adSize = adSize;
    _position = position;
    StartRoutine(LoadRoutine(unitId));
}

void EditorBannerAdClientBridge::LoadAd(const std::string&) { throw NotSupportedError(""); }

bool EditorBannerAdClientBridge::IsReady(const std::string&) {
    CheckMain();
    // True even before a load; Show copes with a missing view by returning quietly.
    return true;
}

void EditorBannerAdClientBridge::Show(const std::string& unitId) {
    CheckMain();
    engine::SceneObject* banner = _bannerObject.Get();
    // A view already being destroyed counts as missing, so neither an impression nor revenue is
    // reported for it.
    if (banner == nullptr || banner->IsDestroying()) {
        return;
    }
    // Checked before activation, so a refused show leaves the banner as it was. The refusal is an
    // exception here, whereas the full-screen bridge reports it by callback.
    if (MonitorOn() && !MonitorOf(unitId).ShowSuccess) {
        throw NotSupportedError("Banner ShowSuccess must be true");
    }
    banner->SetActive(true);
    auto target = Target();
    if (!target) {
        return;
    }
    target->OnAdImpression(unitId);
    // Facebook banners report an impression but no paid event.
    if (Platform() != Core::Platform::Facebook) {
        target->OnAdPaid(unitId, static_cast<std::int64_t>(GetPaid(unitId)), "USD", std::any());
    }
}

void EditorBannerAdClientBridge::Hide(const std::string&) {
    CheckMain();
    if (_bannerObject.IsAlive()) {
        // Only deactivated, so a later Show can bring the same view back without a new load.
        _bannerObject->SetActive(false);
    }
}

void EditorBannerAdClientBridge::Destroy(const std::string& unitId) {
    CheckMain();
    if (!_bannerObject.IsAlive()) {
        // A repeated Destroy ends here, so the closing callback below fires once per view, whether
        // or not its detail page was open.
        return;
    }
    engine::Object::Destroy(_bannerObject.Get());
    _bannerObject = {};
    if (auto target = Target()) {
        target->OnBannerDetailClosed(unitId);
    }
}

void EditorBannerAdClientBridge::CreativeLoaded(const std::string& unitId, bool monitor,
                                                const std::shared_ptr<IAdMappingCallback>& target) {
    // Built even when the client is gone. If building fails, a banner from an earlier load stays
    // in place and still counts as a view in the check below.
    CreateBannerView(unitId);
    if (!target) {
        return;
    }
    // Under the monitor its outcome stands even where no view could be built.
    if (!monitor && !_bannerObject.IsAlive()) {
        target->OnAdFailedToLoad(unitId, Error("Monitor game object is null"));
    } else {
        target->OnAdLoaded(unitId, std::any(CreatePluginAd(unitId)));
    }
}

void EditorBannerAdClientBridge::CreateBannerView(const std::string& unitId) {
    if (!BuildsViews()) {
        return;
    }
    engine::SceneObject* root = Build(SimulatedAdTemplates::BannerView);
    if (root == nullptr) {
        return;
    }
    // A new load keeps only its new view.
    if (_bannerObject.IsAlive()) {
        engine::Object::Destroy(_bannerObject.Get());
    }
    // Hidden until Show activates it; loading alone must not put a banner on screen.
    root->SetActive(false);
    root->DontDestroyOnLoad();
    _bannerObject = root;
    engine::SceneObject* view = root->FindChild("BannerView");
    if (auto* component = view != nullptr ? view->GetComponent<BannerComponent>() : nullptr) {
        component->SetADSize(_adSize);
        component->SetAdPosition(_adSize, _position);
    }
    engine::SceneObject* detail = root->FindChild("BannerDetailPage");
    engine::SceneObject* close = detail != nullptr ? detail->FindChild("Button") : nullptr;
    // The listeners live in the view, which can outlast the bridge or lose its children, so they
    // capture weak references and handles rather than pointers.
    std::weak_ptr<BaseEditorAdClientBridge> weak = weak_from_this();
    engine::Handle<engine::SceneObject> detailHandle(detail);
    engine::Handle<engine::SceneObject> closeHandle(close);
    if (auto* viewButton = ButtonOf(view)) {
        viewButton->onClick.AddListener([weak, unitId, detailHandle, closeHandle] {
            // The cast to this class is needed because Target is protected and OpenDetail private;
            // neither can be called through the base pointer.
            auto self = std::static_pointer_cast<EditorBannerAdClientBridge>(weak.lock());
            if (!self) {
                return;
            }
            if (auto* closeButton = ButtonOf(closeHandle.Get())) {
                // Disabled before the page appears and enabled again by OpenDetail, so the page
                // cannot be closed before its opening was reported.
                closeButton->interactable = false;
            }
            if (detailHandle.IsAlive()) {
                detailHandle->SetActive(true);
            }
            if (auto target = self->Target()) {
                target->OnAdClicked(unitId);
            }
            self->StartRoutine(self->OpenDetail(unitId, closeHandle));
        });
    }
    if (auto* closeButton = ButtonOf(close)) {
        closeButton->onClick.AddListener([weak, unitId, detailHandle] {
            auto self = std::static_pointer_cast<EditorBannerAdClientBridge>(weak.lock());
            if (detailHandle.IsAlive()) {
                // Done before looking at the bridge, so the page closes even when nobody is left
                // to be told.
                detailHandle->SetActive(false);
            }
            if (self) {
                if (auto target = self->Target()) {
                    target->OnBannerDetailClosed(unitId);
                }
            }
        });
    }
}

engine::Routine EditorBannerAdClientBridge::OpenDetail(std::string unitId,
                                                       engine::Handle<engine::SceneObject> closeButton) {
    std::weak_ptr<BaseEditorAdClientBridge> weak = weak_from_this();
    co_yield engine::WaitForSecondsRealtime{0.5833333f};
    auto self = weak.lock();
    if (!self) {
        co_return;
    }
    if (auto target = Target()) {
        target->OnBannerDetailOpened(unitId);
    }
    if (auto* button = ButtonOf(closeButton.Get())) {
        button->interactable = true;
    }
}

// ---- EditorFullScreenAdClientBridge ----

EditorFullScreenAdClientBridge::~EditorFullScreenAdClientBridge() = default;

void EditorFullScreenAdClientBridge::LoadAd(const std::string&, const ADSize&, ADPosition) {
    throw NotSupportedError("");
}

void EditorFullScreenAdClientBridge::LoadAd(const std::string& unitId) {
    CheckMain();
    StartRoutine(LoadRoutine(unitId));
}

bool EditorFullScreenAdClientBridge::IsReady(const std::string& unitId) {
    CheckMain();
    auto found = _readyMapping.find(unitId);
    // Uses find rather than the index operator, so asking about an unknown unit adds no entry.
    return found != _readyMapping.end() && found->second;
}

void EditorFullScreenAdClientBridge::Show(const std::string& unitId) {
    CheckMain();
    // Readiness is spent before the outcome is known: one load covers one Show, even a failed one.
    // Show does not check the flag itself, so callers ask IsReady first.
    _readyMapping[unitId] = false;
    if (!MonitorOn() || MonitorOf(unitId).ShowSuccess) {
        ShowImpl(unitId);
    } else if (auto target = Target()) {
        target->OnAdFailedToShow(unitId, Error("Monitor showSuccess : false"));
    }
}

void EditorFullScreenAdClientBridge::Hide(const std::string&) {
    throw std::logic_error("The method or operation is not implemented.");
}

void EditorFullScreenAdClientBridge::Destroy(const std::string&) {
    CheckMain();
    if (_fullScreenObject.IsAlive()) {
        engine::Object::Destroy(_fullScreenObject.Get());
    }
    // The ready flags are kept, so a unit that has loaded can still be shown; ShowImpl then builds
    // a new page.
    _fullScreenObject = {};
}

void EditorFullScreenAdClientBridge::CreativeLoaded(const std::string& unitId, bool,
                                                    const std::shared_ptr<IAdMappingCallback>& target) {
    // Set before the callback, so a client that asks IsReady or calls Show from OnAdLoaded finds
    // the unit ready. No page is built yet, so a missing template surfaces at Show, not here.
    _readyMapping[unitId] = true;
    if (target) {
        target->OnAdLoaded(unitId, std::any(CreatePluginAd(unitId)));
    }
}

void EditorFullScreenAdClientBridge::ShowImpl(const std::string& unitId) {
    // A live page is reused, and its handlers keep the unit id it was created with.
    if (!_fullScreenObject.IsAlive()) {
        CreateAd(unitId);
    }
    engine::SceneObject* page = _fullScreenObject.IsAlive() ? _fullScreenObject.Get() : nullptr;
    auto* component = page != nullptr ? page->GetComponent<FullScreenComponent>() : nullptr;
    // Covers views being switched off, a template that failed to build and a page without its
    // component, each ending in one failure callback.
    if (component == nullptr) {
        if (auto target = Target()) {
            target->OnAdFailedToShow(unitId, Error("Monitor game object is null"));
        }
        return;
    }
    page->SetActive(true);
    component->StartCounter();
}

void EditorFullScreenAdClientBridge::CreateAd(const std::string& unitId) {
    if (!BuildsViews()) {
        return;
    }
    engine::SceneObject* page = Build(SimulatedAdTemplates::FullScreenPage);
    if (page == nullptr) {
        return;
    }
    page->SetActive(false);
    // Stored before the component check, so Destroy can still remove a page that turns out to be
    // unusable.
    _fullScreenObject = page;
    auto* component = page->GetComponent<FullScreenComponent>();
    if (component == nullptr) {
        return;
    }
    component->OnAttachParams(unitId, Style(), Platform());
    std::weak_ptr<BaseEditorAdClientBridge> weak = weak_from_this();
    auto target = [weak]() -> std::shared_ptr<IAdMappingCallback> {
        auto self = weak.lock();
        return self ? std::static_pointer_cast<EditorFullScreenAdClientBridge>(self)->Target() : nullptr;
    };
    // Handlers are added once per page. Adding them on each Show would report every event several
    // times when a page is reused.
    component->OnAdFailedToShowEvent.Add([target, unitId](const ErrorPtr& error) {
        if (auto t = target()) {
            t->OnAdFailedToShow(unitId, std::any(error));
        }
    });
    component->OnAdPaidEvent.Add([weak, target, unitId](const AdValue& value) {
        auto self = weak.lock();
        auto t = target();
        if (self && t) {
            // The page's own amount is not used: the unit's value is.
            t->OnAdPaid(unitId, static_cast<std::int64_t>(self->GetPaid(unitId)), value.CurrencyCode, std::any());
        }
    });
    component->OnAdImpressionEvent.Add([target, unitId] {
        if (auto t = target()) {
            t->OnAdImpression(unitId);
        }
    });
    component->OnAdClickEvent.Add([target, unitId] {
        if (auto t = target()) {
            t->OnAdClicked(unitId);
        }
    });
    engine::Handle<engine::SceneObject> pageHandle(page);
    component->OnAdClosedEvent.Add([target, unitId, pageHandle] {
        if (pageHandle.IsAlive()) {
            // Hidden before the client hears of it. In the other order, a Show made from
            // OnAdClosed would have its page hidden again at once.
            pageHandle->SetActive(false);
        }
        if (auto t = target()) {
            t->OnAdClosed(unitId);
        }
    });
    component->OnUserEarnedReward.Add([target, unitId](const RewardPtr&) {
        if (auto t = target()) {
            t->OnUserEarnedReward(unitId);
        }
    });
}

// ---- PlatformClientEditor ----

namespace {

// The persistent clients given out for MAX, shared by every PlatformClientEditor in the process.
// Banner and MRec each have their own instance, so their loads do not mix.
struct EditorShared {
    std::shared_ptr<SingleBannerClient> banner;
    std::shared_ptr<SingleBannerClient> mrec;
    std::shared_ptr<SingleFullScreenClient> reward;
};

EditorShared& TheEditorShared() {
    static EditorShared shared;
    // The three are made and cleared together, so testing one is enough; after ResetForTests the
    // next access makes a new set.
    if (!shared.banner) {
        shared.banner = std::make_shared<SingleBannerClient>();
        shared.mrec = std::make_shared<SingleBannerClient>();
        shared.reward = std::make_shared<SingleFullScreenClient>();
    }
    return shared;
}

} // namespace

const std::shared_ptr<SingleBannerClient>& PlatformClientEditor::SingleBannerClient() {
    return TheEditorShared().banner;
}
const std::shared_ptr<SingleBannerClient>& PlatformClientEditor::SingleMRecClient() { return TheEditorShared().mrec; }
const std::shared_ptr<SingleFullScreenClient>& PlatformClientEditor::SingleRewardClient() {
    return TheEditorShared().reward;
}
void PlatformClientEditor::ResetForTests() { TheEditorShared() = EditorShared{}; }

namespace {
const engine::ResetOnce resetPlatformClientEditor{"OrvanMediation::PlatformClientEditor",
                                                  [] { PlatformClientEditor::ResetForTests(); }};
} // namespace

bool PlatformClientEditor::OriginIsMax() const {
    // Judged by the origin client's type, not by the platform value. Without an origin the cast
    // yields null, and the callers create a fresh client each time.
    return dynamic_cast<const ApplovinClient*>(_originPlatformClient.get()) != nullptr;
}

void PlatformClientEditor::InitializeImpl(const PlatformInfo& platformInfo,
                                          std::function<void(bool)> initCompletedAction) {
    if (initCompletedAction) {
        initCompletedAction(true);
    }
    if (!_originPlatformClient) {
        return;
    }
    // Success was reported already; the network's own start is best-effort without the Android half.
    try {
        // The completion is empty because the caller's action has already run; passing it on would
        // report the start twice.
        _originPlatformClient->Initialize(platformInfo, [](bool) {});
    } catch (const std::exception& error) {
        L::W(std::string("The network's own start failed: ") + error.what());
    }
}

std::shared_ptr<IAccessProtocol> PlatformClientEditor::CreateBannerClient() {
    if (OriginIsMax()) {
        return SingleBannerClient();
    }
    return std::make_shared<TimesBannerClient>();
}

std::shared_ptr<IAccessProtocol> PlatformClientEditor::CreateMRecClient() {
    if (OriginIsMax()) {
        return SingleMRecClient();
    }
    return std::make_shared<TimesBannerClient>();
}

std::shared_ptr<IAccessProtocol> PlatformClientEditor::CreateInterstitialClient() {
    // Interstitials have no shared client, so even MAX gets a new one per call.
    return std::make_shared<TimesFullScreenClient>();
}

std::shared_ptr<IAccessProtocol> PlatformClientEditor::CreateRewardClient() {
    if (OriginIsMax()) {
        return SingleRewardClient();
    }
    return std::make_shared<TimesFullScreenClient>();
}

} // namespace OrvanMediation
