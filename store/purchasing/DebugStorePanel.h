#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "runtime/services/BasePanel.h"
#include "store/purchasing/Product.h"

#include <functional>
#include <random>

namespace Kelvra {

/// The simulated store's on-screen purchase sheet: the product, a test card that approves or declines,
/// Buy and Close. The service sets the three actions for one purchase and enters the panel; the panel
/// destroys its own object when it exits, so no used sheet is left behind. Main thread only.
class DebugStorePanel : public BasePanel {
public:
    // Set on the template.
    engine::Handle<engine::CanvasScaler> CanvasScaler;
    engine::Handle<engine::Image> ProductIcon;
    engine::Handle<engine::Image> PayIcon;
    engine::Handle<engine::Text> BuyText;
    engine::Handle<engine::Text> TitleText;
    engine::Handle<engine::Text> DescriptionText;
    engine::Handle<engine::Text> PriceText;
    engine::Handle<engine::Button> BuyButton;
    engine::Handle<engine::Button> CloseButton;
    engine::Handle<engine::SceneObject> UpdatePayMethodPanel;
    engine::Handle<engine::Text> TextCardText;

    DebugStorePanel& SetProduct(const IProduct& product);
    DebugStorePanel& OnPaid(std::function<void()> action);
    DebugStorePanel& OnFailed(std::function<void()> action);
    DebugStorePanel& OnCancel(std::function<void()> action);
    DebugStorePanel& SetBuyButtonText(const std::string& text);

    void OnBuyClick();
    void OnCloseClick();
    void UpdatePayMethod(bool method);
    void ShowUpdatePayMethodPanel();
    void HideUpdatePayMethodPanel();
    void UpdatePayMethodText();
    /// Matches height on screens wider than 9:16, else width.
    void Adaptation();

    void Start() override;

    /// The entered panel waiting for the tester, or none: what a headless run or a test presses.
    static DebugStorePanel* Waiting();

    /// Registers the layout kind "Kelvra::DebugStorePanel" (its fields name the template's objects by path).
    static void RegisterLayoutKind();

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    std::function<void()> _onPaid;
    std::function<void()> _onCancel;
    std::function<void()> _onFailed;
    std::mt19937 m_random{std::random_device{}()};
};

} // namespace Kelvra
