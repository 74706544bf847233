/*
 * Drives the button bars of the privacy pages and reports the user's choice to subscribed
 * handlers. Init stores the settings and wires the buttons, ChangeStyle then picks the bar for the
 * page on show, and a click ends in Leave, which shuts the page and raises the matching event. The
 * privacy type in the stored settings steers both steps, so Init has to come before ChangeStyle.
 * BuildTemplate assembles the object tree that the handles point into.
 */
#include "analytics/framework/PrivacyWebPanel.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "runtime/services/WebUtil.h"

#include <stdexcept>

namespace Kelvra {

engine::Button* PrivacyWebPanel::CloseButton() const {
    switch (PrivacyType()) {
    case PrivacyType::AgreeOrRefused: return agreeOrRefusedCloseButton.Get();
    case PrivacyType::DefaultAgree: return defaultAgreeCloseButton.Get();
    }
    return nullptr;
}

void PrivacyWebPanel::Init(const Kelvra::PrivacySetting& privacySetting) {
    // Stored first because CloseButton and the check below read the privacy type from this copy.
    // Each call adds listeners again, so a second Init would make one click run its action twice.
    PrivacySetting = privacySetting;
    if (auto* close = CloseButton()) {
        close->onClick.AddListener([this] { Close(); });
    }
    if (PrivacyType() == PrivacyType::AgreeOrRefused) {
        // That bar shows on the terms-of-service page.
        if (auto* close = defaultAgreeCloseButton.Get()) {
            close->onClick.AddListener([this] { Close(); });
        }
    }
    if (auto* agree = AgreeButton.Get()) {
        agree->onClick.AddListener([this] { Agree(); });
    }
    if (auto* refuse = RefuseButton.Get()) {
        refuse->onClick.AddListener([this] { Refuse(); });
    }
}

// Exactly one bar is meant to be visible. Under AgreeOrRefused the privacy policy gets the agree
// and refuse bar and other pages get the close-only bar; under DefaultAgree it is close-only
// throughout. The type is checked before either bar is touched, so the exception leaves both as
// they were.
void PrivacyWebPanel::ChangeStyle(PrivacyAgreementType privacyAgreementType) {
    bool agreeOrRefuse = false;
    switch (PrivacyType()) {
    case PrivacyType::AgreeOrRefused:
        agreeOrRefuse = privacyAgreementType == PrivacyAgreementType::PrivacyPolicy;
        break;
    case PrivacyType::DefaultAgree: break;
    default: throw std::out_of_range("PrivacyType");
    }
    if (auto* bar = AgreeOrRefuseButtonContainer.Get()) {
        bar->gameObject()->SetActive(agreeOrRefuse);
    }
    if (auto* bar = DefaultAgreeButtonContainer.Get()) {
        bar->gameObject()->SetActive(!agreeOrRefuse);
    }
}

// Common exit of the three buttons. The event is raised last, so handlers run after the web view
// and the panel have been told to close.
void PrivacyWebPanel::Leave(const runtime::HandlerList<>& event) {
    WebUtil::Close();
    Exit();
    event.Raise();
}

void PrivacyWebPanel::Close() { Leave(m_close); }
void PrivacyWebPanel::Agree() { Leave(m_agree); }
void PrivacyWebPanel::Refuse() { Leave(m_refuse); }

engine::SceneObject* PrivacyWebPanel::BuildTemplate() {
    auto* root = engine::SceneObject::Create("PrivacyWebPanel");
    root->AddComponent<engine::RectTransform>()->sizeDelta = {1080.0f, 1920.0f};
    root->AddComponent<engine::CanvasGroup>();
    root->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    auto bar = [root](const char* name) {
        auto* object = engine::SceneObject::Create(name);
        object->SetParent(root);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {1080.0f, 220.0f};
        return rect;
    };
    auto button = [](engine::RectTransform* parent, const char* name) {
        auto* object = engine::SceneObject::Create(name);
        object->SetParent(parent->gameObject());
        return object->AddComponent<engine::Button>();
    };
    // The panel component is created before the bars so that its handles can be filled in as each
    // bar and button is made. Init and ChangeStyle skip handles that resolve to null.
    auto* panel = root->AddComponent<PrivacyWebPanel>();
    auto* closeOnly = bar("DefaultAgreeButtonContainer");
    panel->DefaultAgreeButtonContainer = closeOnly;
    panel->defaultAgreeCloseButton = button(closeOnly, "Close");
    auto* agreeOrRefuse = bar("AgreeOrRefuseButtonContainer");
    panel->AgreeOrRefuseButtonContainer = agreeOrRefuse;
    panel->AgreeButton = button(agreeOrRefuse, "Agree");
    panel->RefuseButton = button(agreeOrRefuse, "Refuse");
    panel->agreeOrRefusedCloseButton = button(agreeOrRefuse, "Close");
    return root;
}

} // namespace Kelvra
