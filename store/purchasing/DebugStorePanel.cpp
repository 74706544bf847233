/*
 * Runs the simulated purchase sheet: it shows a product, lets the user choose whether the test
 * card approves, and reports the outcome through one of three callbacks. The caller chains
 * SetProduct and the callback setters, then enters the panel. A buy click picks paid or failed
 * from the stored pay method, a close click means cancelled, and both exit, which destroys the
 * sheet. Entered sheets are kept in a shared list, from which Waiting returns the latest.
 */
#include "store/purchasing/DebugStorePanel.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "store/purchasing/PurchasingModule.h"
#include "ui/windows/LayoutNodes.h"

namespace Kelvra {

namespace {
/// The panels entered and not yet exited, latest last.
std::vector<engine::Handle<DebugStorePanel>>& Entered() {
    // Handles, not pointers, so an entry whose panel was destroyed without exiting can be
    // recognised and dropped.
    static engine::ProcessState<std::vector<engine::Handle<DebugStorePanel>>> entered{
        "Kelvra::DebugStorePanel::Entered"};
    return *entered;
}
} // namespace

// The texts are copied out, so no reference to the product is kept. BuyText is written here too,
// so SetBuyButtonText has to come after this call to have a lasting effect.
DebugStorePanel& DebugStorePanel::SetProduct(const IProduct& product) {
    if (TitleText) {
        TitleText->text = product.LocalizedTitle().value_or("");
    }
    if (DescriptionText) {
        DescriptionText->text = product.LocalizedDescription().value_or("");
    }
    if (PriceText) {
        PriceText->text = product.LocalizedPriceString().value_or("");
    }
    if (BuyText) {
        BuyText->text = product.ProductType() == ProductType::Subscription ? "Subscribe" : "Buy";
    }
    return *this;
}

DebugStorePanel& DebugStorePanel::OnPaid(std::function<void()> action) {
    _onPaid = std::move(action);
    return *this;
}

DebugStorePanel& DebugStorePanel::OnFailed(std::function<void()> action) {
    _onFailed = std::move(action);
    return *this;
}

DebugStorePanel& DebugStorePanel::OnCancel(std::function<void()> action) {
    _onCancel = std::move(action);
    return *this;
}

DebugStorePanel& DebugStorePanel::SetBuyButtonText(const std::string& text) {
    if (BuyText) {
        BuyText->text = text;
    }
    return *this;
}

void DebugStorePanel::OnBuyClick() {
    // Taken before the exit: exiting destroys the panel.
    auto action = PurchasingData::GetPayMethod() ? _onPaid : _onFailed;
    if (action) {
        // Runs while the panel is still in the entered list, so Waiting can still return it from
        // inside the callback. OnCloseClick exits first and then calls.
        action();
    }
    Exit();
}

void DebugStorePanel::OnCloseClick() {
    // Copied first, because the member goes away with the panel; after Exit just this local is
    // used.
    auto action = _onCancel;
    Exit();
    if (action) {
        action();
    }
}

void DebugStorePanel::UpdatePayMethod(bool method) {
    // Stored first, as UpdatePayMethodText reads the choice back from PurchasingData. It is not
    // kept in the panel, so a sheet opened later starts from the same choice.
    PurchasingData::SetPayMethod(method);
    UpdatePayMethodText();
    HideUpdatePayMethodPanel();
}

void DebugStorePanel::ShowUpdatePayMethodPanel() {
    if (UpdatePayMethodPanel) {
        UpdatePayMethodPanel->SetActive(true);
    }
}

void DebugStorePanel::HideUpdatePayMethodPanel() {
    if (UpdatePayMethodPanel) {
        UpdatePayMethodPanel->SetActive(false);
    }
}

void DebugStorePanel::UpdatePayMethodText() {
    if (TextCardText) {
        TextCardText->text =
            PurchasingData::GetPayMethod() ? "Test card, always approves" : "Test card, always declines";
    }
}

void DebugStorePanel::Adaptation() {
    if (!CanvasScaler) {
        return;
    }
    const double width = engine::Application::screenWidth();
    const double height = engine::Application::screenHeight();
    // 0.5625 equals 9/16. A 1080 by 1920 screen gives exactly that and gets 0; 1536 by 2048 gives
    // 0.75 and gets 1. A height of 0 is caught before the division and also gets 0.
    CanvasScaler->matchWidthOrHeight = height > 0 && width / height > 0.5625 ? 1.0f : 0.0f;
}

void DebugStorePanel::Start() {
    Adaptation();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (auto* icon : {ProductIcon.Get(), PayIcon.Get()}) {
        if (icon != nullptr) {
            const float r = unit(m_random);
            const float g = unit(m_random);
            const float b = unit(m_random);
            icon->color = engine::Color{r, g, b, 1.0f};
        }
    }
    // The listeners test this handle, since a click may arrive after the sheet has been destroyed.
    engine::Handle<DebugStorePanel> self(this);
    if (CloseButton) {
        CloseButton->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->OnCloseClick();
            }
        });
    }
    if (BuyButton) {
        BuyButton->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->OnBuyClick();
            }
        });
    }
    UpdatePayMethodText();
}

void DebugStorePanel::OnEnter() {
    BasePanel::OnEnter();
    Entered().emplace_back(this);
}

void DebugStorePanel::OnExit() {
    BasePanel::OnExit();
    // Takes this panel out of the list before it is destroyed, and sweeps dead entries along with
    // it.
    std::erase_if(Entered(), [this](const auto& handle) { return !handle.IsAlive() || handle.Get() == this; });
    // A used sheet is never entered again: remove it rather than leave it hidden.
    engine::Object::Destroy(gameObject());
}

// Returns null when no sheet is open. With two open it gives the second, and the first again once
// that one exits. Dead handles are removed beforehand, so back() refers to a live panel.
DebugStorePanel* DebugStorePanel::Waiting() {
    auto& entered = Entered();
    std::erase_if(entered, [](const auto& handle) { return !handle.IsAlive(); });
    return entered.empty() ? nullptr : entered.back().Get();
}

void DebugStorePanel::RegisterLayoutKind() {
    // Registered only if the kind is not there yet, so an existing registration is left as it is.
    // A layout without the field keeps the scaler's current value.
    if (engine::ComponentRegistry::Find("engine::CanvasScaler") == nullptr) {
        engine::ComponentRegistry::Register<engine::CanvasScaler>(
            "engine::CanvasScaler", [](engine::CanvasScaler& scaler, engine::LayoutFields& f) {
                scaler.matchWidthOrHeight = f.Float("matchWidthOrHeight", scaler.matchWidthOrHeight);
            });
    }
    engine::ComponentRegistry::Register<DebugStorePanel>(
        "Kelvra::DebugStorePanel", [](DebugStorePanel& panel, engine::LayoutFields& f) {
            panel.CanvasScaler = panel.gameObject()->GetComponent<engine::CanvasScaler>(); // the sheet's own
            game::ui::LayoutNodes::Bind(panel, f,
                                        {
                                            {"ProductIcon", &DebugStorePanel::ProductIcon},
                                            {"PayIcon", &DebugStorePanel::PayIcon},
                                            {"BuyText", &DebugStorePanel::BuyText},
                                            {"TitleText", &DebugStorePanel::TitleText},
                                            {"DescriptionText", &DebugStorePanel::DescriptionText},
                                            {"PriceText", &DebugStorePanel::PriceText},
                                            {"BuyButton", &DebugStorePanel::BuyButton},
                                            {"CloseButton", &DebugStorePanel::CloseButton},
                                            {"UpdatePayMethodPanel", &DebugStorePanel::UpdatePayMethodPanel},
                                            {"TextCardText", &DebugStorePanel::TextCardText},
                                        });
        });
}

} // namespace Kelvra
