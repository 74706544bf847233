#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mediation/engine/core/ADSize.h"
#include "mediation/engine/core/AdValue.h"
#include "mediation/engine/core/ErrorClients.h"
#include "mediation/engine/core/MediationTypes.h"
#include "mediation/formats/ClientInterfaces.h"

#include <filesystem>
#include <string>
#include <vector>

// The views of the simulated ads, on the templates "Prefabs/BannerView" and "Prefabs/FullScreenPage"
// of the built-in resources. Main thread.

namespace OrvanMediation {

/// The simulated banner's view: sized and anchored like the network's banner would be.
class BannerComponent final : public engine::Behaviour {
public:
    /// Tints the view with one of six named colours.
    void Awake() override;
    void SetADSize(const ADSize& adSize);
    /// Throws std::out_of_range("position") for another position.
    void SetAdPosition(const ADSize& adSize, ADPosition position);
    /// The stored margins on the design canvas: -top for Top, bottom for Bottom, bottom - top for
    /// Center. Throws std::out_of_range("position") for another position.
    static float GetAdVerticalMargins(const ADSize& adSize, ADPosition position);
};

/// The simulated full-screen page: its texts and a countdown that reports the impression at 4 s, the
/// payment at 7 s and the reward at the end. Like a network's page it is titled in the device's
/// language ("Advertisement", the network and the format), shows a rewarded page's seconds to its
/// reward, and closes on the back key (Escape), which then does not reach the game.
class FullScreenComponent final : public engine::Behaviour {
public:
    engine::Text* adTitle = nullptr;
    engine::Text* adCountdown = nullptr;
    engine::Text* closeCaption = nullptr;
    engine::Text* failToShowCaption = nullptr;
    engine::Text* clickCaption = nullptr;
    engine::Text* adContent = nullptr;
    engine::Text* adDescription = nullptr;
    engine::Button* triggerFailToShowButton = nullptr;
    engine::Button* triggerClickButton = nullptr;
    engine::Button* closeButton = nullptr;

    Event<const ErrorPtr&> OnAdFailedToShowEvent;
    Event<const AdValue&> OnAdPaidEvent;
    PlainEvent OnAdImpressionEvent;
    PlainEvent OnAdClickEvent;
    PlainEvent OnAdClosedEvent;
    RewardEvent OnUserEarnedReward;

    FullScreenComponent();
    ~FullScreenComponent() override;
    FullScreenComponent(const FullScreenComponent&) = delete;
    FullScreenComponent& operator=(const FullScreenComponent&) = delete;

    /// The first page made that is still alive and not being destroyed itself, or nullptr: found without a search of
    /// the scene, for a caller that looks every frame.
    static FullScreenComponent* FirstLive() noexcept;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnAttachParams(const std::string& sdkUnitId, ADStyle adStyle, Core::Platform platform);
    void StartCounter();
    /// The countdown is running.
    bool Counting() const { return _counterCoroutine.IsRunning(); }

private:
    engine::Routine CountToTip();
    void StopCounter();
    void SetDescription(const char* text);

    void ShowCountdown(int seconds);

    /// The game's back key as it was before the page took it.
    bool _gameBackKey = false;
    bool _holdsBackKey = false;
    ADStyle _adStyle = ADStyle::Interstitial;
    Core::Platform _platform = Core::Platform::CoreFramework;
    engine::RoutineHandle _counterCoroutine;
};

/// The two templates' files, and their components' names for the layout reader.
class SimulatedAdTemplates {
public:
    static constexpr const char* BannerView = "Prefabs/BannerView";
    static constexpr const char* FullScreenPage = "Prefabs/FullScreenPage";
    /// The template's layout file in the built-in resources.
    static std::filesystem::path PathOf(const char* name);
    /// Registers the two components with the layout reader (once).
    static void RegisterComponents();
};

} // namespace OrvanMediation
