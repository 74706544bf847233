// The privacy, quit, rating and feedback windows over the shipped layouts, and the feedback mail.
#include "SoundFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/startup/GameStartup.h"
#include "ui/UiServices.h"
#include "ui/windows/UISystemDialogs.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <string>
#include <vector>

namespace game::ui::test {
namespace {

using Prefs = engine::PlayerPrefs;

// Writes one word for each dialog event into the fixture's log, so tests can compare both which
// events came and in what order. It holds the vector by reference and must therefore be
// uninstalled before the vector goes.
struct DialogAnalytics final : IGameAnalytics {
    std::vector<std::string>& log;
    explicit DialogAnalytics(std::vector<std::string>& into) : log(into) {}
    using IGameAnalytics::SendEvent;
    // General events are dropped to keep the log to the dialog events. Overriding this overload
    // would hide the base's others, which is why they are brought in by the using declaration.
    void SendEvent(std::string_view) override {}
    void PrivacyDialogAccept() override { log.push_back("privacy_dialog_accept"); }
    void QuitDialogShown() override { log.push_back("quit_dialog_pv"); }
    void QuitDialogCancelClick() override { log.push_back("quit_cancel_click"); }
    void MarkDialogShown() override { log.push_back("rate_us_pv"); }
    void UserMarkGame() override { log.push_back("rate_us_feedback"); }
    void FeedbackDialogShown() override { log.push_back("feedback_pv"); }
    void UserSendFeedback() override { log.push_back("feedback_send"); }
};

// Sets up the shipped layouts, the recording analytics and the hub, and gives the tests short ways
// to open a window, find its logic and change the focus.
struct SystemDialogsTest : SoundTest {
    std::vector<std::string> log;
    RoleComponent* role = nullptr;

    void SetUp() override {
        SoundTest::SetUp();
        UseShippedData();
        // Installed before the hub is created and before a window opens, so events sent from then
        // on reach the log.
        Analytics::Install(std::make_unique<DialogAnalytics>(log));
        GameManager::CreateHub();
        role = GameManager::Role();
        ASSERT_NE(role, nullptr);
    }
    // The services hold lambdas that refer to locals of the finished test, and the analytics
    // refers to the log, so both are dropped while the fixture still exists.
    void TearDown() override {
        UiServices::Get().Clear();
        Analytics::Install(nullptr);
        SoundTest::TearDown();
    }
    WindowUIManager& Manager() { return WindowUIManager::Instance(); }
    // Opens a window with the given continuation as its data and steps two frames so that it can
    // load. The result is null if the window did not come up or carries no component of this type,
    // so callers assert on it.
    template <typename Logic>
    Logic* Open(const std::string& name, std::function<void()> action = nullptr) {
        auto data = std::make_shared<LogicData>();
        data->action = std::move(action);
        Manager().OpenWindow(name, data);
        Frames(2);
        return Find<Logic>(name);
    }
    // Looks up with find, because indexing the map would insert an empty entry for a window that
    // is not open. A missing entry, a null object and an absent component all give null.
    template <typename Logic>
    Logic* Find(const std::string& name) {
        auto it = Manager().windows.find(name);
        return it != Manager().windows.end() && it->second ? it->second->GetComponent<Logic>() : nullptr;
    }
    // Stands in for the platform: it calls the hub's focus handler directly, and the windows hear
    // of it from there.
    void Focus(bool focused) { GameManager::Instance()->OnApplicationFocus(focused); }
};

// The two links report that they were pressed in the dialog and leave the window waiting;
// accepting stores the consent, reports it and then runs the continuation.
TEST_F(SystemDialogsTest, PrivacyLinksLeaveTheWindowOpenAndAcceptStoresThenContinuesOnce) {
    std::vector<std::string> pages;
    UiServices::Get().GoPrivacy = [&pages](bool fromDialog) {
        pages.push_back(fromDialog ? "privacy(dialog)" : "privacy");
    };
    UiServices::Get().GoService = [&pages](bool fromDialog) {
        pages.push_back(fromDialog ? "service(dialog)" : "service");
    };
    int continued = 0;
    // Three outcomes can be told apart: -1 if the continuation never ran, 0 if it ran before the
    // choice was stored, and 1 if the store came first.
    int storedWhenContinued = -1;
    auto* window = Open<UIPrivacyDialogLogic>(WindowUIConfig::UI_PrivacyDialog, [&] {
        ++continued;
        storedWhenContinued = Prefs::GetInt(Launcher::KeyPrivacy, 0);
    });
    ASSERT_NE(window, nullptr);
    window->privacyBtn->Click();
    window->seviceBtn->Click();
    Frames(30);
    EXPECT_EQ(pages, (std::vector<std::string>{"privacy(dialog)", "service(dialog)"}));
    EXPECT_TRUE(Manager().IsShow(WindowUIConfig::UI_PrivacyDialog));
    EXPECT_EQ(continued, 0);

    window->okBtn->Click();
    // The second press falls into the closing of the window and must change nothing: the
    // continuation and the analytics event both stay at one.
    window->okBtn->Click();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(storedWhenContinued, 1) << "\"Privacy\" is stored before the loading goes on";
    EXPECT_EQ(log, (std::vector<std::string>{"privacy_dialog_accept"}));
    // Accepting also records the running version as the installed one.
    EXPECT_EQ(VersionHandler::GetInstallVersion(), VersionHandler::VersionCode);
    Frames(60);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_PrivacyDialog));
}

// A press on send tries the store app first and the web page only if that fails. The marked count
// rises when one of them opens, but the continuation runs in all three cases, so a device without
// a store is not held up.
TEST_F(SystemDialogsTest, RatingOpensTheStorePageFallsBackToTheWebAndCountsOnlyAnOpenPage) {
    const FeedbackSettings& links = FeedbackSettings::Get();
    const std::string app = links.storeAppLink + links.storeAppId;
    const std::string web = links.storeWebLink + links.storeAppId;
    // Pins the shipped setting, as the cases below compare only against strings built from those
    // same settings.
    ASSERT_EQ(app, "market://details?id=com.bubble.shooter");
    const struct {
        const char* name;
        bool appFails, webFails;
        std::vector<std::string> opened;
        int marked;
    } cases[] = {
        {"the store app", false, false, {app}, 1},
        {"the web page when the app fails", true, false, {web}, 1},
        {"neither", true, true, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list of opened pages, which would otherwise still hold those of the previous
        // case.
        engine::Application::ResetForTests();
        // Decides by address: the app link follows appFails and any other address follows
        // webFails. A refused address is not listed as opened, so the second case expects the web
        // page alone.
        engine::Application::SetOpenURLFailure(
            [&c, &app](const std::string& url) { return url == app ? c.appFails : c.webFails; });
        role->SetMarkedCount(0);
        int continued = 0;
        auto* window = Open<UIMarkGameDialogLogic>(WindowUIConfig::UI_MarkGameDialog, [&continued] { ++continued; });
        ASSERT_NE(window, nullptr);
        window->sendBtn->Click();
        // The second send and the close press come while the window is already closing, so there
        // must be no second page, count or continuation.
        window->sendBtn->Click();
        window->closeBtn->Click();
        EXPECT_EQ(engine::Application::OpenedURLs(), c.opened);
        EXPECT_EQ(role->MarkedCount(), c.marked);
        EXPECT_EQ(continued, 1);
        Frames(60);
        EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_MarkGameDialog));
        // The feedback window follows a refusal only; after send it must stay closed, even when no
        // page could be opened.
        EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_FeedbackDialog));
    }
}

// Both ways of refusing, the not-really button and the close button, are combined with three ways
// of leaving the feedback window, six runs in all. The continuation has to travel with the window
// change: not run when the rating closes, and run exactly once when the feedback ends.
TEST_F(SystemDialogsTest, ARefusedRatingHandsItsContinuationToTheFeedbackWindowWhichRunsItOnce) {
    // How the feedback window goes: its no-thanks button, the mail taking the focus after a send,
    // and no-thanks after a send whose mail never came up (a later focus loss changes nothing).
    enum class Way { NoThanks, FocusLost, NoThanksThenFocusLost };
    for (Way way : {Way::NoThanks, Way::FocusLost, Way::NoThanksThenFocusLost}) {
        for (bool viaClose : {false, true}) {
            // Gives each run its own number: FocusLost through the close button is 1 * 2 + 1 = 3.
            SCOPED_TRACE(static_cast<int>(way) * 2 + (viaClose ? 1 : 0));
            role->SetSentCount(0);
            int continued = 0;
            auto* rating =
                Open<UIMarkGameDialogLogic>(WindowUIConfig::UI_MarkGameDialog, [&continued] { ++continued; });
            ASSERT_NE(rating, nullptr);
            (viaClose ? rating->closeBtn : rating->notReallyBtn)->Click();
            Frames(60);
            EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_MarkGameDialog));
            auto* feedback = Find<UIFeedbackDialogLogic>(WindowUIConfig::UI_FeedbackDialog);
            ASSERT_NE(feedback, nullptr);
            // The rating window is gone by now, yet the caller still waits, because the feedback
            // window has taken over the continuation.
            EXPECT_EQ(continued, 0);
            if (way != Way::NoThanks) {
                feedback->sendBtn->Click();
                feedback->sendBtn->Click();
                EXPECT_EQ(role->SentCount(), 2) << "every press counts, whether or not the mail comes up";
                // Sending leaves the window open. Gaining the focus must not end it; only losing
                // it, which means that the mail came up, does.
                Focus(true);
                EXPECT_EQ(continued, 0);
            }
            if (way == Way::FocusLost) {
                Focus(false);
            } else {
                feedback->noThanksBtn->Click();
                // As with the other windows, a second press during the close must not run the
                // continuation again.
                feedback->noThanksBtn->Click();
            }
            EXPECT_EQ(continued, 1);
            Frames(60);
            EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_FeedbackDialog));
            // A focus loss after the window has closed finds nothing left to continue, whichever
            // way it was closed.
            Focus(false);
            Frames(60);
            EXPECT_EQ(continued, 1);
        }
    }
    // The log is not cleared between the runs, so the six feedback windows add up here.
    EXPECT_GE(std::count(log.begin(), log.end(), "feedback_pv"), 6);
}

// Spaces become %20 and not a plus, since mail programs take a plus literally. The line feeds and
// the signs within the device strings have to be escaped as well, or they would break up the
// query.
TEST_F(SystemDialogsTest, TheFeedbackMailEncodesEveryQueryComponent) {
    EXPECT_EQ(FeedbackMail::EscapeSubject("Bubble Shooter - feedback"), "Bubble%20Shooter%20-%20feedback");
    EXPECT_EQ(FeedbackMail::EscapeSubject("a+b c"), "a%2Bb%20c") << "a plus of the text stays a plus";
    // The device strings contain "&", "?" and "=" on purpose: unescaped, they would end the body
    // early or look like further parameters.
    engine::SystemInfo::SetDevice("Pixel & Co", "Android 14?x=1");
    engine::Application::SetVersion("3.1.9");
    const std::string body = FeedbackMail::Body();
    std::string dashes;
    // Built in a loop because the dash takes three bytes in UTF-8, so the string constructor that
    // repeats one char cannot make it.
    for (int i = 0; i < 15; ++i) {
        dashes += "\u2014";
    }
    EXPECT_EQ(body,
              "\n\n\n" + dashes + "\nYour Device : Pixel & Co \nYour System : Android 14?x=1\nYour Version: 3.1.9");
    const std::string url = FeedbackMail::Url(body);
    // The part before the subject is compared as it stands, with the space after the colon and the
    // address unescaped.
    const std::string head = "mailto: " + FeedbackSettings::Get().supportEmail + "?subject=";
    ASSERT_EQ(url.substr(0, head.size()), head);
    const std::size_t bodyAt = url.find("&body=");
    ASSERT_NE(bodyAt, std::string::npos);
    EXPECT_EQ(url.find('&', bodyAt + 1), std::string::npos) << "the device strings add no query parameter";
    // The search begins after the head, whose own question mark starts the query; a second one
    // could only come from the text.
    EXPECT_EQ(url.find('?', head.size()), std::string::npos);
    const std::string start = "%0A%0A%0A%E2%80%94%E2%80%94"; // line feeds, then U+2014
    // The 6 skips "&body=" itself, so the comparison starts at the first byte of the body.
    EXPECT_EQ(url.substr(bodyAt + 6, start.size()), start);
    EXPECT_NE(url.find("Pixel%20%26%20Co%20%0AYour%20System%20%3A%20Android%2014%3Fx%3D1"), std::string::npos);

    // The feedback window's send opens that mail.
    auto* feedback = Open<UIFeedbackDialogLogic>(WindowUIConfig::UI_FeedbackDialog);
    ASSERT_NE(feedback, nullptr);
    feedback->sendBtn->Click();
    ASSERT_EQ(engine::Application::OpenedURLs().size(), 1u);
    // The window must arrive at the same address as the direct call, since device and version are
    // unchanged in between.
    EXPECT_EQ(engine::Application::OpenedURLs()[0], url);
    EXPECT_EQ(log, (std::vector<std::string>{"feedback_pv", "feedback_send"}));
}

// Playing on and quitting exclude each other: once one button has started the close, the other has
// no effect. The quit itself is therefore tried on a second window.
TEST_F(SystemDialogsTest, QuitSavesThenQuitsAndCancellingReportsIt) {
    auto* window = Open<UIQuitDialogLogic>(WindowUIConfig::UI_QuitDialog);
    ASSERT_NE(window, nullptr);
    window->playButton->Click();
    window->quitButton->Click();
    EXPECT_FALSE(engine.IsQuitting()) << "no button acts during the close";
    EXPECT_EQ(log, (std::vector<std::string>{"quit_dialog_pv", "quit_cancel_click"}));
    // The first window has to finish closing before it is opened again; the logic pointer is then
    // fetched anew.
    Frames(60);
    window = Open<UIQuitDialogLogic>(WindowUIConfig::UI_QuitDialog);
    ASSERT_NE(window, nullptr);
    Prefs::SetInt("QuitProbe", 7);
    window->quitButton->Click();
    EXPECT_TRUE(engine.IsQuitting());
    // Reads the preferences back from storage, so the 7 survives only if quitting had saved it; a
    // value merely set in memory would be lost and give 0.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("QuitProbe", 0), 7) << "the preference store was saved before quitting";
}

} // namespace
} // namespace game::ui::test

namespace game::ui::test {
namespace {

// This panel is a plain component and not a managed window, so it is added to a bare object. It
// reports itself shown in its first frame and, after a send, goes away when the focus is lost.
TEST_F(SystemDialogsTest, TheOlderFeedbackPanelSendsItsTestBodyAndReleasesItselfOnFocusLoss) {
    engine::SceneObject* panel = engine::SceneObject::Create("FeedbackPanel");
    auto* feedback = panel->AddComponent<FeedbackComponent>();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"feedback_pv"}));
    role->SetSentCount(0);
    feedback->SendEmail();
    ASSERT_EQ(engine::Application::OpenedURLs().size(), 1u);
    EXPECT_EQ(engine::Application::OpenedURLs()[0], FeedbackMail::Url(FeedbackComponent::TestBody));
    // Spells out the escaped bytes, so that the check does not rest on FeedbackMail::Url alone,
    // which builds the expected value above.
    EXPECT_NE(engine::Application::OpenedURLs()[0].find("&body=%E6%B5%8B%E8%AF%95%E7%94%A8%E4%BE%8B"),
              std::string::npos);
    EXPECT_EQ(role->SentCount(), 1);
    // The panel destroys itself below, so its life is followed through a handle and not through
    // the raw pointer.
    const engine::Handle<engine::SceneObject> handle(panel);
    // Gaining the focus must leave the panel alone; the loss further down releases it.
    Focus(true);
    Frames(1);
    EXPECT_TRUE(handle.IsAlive());
    Focus(false);
    Frames(2);
    EXPECT_FALSE(handle.IsAlive());
    Focus(false); // nothing left subscribed
}

} // namespace
} // namespace game::ui::test
