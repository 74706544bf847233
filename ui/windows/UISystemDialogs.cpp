/*
 * Runs the consent, quit, rating and feedback windows plus an older feedback panel, and builds the
 * mailto link that the feedback buttons open. A window's OnLoad reports it as shown where there is
 * an event for that, keeps the caller's continuation if it has one, and binds buttons to methods.
 * The first closing press sets a flag, so a second tap or a competing button does nothing; the
 * window then closes and the continuation runs last. A refused rating hands its continuation on to
 * the feedback window instead of running it. Both feedback views listen for focus loss from the
 * moment before the mail opens until they close, and must unsubscribe on the way out.
 */
#include "ui/windows/UISystemDialogs.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/startup/GameStartup.h"
#include "runtime/core/K.h"
#include "runtime/services/IAnalysis.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>

namespace game::ui {

namespace {

constexpr const char* SettingsResource = "feedback_settings";

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

// A handle that resolves to nothing is skipped, so a layout without this button still loads and
// the listener is dropped.
void Bind(const engine::Handle<engine::Button>& button, std::function<void()> listener) {
    if (engine::Button* alive = button.Get()) {
        alive->onClick.AddListener(std::move(listener));
    }
}

// Empty until the first FeedbackSettings::Get, which fills it; after that the same settings serve
// the whole process.
std::optional<FeedbackSettings>& Cached() {
    static engine::ProcessState<std::optional<FeedbackSettings>> settings{"game::ui::FeedbackSettings"};
    return *settings;
}

// Does not fail when the resource is missing or is no JSON object: it logs a warning and leaves
// the links empty. A key that is absent reads as an empty string, whereas a key holding something
// other than a string makes value() throw.
FeedbackSettings Read() {
    FeedbackSettings settings;
    if (auto json = engine::Resources::LoadJson(SettingsResource); json != nullptr && json->is_object()) {
        settings.supportEmail = json->value("supportEmail", std::string());
        settings.storeAppId = json->value("storeAppId", std::string());
        settings.storeAppLink = json->value("storeAppLink", std::string());
        settings.storeWebLink = json->value("storeWebLink", std::string());
    } else {
        engine::Console::LogWarning(std::string("[Feedback] no ") + SettingsResource + ": the links go nowhere");
    }
    // Runs for a missing resource as well as a missing key, so both store links end in an id
    // either way.
    if (settings.storeAppId.empty()) {
        settings.storeAppId = engine::Application::identifier();
    }
    return settings;
}

// Compares ASCII ranges directly, so the result does not depend on the locale. Bytes of a
// multi-byte UTF-8 character are 0x80 or higher and therefore get escaped.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Writes one byte as a percent sign and two upper-case hex digits: 0x2B has the high half 2 and
// the low half 11, giving "%2B". The parameter must stay unsigned, because a negative char shifted
// right would index outside Hex.
void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += '%';
    out += Hex[c >> 4];
    out += Hex[c & 0x0F];
}

/// Opens the link; false when the device refuses it.
bool TryOpen(const std::string& url) {
    // A refusal is expected as an exception derived from std::exception; it is logged and turned
    // into false so that callers can try another link or carry on closing.
    try {
        engine::Application::OpenURL(url);
        return true;
    } catch (const std::exception& error) {
        engine::Console::LogWarning(std::string("[Feedback] ") + error.what());
        return false;
    }
}

// Raises one counter by 1 through the getter and setter passed in, which must belong to the same
// counter. Without a loaded role the increment is lost.
void AddToRole(int (RoleComponent::*get)() const noexcept, void (RoleComponent::*set)(int)) {
    if (RoleComponent* role = GameManager::Role()) {
        (role->*set)((role->*get)() + 1);
    }
}

} // namespace

// The result of the first read is kept even if the resource was missing, so a later call does not
// retry. The reference points into the cached value and stays usable after the call.
const FeedbackSettings& FeedbackSettings::Get() {
    if (!Cached()) {
        Cached() = Read();
    }
    return *Cached();
}

namespace FeedbackMail {

// A literal plus becomes "%2B" in the first pass, so the pluses met in the second pass can only be
// blanks. "A+B C" turns into "A%2BB+C" and then into "A%2BB%20C"; replacing pluses before escaping
// would lose that difference.
std::string EscapeSubject(const std::string& text) {
    std::string escaped;
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            escaped += static_cast<char>(c);
        } else if (c == ' ') {
            escaped += '+';
        } else {
            AppendEscaped(escaped, c);
        }
    }
    std::string out;
    for (char c : escaped) {
        out += c == '+' ? std::string("%20") : std::string(1, c);
    }
    return out;
}

// Works on bytes, not characters: a line feed becomes "%0A", and an em dash in UTF-8 becomes the
// three groups "%E2%80%94". Encoding text twice is not harmless, as the percent sign itself is
// escaped and "%20" would become "%2520".
std::string PercentEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

// The text is left unencoded because Url encodes the body it receives. Device model, system and
// version are read at each call.
std::string Body() {
    std::string body = "\n\n\n";
    for (int i = 0; i < 15; ++i) {
        body += "\u2014";
    }
    body += "\nYour Device : " + engine::SystemInfo::deviceModel();
    body += " \nYour System : " + engine::SystemInfo::operatingSystem();
    body += "\nYour Version: " + engine::Application::version();
    return body;
}

std::string Url(const std::string& body) {
    // The device strings are outside input: every query component goes out percent-encoded.
    return "mailto: " + FeedbackSettings::Get().supportEmail + "?subject=" + EscapeSubject(Language::EMAIL_SUBJECT()) +
           "&body=" + PercentEncode(body);
}

// The result tells whether a link was opened, not whether the player sent the mail.
bool Open() { return TryOpen(Url(Body())); }

} // namespace FeedbackMail

// Privacy --------------------------------------------------------------------------------------------

void UIPrivacyDialogLogic::OnLoad(LogicData& data) {
    // Kept in the member because OnAccepted runs later, from a button press; it may be empty.
    action = data.action;
    Bind(okBtn, [this] { OnAccepted(); });
    Bind(seviceBtn, [this] { GoService(); });
    Bind(privacyBtn, [this] { GoPrivacy(); });
}

// Following a link neither closes the window nor touches m_accepted, so the player can come back
// and still accept.
void UIPrivacyDialogLogic::GoService() {
    Haptic();
    WindowNeighbours::GoService(true);
}

void UIPrivacyDialogLogic::GoPrivacy() {
    Haptic();
    WindowNeighbours::GoPrivacy(true);
}

// Consent takes effect once: the flag is set before anything else, so a repeated tap cannot write,
// report or continue again.
void UIPrivacyDialogLogic::OnAccepted() {
    if (m_accepted) {
        return;
    }
    m_accepted = true;
    Haptic();
    // Resolved at the moment of acceptance and allowed to be null; the stored key then still
    // records the consent and just the service call is left out.
    Privacy = Kelvra::K::Resolve<Kelvra::IPrivacy>();
    engine::PlayerPrefs::SetInt(Launcher::KeyPrivacy, 1);
    CloseWindow();
    Analytics::Get().PrivacyDialogAccept();
    if (Privacy != nullptr) {
        Privacy->SetPrivacyIsRefused(false);
    }
    VersionHandler::SaveInstallVersion();
    // Comes last, so whatever the continuation starts finds the consent key set, the privacy
    // service informed and the install version saved.
    if (action) {
        action();
    }
}

void UIPrivacyDialogLogic::OnUnload() { LogicBase::OnUnload(); }

// The strings are names handed to the binder separately from the members. Renaming a member in C++
// does not rename its string, and "seviceBtn" has to keep matching the spelling used for the
// lookup.
void UIPrivacyDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIPrivacyDialogLogic>(
        "UIPrivacyDialogLogic", [](UIPrivacyDialogLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f,
                              {
                                  {"okBtn", &UIPrivacyDialogLogic::okBtn},
                                  {"seviceBtn", &UIPrivacyDialogLogic::seviceBtn},
                                  {"privacyBtn", &UIPrivacyDialogLogic::privacyBtn},
                              });
        });
}

// Quit -----------------------------------------------------------------------------------------------

void UIQuitDialogLogic::OnLoad(LogicData& /*data*/) {
    Analytics::Get().QuitDialogShown();
    // Closing and playing on are the same action here, so both are reported as a cancelled quit.
    Bind(closeButton, [this] { CloseDialog(); });
    Bind(playButton, [this] { CloseDialog(); });
    Bind(quitButton, [this] { Quit(); });
}

// Shares m_closing with Quit. std::exchange returns the old value while setting the flag, so
// whichever button is pressed first wins and the cancel event is sent at most once.
void UIQuitDialogLogic::CloseDialog() {
    if (std::exchange(m_closing, true)) {
        return;
    }
    Haptic();
    CloseWindow();
    Analytics::Get().QuitDialogCancelClick();
}

void UIQuitDialogLogic::Quit() {
    if (std::exchange(m_closing, true)) {
        return;
    }
    Haptic();
    CloseWindow();
    // A failure stays pending and in SaveFailures, which the run's end reports.
    (void)engine::PlayerPrefs::Save();
    // Asked for after the save, so preferences changed during the run get a write attempt before
    // the shutdown begins.
    engine::Engine::Current().Quit();
}

void UIQuitDialogLogic::OnUnload() { LogicBase::OnUnload(); }

void UIQuitDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIQuitDialogLogic>(
        "UIQuitDialogLogic", [](UIQuitDialogLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f,
                              {
                                  {"closeButton", &UIQuitDialogLogic::closeButton},
                                  {"quitButton", &UIQuitDialogLogic::quitButton},
                                  {"playButton", &UIQuitDialogLogic::playButton},
                              });
        });
}

// Rating ---------------------------------------------------------------------------------------------

void UIMarkGameDialogLogic::OnLoad(LogicData& data) {
    Analytics::Get().MarkDialogShown();
    action = data.action;
    // Both buttons lead to RefuseMark, so dismissing the window also counts as a refusal and opens
    // the feedback window.
    Bind(closeBtn, [this] { RefuseMark(); });
    Bind(notReallyBtn, [this] { RefuseMark(); });
    Bind(sendBtn, [this] { MarkGame(); });
}

void UIMarkGameDialogLogic::MarkGame() {
    if (std::exchange(m_closing, true)) {
        return;
    }
    Haptic();
    Analytics::Get().UserMarkGame();
    const FeedbackSettings& links = FeedbackSettings::Get();
    // The right side runs only if the store application's link was refused, so at most one page
    // opens. If both fail, the count stays as it is, but the window still closes and the
    // continuation still runs.
    const bool opened =
        TryOpen(links.storeAppLink + links.storeAppId) || TryOpen(links.storeWebLink + links.storeAppId);
    // Only a store page that opened counts as a rating.
    if (opened) {
        AddToRole(&RoleComponent::MarkedCount, &RoleComponent::SetMarkedCount);
    }
    CloseWindow();
    if (action) {
        action();
    }
}

// The continuation travels with the new window's data and is not called here. Calling it as well
// would run it twice, since the feedback window runs it on closing.
void UIMarkGameDialogLogic::RefuseMark() {
    if (std::exchange(m_closing, true)) {
        return;
    }
    Haptic();
    auto data = std::make_shared<LogicData>();
    data->action = action;
    WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_FeedbackDialog, data);
    CloseWindow();
}

void UIMarkGameDialogLogic::OnUnload() { LogicBase::OnUnload(); }

void UIMarkGameDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIMarkGameDialogLogic>(
        "UIMarkGameDialogLogic", [](UIMarkGameDialogLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f,
                              {
                                  {"closeBtn", &UIMarkGameDialogLogic::closeBtn},
                                  {"notReallyBtn", &UIMarkGameDialogLogic::notReallyBtn},
                                  {"sendBtn", &UIMarkGameDialogLogic::sendBtn},
                              });
        });
}

// Feedback -------------------------------------------------------------------------------------------

void UIFeedbackDialogLogic::OnLoad(LogicData& data) {
    Analytics::Get().FeedbackDialogShown();
    action = data.action;
    Bind(noThanksBtn, [this] { CloseDialog(); });
    Bind(sendBtn, [this] { SendEmail(); });
}

// Does not set m_closing: the window stays open until the focus goes away or the player declines.
// A second press opens the mail again but adds no second subscription, because m_focus is already
// filled.
void UIFeedbackDialogLogic::SendEmail() {
    if (m_closing) {
        return;
    }
    Haptic();
    if (GameManager* manager = GameManager::Instance(); manager != nullptr && !m_focus) {
        // The callback holds a handle rather than a raw this, so a focus event arriving after the
        // window is gone finds nothing and does nothing.
        engine::Handle<UIFeedbackDialogLogic> self(this);
        m_focus = EventCallback<bool>::From([self](const bool& focus) {
            if (UIFeedbackDialogLogic* alive = self.Get()) {
                alive->CloseWhenFocusOff(focus);
            }
        });
        // Subscribed before the mail is opened; otherwise a focus loss caused by opening it could
        // be missed and the window would stay.
        manager->FocusEvent.Add(*m_focus);
    }
    Analytics::Get().UserSendFeedback();
    FeedbackMail::Open();
    AddToRole(&RoleComponent::SentCount, &RoleComponent::SetSentCount);
}

// Gaining focus is ignored. On a loss this runs inside FocusEvent's own delivery, so the callback
// is removed while the event is being raised. CloseDialog has already unsubscribed, which makes
// the second call a no-op.
void UIFeedbackDialogLogic::CloseWhenFocusOff(bool focus) {
    if (focus) {
        return;
    }
    CloseDialog();
    Unsubscribe();
}

void UIFeedbackDialogLogic::CloseDialog() {
    if (std::exchange(m_closing, true)) {
        return;
    }
    // A later focus loss must not close the window again nor run the continuation twice.
    Unsubscribe();
    Haptic();
    CloseWindow();
    if (action) {
        action();
    }
}

// May be called repeatedly: closing, unloading and destroying all come through here, and an empty
// m_focus ends the call. If the manager is already gone, there is nothing to remove from and just
// the callback is dropped.
void UIFeedbackDialogLogic::Unsubscribe() {
    if (!m_focus) {
        return;
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->FocusEvent.Remove(*m_focus);
    }
    m_focus.reset();
}

void UIFeedbackDialogLogic::OnUnload() {
    Unsubscribe();
    LogicBase::OnUnload();
}

// Covers an object destroyed without a regular close; after one it does nothing.
void UIFeedbackDialogLogic::OnDestroy() { Unsubscribe(); }

void UIFeedbackDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIFeedbackDialogLogic>(
        "UIFeedbackDialogLogic", [](UIFeedbackDialogLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f,
                              {
                                  {"noThanksBtn", &UIFeedbackDialogLogic::noThanksBtn},
                                  {"sendBtn", &UIFeedbackDialogLogic::sendBtn},
                              });
        });
}

// The older feedback panel ----------------------------------------------------------------------------

void FeedbackComponent::OnEnable() {
    Analytics::Get().FeedbackDialogShown();
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
}

// Makes the same call as OnEnable, so the audio manager is notified on hiding as well as on
// showing, without being told which.
void FeedbackComponent::OnDisable() {
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
}

// Unlike the feedback window, it has no closing flag and no continuation, and its mail carries
// TestBody in place of the device lines. The subscription is again made once and before the mail
// opens.
void FeedbackComponent::SendEmail() {
    if (GameManager* manager = GameManager::Instance(); manager != nullptr && !m_focus) {
        engine::Handle<FeedbackComponent> self(this);
        m_focus = EventCallback<bool>::From([self](const bool& focus) {
            if (FeedbackComponent* alive = self.Get()) {
                alive->CloseWhenFocusOff(focus);
            }
        });
        manager->FocusEvent.Add(*m_focus);
    }
    Analytics::Get().UserSendFeedback();
    TryOpen(FeedbackMail::Url(TestBody));
    AddToRole(&RoleComponent::SentCount, &RoleComponent::SetSentCount);
}

void FeedbackComponent::CloseWhenFocusOff(bool focus) {
    if (focus) {
        return;
    }
    Unsubscribe();
    CloseDialog();
}

void FeedbackComponent::CloseDialog() {
    Unsubscribe();
    // An object already being torn down must not be released a second time, and a component
    // without an object has nothing to release.
    if (gameObject() != nullptr && !IsDestroying()) {
        ResourceLoad::RemoveSceneObject(gameObject());
    }
}

void FeedbackComponent::Unsubscribe() {
    if (!m_focus) {
        return;
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->FocusEvent.Remove(*m_focus);
    }
    m_focus.reset();
}

void FeedbackComponent::OnDestroy() { Unsubscribe(); }

// The field callback is empty because this component has no handles to fill from a layout.
void FeedbackComponent::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<FeedbackComponent>("FeedbackComponent",
                                                           [](FeedbackComponent&, engine::LayoutFields&) {});
}

LogicBase::Answer UIPrivacyDialogLogic::PayingNothingAnswer() { return {AnswerKind::Road}; }

// Points at the button bound to CloseDialog, so declining plays on and does not quit.
LogicBase::Answer UIQuitDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeButton.Get()); }

// The named button runs RefuseMark, so declining here opens the feedback window, which has its own
// decline button.
LogicBase::Answer UIMarkGameDialogLogic::PayingNothingAnswer() { return AnswerBy(AnswerKind::Decline, closeBtn.Get()); }

LogicBase::Answer UIFeedbackDialogLogic::PayingNothingAnswer() {
    return AnswerBy(AnswerKind::Decline, noThanksBtn.Get());
}

} // namespace game::ui
