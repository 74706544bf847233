#pragma once

#include "analytics/framework/AnalysisSetting.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "runtime/async/HandlerList.h"
#include "runtime/services/BasePanel.h"
#include "runtime/services/IAnalysis.h"

namespace engine {
class SceneObject;
}

namespace Kelvra {

/// The privacy pages' button bar under the in-app web view: close only, or agree and refuse.
/// Main thread only.
class PrivacyWebPanel final : public BasePanel, public IPrivacyWeb {
public:
    engine::Handle<engine::RectTransform> DefaultAgreeButtonContainer;
    engine::Handle<engine::Button> defaultAgreeCloseButton;
    engine::Handle<engine::RectTransform> AgreeOrRefuseButtonContainer;
    engine::Handle<engine::Button> AgreeButton;
    engine::Handle<engine::Button> RefuseButton;
    engine::Handle<engine::Button> agreeOrRefusedCloseButton;
    Kelvra::PrivacySetting PrivacySetting;

    Kelvra::PrivacyType PrivacyType() const noexcept { return PrivacySetting.PrivacyType; }
    /// The close button of the configured bar; none for an undefined type.
    engine::Button* CloseButton() const;

    /// Binds the panel to its settings and wires the buttons that exist.
    void Init(const Kelvra::PrivacySetting& privacySetting);
    /// Shows the bar that suits the page; std::out_of_range for an undefined privacy type.
    void ChangeStyle(PrivacyAgreementType privacyAgreementType);

    int AddOnCloseEvent(Handler handler) override { return m_close.Add(std::move(handler)); }
    void RemoveOnCloseEvent(int id) override { m_close.Remove(id); }
    int AddOnAgreeEvent(Handler handler) override { return m_agree.Add(std::move(handler)); }
    void RemoveOnAgreeEvent(int id) override { m_agree.Remove(id); }
    int AddOnRefuseEvent(Handler handler) override { return m_refuse.Add(std::move(handler)); }
    void RemoveOnRefuseEvent(int id) override { m_refuse.Remove(id); }

    /// The built-in template: a panel with both bars and their buttons.
    static engine::SceneObject* BuildTemplate();

private:
    void Close();
    void Agree();
    void Refuse();
    void Leave(const runtime::HandlerList<>& event);

    runtime::HandlerList<> m_close;
    runtime::HandlerList<> m_agree;
    runtime::HandlerList<> m_refuse;
};

} // namespace Kelvra
