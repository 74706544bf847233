#include "app/GameRoot.h"

#include "analytics/Install.h"
#include "analytics/extensions/CoreEventReporter.h"
#include "analytics/extensions/ExtensionServices.h"
#include "analytics/extensions/UserValueEventReporter.h"
#include "analytics/framework/AnalyticsFramework.h"
#include "app/HeadlessPlayer.h"
#include "app/PlayScene.h"
#include "app/PlayTemplates.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ProcessState.h"
#include "engine/core/ThreadPool.h"
#include "engine/platform/AndroidPlayerStandIn.h"
#include "engine/platform/AppUsageStandIns.h"
#include "engine/platform/MediationAndroidStandIn.h"
#include "engine/platform/SdkCallLog.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/Install.h"
#include "game/field/Install.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/cascade/AttackLogics.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/play/Install.h"
#include "game/play/PlayServices.h"
#include "localisation/generated/Install.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/engine/requests/DatabaseHandler.h"
#include "mediation/formats/AdRulesServices.h"
#include "mediation/formats/Install.h"
#include "mediation/formats/OrvanAdManager.h"
#include "progression/Install.h"
#include "runtime/core/FrameworkHostUtil.h"
#include "runtime/core/Installation.h"
#include "runtime/core/K.h"
#include "runtime/core/StartupRegistry.h"
#include "runtime/services/IAnalysis.h"
#include "runtime/services/StandInPurchasing.h"
#include "store/Install.h"
#include "store/game/PurchaseManager.h"
#include "store/purchasing/PurchasingFramework.h"
#include "store/purchasing/PurchasingModule.h"
#include "tutorials/Install.h"
#include "ui/Install.h"
#include "ui/UiServices.h"
#include "ui/windows/UISystemDialogs.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <array>
#include <exception>
#include <memory>
#include <string>

namespace game::app {

namespace {

/// What the root itself filled, so Uninstall empties it.
engine::ProcessState<hooks::Installation> rootInstalled{"game::app::GameRoot"};

/// The game's ad rules in the seams of the layers below them, and the store and windows they ask.
/// `GameManager.GoService` / `GoPrivacy`: the framework's agreement page over the game with the
/// banner hidden (the analytics module itself stores an agreement or a refusal there); when the page
/// ends (closed, agreed or refused) the banner comes back unless the first start's window opened it.
void OpenAgreementPage(Kelvra::PrivacyAgreementType type, bool isStart) {
    Kelvra::IPrivacy* privacy = Kelvra::K::Resolve<Kelvra::IPrivacy>();
    if (privacy == nullptr) {
        engine::Console::LogWarning("the agreement page needs the analytics module's privacy pages");
        return;
    }
    Kelvra::IPrivacyWeb* web = nullptr;
    try {
        web = privacy->OpenPrivacyWeb(type);
    } catch (const std::exception& e) {
        engine::Console::LogError(std::string("the agreement page did not open: ") + e.what());
        return;
    }
    if (web == nullptr) {
        return;
    }
    ads::OrvanAdManager::DisableBanner();
    // The panel is made once and reused: each opening's handlers leave with the page they served.
    auto ids = std::make_shared<std::array<int, 3>>();
    auto end = [web, ids, isStart] {
        web->RemoveOnAgreeEvent((*ids)[0]);
        web->RemoveOnRefuseEvent((*ids)[1]);
        web->RemoveOnCloseEvent((*ids)[2]);
        if (!isStart) {
            ads::OrvanAdManager::EnableBanner();
        }
    };
    (*ids)[0] = web->AddOnAgreeEvent(end);
    (*ids)[1] = web->AddOnRefuseEvent(end);
    (*ids)[2] = web->AddOnCloseEvent(end);
}

void InstallAdRules() {
    using ads::OrvanAdManager;
    auto& rules = ads::AdRulesServices::Get();
    rules.HaveFreeAD = [] { return PurchaseManager::Instance().haveFreeAD; };
    rules.ValueRank = [] { return PurchaseManager::Instance().valueRank; };
    rules.InitValueRank = [] { PurchaseManager::Instance().InitValueRank(); };
    auto& windows = ui::UiServices::Get();
    // The victory asks the gate first; a refusal is printed here (a due answer is printed by the trigger).
    windows.ShouldInterstitial = [](bool isFore) {
        const bool due = OrvanAdManager::ShouldInterstitial(isFore);
        if (!due) {
            hooks::Call(ads::AdRulesServices::Get().Report,
                        "ad interstitial BeforeSuccess: not due (" + OrvanAdManager::LastGateReason() + ")");
        }
        return due;
    };
    windows.LoadingTriggerInterstitial = &OrvanAdManager::LoadingTriggerInterstitial;
    windows.TriggerInterstitial = &OrvanAdManager::TriggerInterstitial;
    windows.RewardWithExtraLocalParams = &OrvanAdManager::RewardWithExtraLocalParams;
    windows.RewardProgress = &OrvanAdManager::RewardProgress;
    auto& play = play::PlayServices::Get();
    play.ShowBanner = &OrvanAdManager::ShowBanner;
    play.BannerWithExtraLocalParams = &OrvanAdManager::BannerWithExtraLocalParams;
    auto& foundation = FoundationServices::Get();
    foundation.ConfigAdCD = &OrvanAdManager::ConfigAdCD;
    foundation.DisableBanner = &OrvanAdManager::DisableBanner;
    windows.GoService = [](bool isStart) { OpenAgreementPage(Kelvra::PrivacyAgreementType::TermsOfService, isStart); };
    windows.GoPrivacy = [](bool isStart) { OpenAgreementPage(Kelvra::PrivacyAgreementType::PrivacyPolicy, isStart); };
}

/// The ads' backend below the clients.
void InstallAdBackend(GameRoot::Ads ads) {
    switch (ads) {
    case GameRoot::Ads::None: return;
    case GameRoot::Ads::Simulated:
        OrvanMediation::Formats::Install(OrvanMediation::Formats::AdBackend::Simulated);
        return;
    case GameRoot::Ads::Network: {
        engine::MediationAndroidStandIn::Register();
        engine::MediationAndroidStandIn::UnitScript fills;
        fills.delivery = engine::MediationAndroidStandIn::Delivery::Delayed;
        fills.delaySeconds = 0.5;
        engine::MediationAndroidStandIn::ScriptDefault(fills);
        engine::MediationAndroidStandIn::PumpEveryFrame();
        OrvanMediation::Formats::Install(OrvanMediation::Formats::AdBackend::Network);
        return;
    }
    }
}

/// What the composition root answers itself, over the libraries' installs: the screen, the booster
/// templates before the interface's, the consent SDK's and the windows' answers, the revenue the
/// store's purchasing module pays.
void InstallRootSeams() {
    FoundationServices::Get().InitializeScreen = [] {
        BubbleScreen::Initialize();
        return BubbleScreen::PhysicWidth();
    };
    // The booster objects the prop configurations name are made in code; every other template
    // is left to the user interface's instantiation.
    FoundationServices::Get().InstantiatePrefab = [](const PrefabRef& prefab) {
        if (engine::SceneObject* object = PlayTemplates::PropPrefab(prefab); object != nullptr) {
            return object;
        }
        return ui::InstantiateTemplate(prefab);
    };
    // The level map's settings button asks the consent SDK whether a privacy-options entry is due.
    ui::UiServices::Get().UmpPrivacyOptionsRequired = [] {
        return OrvanMediation::SorvelMediation::Instance().UmpPrivacyOptionsRequired();
    };
    // The first start's consent is the privacy window; accepting it goes on with the loading.
    FoundationServices::Get().OpenPrivacyDialog = [](std::function<void()> accept) {
        auto data = std::make_shared<LogicData>();
        data->action = std::move(accept);
        ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_PrivacyDialog, std::move(data));
    };
    // The settings' feedback button writes the same mail as the feedback window.
    ui::UiServices::Get().OpenEmail = [] { ui::FeedbackMail::Open(); };
    // The settings' privacy-options button opens the consent form through the ad library.
    ui::UiServices::Get().ShowUmpPrivacyOptionsForm = [] {
        OrvanMediation::SorvelMediation::Instance().ShowUmpPrivacyOptionsForm();
    };
    // The user-value reporter counts confirmed purchases; the purchasing module is the store's.
    auto& extensions = Kelvra::ExtensionServices::Get();
    extensions.SubscribeRevenuePaid = [](Kelvra::ExtensionServices::RevenueHandler handler) {
        const auto& registered = Kelvra::K::KContainer().InstanceDictionary();
        if (registered.count(typeid(Kelvra::IPurchasing)) == 0) {
            // The framework's stand-in purchasing sells nothing, so it never pays revenue.
            return registered.count(typeid(Kelvra::StandIn::IPurchasing)) != 0;
        }
        auto* purchasing = Kelvra::K::Resolve<Kelvra::IPurchasing>();
        if (purchasing == nullptr) {
            return false;
        }
        purchasing->AddRevenuePaid(
            [handler = std::move(handler)](const void*, const Kelvra::RevenuePaidEventArgs& args) {
                handler(args.IsoCurrencyCode, args.Revenue);
            });
        return true;
    };
}

} // namespace

std::span<const GameRoot::Library> GameRoot::Libraries() {
    static constexpr std::array<Library, 10> libraries{{
        {"game/field", &field::Install, &field::Uninstall},
        {"game/play", &play::Install, &play::Uninstall},
        {"game/effects", &effects::Install, &effects::Uninstall},
        // The windows' layouts bind localised labels: the texts are known before any window opens.
        {"localisation/generated", &Languages::Generated::Install, &Languages::Generated::Uninstall},
        {"ui", &ui::Install, &ui::Uninstall},
        // Boot installs it last, over the backend it is given and what the facade installed.
        {"mediation/formats", nullptr, &OrvanMediation::Formats::Uninstall},
        {"analytics", &analytics::Install, &analytics::Uninstall},
        {"store", &store::Install, &store::Uninstall},
        // The reward windows, the weekly sign-in and the reminders.
        {"progression", &progression::Install, &progression::Uninstall},
        // Every guide action, in the registry's order (the store's and the level map's among them).
        {"tutorials", &tutorials::Install, &tutorials::Uninstall},
    }};
    return libraries;
}

void GameRoot::Install(engine::Engine& engine) {
    for (const Library& library : Libraries()) {
        if (library.install != nullptr) {
            library.install();
        }
    }
    rootInstalled->Fill(&InstallRootSeams);
    GameScenes::Register(engine.Scenes());
}

void GameRoot::Uninstall() {
    rootInstalled->Clear();
    const std::span<const Library> libraries = Libraries();
    for (auto library = libraries.rbegin(); library != libraries.rend(); ++library) {
        library->uninstall();
    }
}

void GameRoot::Boot(engine::Engine& engine, runtime::StartupRegistry& registry, Ads ads) {
    Install(engine);
    // The framework's own settings, the store's purchasing module in the stand-in's place, then analytics.
    Kelvra::KTypeTable table;
    table.AddSetting<Kelvra::CoreSetting>();
    Kelvra::PurchasingFramework::AddTo(table);
    Kelvra::AnalyticsFramework::AddTo(table);
    Kelvra::K::Reset(std::move(table));
    rootInstalled->Fill([] {
        // The ad rules stand with the library's start-up: a game installed without the boot (the level
        // tuner, the play tests) has no main-thread context for the loaders and shows no ads.
        InstallAdRules();
        // The ad manager starts the library from the splash without being waited for, over the ad
        // backend installed below (a boot without one, as most tests make, starts no ads).
        FoundationServices::Get().InitializeAdMediation = [] {
            if (OrvanMediation::FormatServices::Get().CreateSession) {
                ads::OrvanAdManager::Init();
            }
        };
    });
    // The framework's hooks run before the game's in the same phase (BeforeSceneLoad).
    Kelvra::FrameworkHostUtil::AddTo(registry);
    Kelvra::CoreEvent::TimerHostUtil::AddTo(registry, "CoreEvent.TimerHostUtil");
    Kelvra::UserValueEvent::TimerHostUtil::AddTo(registry, "UserValueEvent.TimerHostUtil");
    AutoRegistry::AddGameHooks(registry);
    engine::AndroidPlayerStandIn::Register();
    engine::AppUsageStandIns::Register();
    engine::InstallReferrerStandIn::Register();
    registry.InstallInto(engine);
    InstallAdBackend(ads);
}

void GameRoot::Shutdown(engine::Engine& engine) {
    engine.Quit();
    for (int i = 0, quiet = 0; i < 100000 && quiet < 2; ++i) {
        // The fill history's own thread too: a damaged database is said and set aside within the run.
        const bool idle = engine::ThreadPool::Shared().Idle() &&
                          OrvanMediation::DatabaseHandler::WaitForIdle(std::chrono::milliseconds(20)) &&
                          engine.MainQueue().Pending() == 0;
        quiet = idle ? quiet + 1 : 0;
        engine::StepAlongsideWorkers(engine, HeadlessPlayer::FrameSeconds);
    }
    // The call log's writer too: a line it writes, or a write that fails, after this would come
    // after the run's last line and be missing from it.
    engine::SdkCallLog::WaitIdle();
}

} // namespace game::app
