#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/LogicBase.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
} // namespace engine
namespace Kelvra {
class IPrivacy;
} // namespace Kelvra

namespace game::ui {

/// The build's links: the support address of the feedback mail and the store id of the rating
/// window, with the store's two link forms (data/feedback_settings.json).
struct FeedbackSettings {
    std::string supportEmail;
    std::string storeAppId;
    std::string storeAppLink; ///< the store application's page, the id appended
    std::string storeWebLink; ///< the store's web page, the id appended

    /// Read once from the built-in resource; the application identifier stands in for a missing id.
    static const FeedbackSettings& Get();
};

namespace FeedbackMail {
/// Form escaping (a blank becomes "+"), then every "+" becomes "%20".
std::string EscapeSubject(const std::string& text);
/// RFC 3986 percent-encoding: every byte outside the unreserved set is written as %XX.
std::string PercentEncode(const std::string& text);
/// The body before encoding: three line feeds, fifteen em dashes and the device lines.
std::string Body();
/// "mailto:" + " " + address + "?subject=" + subject + "&body=" + the encoded body.
std::string Url(const std::string& body);
/// Opens the feedback mail (the settings window's feedback button); false when no mail
/// application takes it.
bool Open();
} // namespace FeedbackMail

/// "UI-PrivacyDialog": the first start's consent; accepting is the only way on.
class UIPrivacyDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> okBtn;
    engine::Handle<engine::Button> seviceBtn;
    engine::Handle<engine::Button> privacyBtn;
    std::function<void()> action;
    Kelvra::IPrivacy* Privacy = nullptr;

    void OnAccepted();
    void GoService();
    void GoPrivacy();
    void OnUnload() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    bool m_accepted = false;
};

/// "UI-QuitDialog": leave the game or play on.
class UIQuitDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> quitButton;
    engine::Handle<engine::Button> playButton;

    void CloseDialog();
    void Quit();
    void OnUnload() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    bool m_closing = false;
};

/// "UI-MarkGameDialog": rate the game in the store, or say why not in a feedback mail.
class UIMarkGameDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> closeBtn;
    engine::Handle<engine::Button> notReallyBtn;
    engine::Handle<engine::Button> sendBtn;
    std::function<void()> action;

    void MarkGame();
    void RefuseMark();
    void OnUnload() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    bool m_closing = false;
};

/// "UI-FeedbackDialog": the feedback mail after a refused rating. It closes by its no-thanks button
/// or when the mail application takes the focus; either way its continuation runs once.
class UIFeedbackDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> noThanksBtn;
    engine::Handle<engine::Button> sendBtn;
    std::function<void()> action;

    void SendEmail();
    void CloseDialog();
    void CloseWhenFocusOff(bool focus);
    void OnUnload() override;
    void OnDestroy() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    void Unsubscribe();

    std::optional<EventCallback<bool>> m_focus;
    bool m_closing = false;
};

/// The older feedback panel placed in a scene (no window name); its buttons are bound in its
/// template. It sends a fixed test body and releases itself when the mail application takes the
/// focus or its close button is pressed.
class FeedbackComponent : public engine::Behaviour {
public:
    static constexpr const char* TestBody = "\u6d4b\u8bd5\u7528\u4f8b";

    void SendEmail();
    void CloseDialog();
    void CloseWhenFocusOff(bool focus);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterLayoutKind();

private:
    void Unsubscribe();

    std::optional<EventCallback<bool>> m_focus;
};

} // namespace game::ui
