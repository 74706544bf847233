/*
 * Drives the simulated ad bridges through their clients and checks the events, page texts and
 * scene objects that result as Run moves time forward. The fixture installs the simulated backend;
 * a test then builds a client with Configured, usually attaches the recorder with Watch, loads,
 * runs past the load time and shows. Recorded events pile up in lists shared by the whole test, so
 * they are cleared wherever a new phase is compared from scratch. One monitor flag decides whether
 * a unit's extras or its configured value rule the outcome.
 */
#include "NetworkFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Visibility.h"
#include "game/foundation/hub/GameManager.h"
#include "mediation/engine/core/Utils.h"
#include "mediation/engine/facade/MediationApiImpl.h"
#include "mediation/formats/AdRulesServices.h"
#include "mediation/formats/SimulatedAdViews.h"

#include <string>

namespace networktest {
namespace {

// The monitor flag starts true, so outcomes follow the extras built by Monitor unless a test turns
// it off. The installed hooks capture this fixture by pointer and are valid only while it lives.
struct SimulatedAds : NetworkTest {
    bool monitor = true;
    SimulatedAds() {
        Formats::Install(Formats::AdBackend::Simulated);
        FormatServices& services = FormatServices::Get();
        // Both hooks read the flag when they are called instead of copying it, so a test can flip
        // it midway and the change applies even to a client that has already loaded.
        services.IsMonitorAdOn = [this] { return monitor; };
        FormatHooks::Get().UsePrefabAd = [this] { return monitor; };
    }

    // By default a load succeeds after 1 s and a bid after 0.5 s. A unit on a bidding network goes
    // through both, so its tests wait about 2 s where the others need 1.1 s.
    static MediumExtras Monitor(float returnECpm, bool success = true, float loadTime = 1, bool showSuccess = true) {
        MediumExtras extras;
        extras.returnECpm = returnECpm;
        extras.monitorSuccess = success;
        extras.loadTime = loadTime;
        extras.showSuccess = showSuccess;
        extras.biddingMonitorSuccess = true;
        extras.biddingLoadTime = 0.5f;
        return extras;
    }

    // Gives the bridge its unit before any load is asked for. The ecpm argument is the unit's
    // configured value, while extras.returnECpm is what the monitor reports; keeping them
    // different lets a test tell which one was used.
    template <typename Client>
    std::shared_ptr<Client> Configured(Core::Platform platform, ADStyle style, const std::string& unit,
                                       MediumExtras extras, float ecpm = 1.0f) {
        auto client = ClientFor<Client>(platform, style);
        EditorOf(*client).ConfigParams(nullptr, Unit(platform, unit, ecpm, extras));
        return client;
    }
    // The reference cast throws std::bad_cast if the client sits on another kind of bridge, so a
    // wrongly installed backend ends the test here. The result is borrowed, and the caller has to
    // keep the client while using it.
    static BaseEditorAdClientBridge& EditorOf(IProxyClient& client) {
        return dynamic_cast<BaseEditorAdClientBridge&>(*client.GetProxyClient());
    }
    // Fits full-screen clients only: a banner's bridge is a different type and would make the cast
    // throw.
    static EditorFullScreenAdClientBridge& PageBridgeOf(IProxyClient& client) {
        return dynamic_cast<EditorFullScreenAdClientBridge&>(*client.GetProxyClient());
    }
    /// A loaded rewarded page of the Admob unit "g1", shown, its events watched from the show on.
    std::shared_ptr<TimesFullScreenClient> ShownRewardPage() {
        auto client = Configured<TimesFullScreenClient>(Core::Platform::Admob, ADStyle::Reward, "g1", Monitor(1));
        Watch(*client);
        client->LoadAd("g1");
        // The load time is 1 s, so 1.1 s leaves the unit ready. The clear that follows drops the
        // load event, and later comparisons begin with what Show causes.
        Run(1.1);
        events.clear();
        client->Show("g1");
        return client;
    }
    // Returns null when no page is up, that is before Show or once a closed page is gone. The
    // pointer belongs to the page, so it must not be read after the frame in which the page
    // closes.
    static FullScreenComponent* PageOf(IProxyClient& client) {
        auto* page = PageBridgeOf(client).PageObject();
        return page != nullptr ? page->GetComponent<FullScreenComponent>() : nullptr;
    }
};

// Follows one page along its timeline. After Show the runs add up to 1.05, 3.9, 4.15 and 7.15 s,
// which brackets the impression at 4 s and places the last check just past the payment at 7 s.
TEST_F(SimulatedAds, MaxInterstitialPageReportsImpressionAtFourAndItsValueAtSevenSeconds) {
    auto client =
        Configured<TimesFullScreenClient>(Core::Platform::Applovin, ADStyle::Interstitial, "m1", Monitor(2.5f));
    Watch(*client);
    client->LoadAd("m1");
    // Stopping at 0.9 s and then 1.1 s brackets the 1 s load time, so a load that came early or
    // late would be caught.
    Run(0.9);
    EXPECT_TRUE(events.empty());
    Run(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded 2.500000"}));
    EXPECT_TRUE(client->IsReady("m1"));

    events.clear();
    client->Show("m1");
    // Showing uses up the loaded unit at once, before any time has passed and before any event has
    // gone out.
    EXPECT_FALSE(client->IsReady("m1"));
    FullScreenComponent* page = PageOf(*client);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->adContent->text, "插屏广告\n广告平台：Applovin\n广告单元：m1");
    Run(1.05);
    // The text counts whole seconds to the next callback: 1.05 s in, the impression due at 4 s is
    // 3 s away.
    EXPECT_EQ(page->adDescription->text, "3秒后回调展示记录");
    Run(2.85);
    EXPECT_TRUE(events.empty());
    Run(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"impression"}));
    // The count starts over for the next stage, since from 4 s to the payment at 7 s there are 3 s
    // again.
    EXPECT_EQ(page->adDescription->text, "3秒后回调赚调预估");
    Run(3.0);
    EXPECT_EQ(events, (std::vector<std::string>{"impression", "paid 2500"}));
    // An eCPM of 2.5 is the price of a thousand impressions, so one is worth 0.0025 USD, which is
    // reported in millionths as 2500.
    EXPECT_EQ(paid, (std::vector<std::string>{"m1 Interstitial 2500 USD"}));
    EXPECT_EQ(page->adDescription->text, "点击右上角关闭");
    // Once the last stage is done the page stops counting but stays up until its close button is
    // clicked.
    EXPECT_FALSE(page->Counting());
    page->closeButton->Click();
    // The page object goes away as a frame ends, so time has to move before the bridge can be seen
    // without one.
    Run(0.1);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(PageBridgeOf(*client).PageObject(), nullptr);
    EXPECT_TRUE(failures.empty());
}

// FirstLive looks across all clients. Two networks are used so that two pages, each owned by its
// own bridge, are alive together and the order in which they were made decides.
TEST_F(SimulatedAds, TheFirstLivePageIsTheOldestNotBeingDestroyed) {
    auto client = Configured<TimesFullScreenClient>(Core::Platform::Admob, ADStyle::Interstitial, "g1", Monitor(1));
    auto other = Configured<TimesFullScreenClient>(Core::Platform::Adx, ADStyle::Interstitial, "x1", Monitor(1));
    EXPECT_EQ(FullScreenComponent::FirstLive(), nullptr);
    client->LoadAd("g1");
    other->LoadAd("x1");
    Run(1.5);
    client->Show("g1");
    other->Show("x1");
    FullScreenComponent* first = PageOf(*client);
    FullScreenComponent* second = PageOf(*other);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FullScreenComponent::FirstLive(), first);

    // A closed page is freed as the frame ends; the next one made comes first then.
    first->closeButton->Click();
    Run(0.2);
    EXPECT_EQ(FullScreenComponent::FirstLive(), second);
    // Failing to show ends a page just as closing does, so afterwards no live page is left to
    // find.
    second->triggerFailToShowButton->Click();
    Run(0.2);
    EXPECT_EQ(FullScreenComponent::FirstLive(), nullptr);
}

TEST_F(SimulatedAds, ARewardedPageIsTitledCountsDownToItsRewardAndTheBackKeyClosesIt) {
    // Set before the page is shown, because the title and captions checked below are expected in
    // German.
    engine::Application::SetDeviceLocale("de_DE.UTF-8");
    // Turns the game's back key on so that the page has something to take away and give back. The
    // destructor turns it off even when an ASSERT leaves the test early, so the global flag does
    // not leak into later tests.
    struct BackKey {
        BackKey() { game::GameManager::EnableQuit = true; }
        ~BackKey() { game::GameManager::EnableQuit = false; }
    } backKey;
    auto client = ShownRewardPage();
    FullScreenComponent* page = PageOf(*client);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->adTitle->text, "Werbung\nAdmob · Rewarded");
    EXPECT_EQ(page->closeCaption->text, "Schließen");
    EXPECT_EQ(page->failToShowCaption->text, "Nicht anzeigbar");
    EXPECT_EQ(page->clickCaption->text, "Anzeige klicken");
    EXPECT_FALSE(game::GameManager::EnableQuit) << "the back key is the page's while it shows";
    Run(0.1);
    // The seconds left are rounded up: 0.1 s in, 6.9 s shows as 7; at 5.1 s, 1.9 s shows as 2; at
    // 7.1 s nothing remains and the text is emptied.
    EXPECT_EQ(page->adCountdown->text, "Belohnung in 7 s");
    Run(5.0);
    EXPECT_EQ(page->adCountdown->text, "Belohnung in 2 s");
    Run(2.0);
    EXPECT_EQ(page->adCountdown->text, "") << "the reward is earned";
    EXPECT_EQ(events.back(), "reward");

    engine::Input::PressKey(engine::KeyCode::Escape);
    // The run between press and release gives the page frames in which the key is down; releasing
    // it at once would leave none.
    Run(0.05);
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    Run(0.1);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(PageBridgeOf(*client).PageObject(), nullptr);
    EXPECT_TRUE(game::GameManager::EnableQuit) << "the game has its back key again";
}

// Checks the page's three buttons on a 9:16 phone, a taller phone and a 3:4 tablet. For each shape
// a button has to be tappable, lie inside the screen and carry a caption.
TEST_F(SimulatedAds, ThePagesCaptionedControlsLieOnScreenAndCanBeTappedAtEveryScreenShape) {
    struct Shape {
        int width;
        int height;
    };
    for (const Shape shape : {Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        // The screen is set before the page is shown, so that the page is laid out for this shape.
        engine::Application::SetScreen(shape.width, shape.height, 480.0f);
        auto client = ShownRewardPage();
        FullScreenComponent* page = PageOf(*client);
        ASSERT_NE(page, nullptr);
        Run(0.1);
        const engine::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
        // Control rectangles come in canvas units, so they are multiplied by this scale before
        // being compared with the screen's pixels.
        const float scale = engine::SceneDrawer::CanvasScale(*page->gameObject()->GetComponent<engine::Canvas>(),
                                                             shape.width, shape.height);
        for (engine::Button* button : {page->triggerFailToShowButton, page->triggerClickButton, page->closeButton}) {
            engine::SceneObject& control = *button->gameObject();
            // Being inside the screen is not enough for a tap, so visibility is asked separately,
            // and Why puts the reason into the failure message.
            const engine::TapVisibility seen = engine::Visibility::OfControl(control, shape.width, shape.height);
            EXPECT_TRUE(seen.Visible()) << control.name() << ": " << seen.Why();
            const engine::Rect r = *engine::SceneDrawer::CanvasRect(control, shape.width, shape.height);
            // The one pixel of slack on each side absorbs rounding when canvas units are scaled to
            // pixels.
            EXPECT_GE(r.x * scale, screen.x - 1) << control.name();
            EXPECT_LE((r.x + r.width) * scale, screen.width + 1) << control.name();
            EXPECT_GE(r.y * scale, screen.y - 1) << control.name();
            EXPECT_LE((r.y + r.height) * scale, screen.height + 1) << control.name();
            const auto* caption = control.FindChild("Label")->GetComponent<engine::Text>();
            EXPECT_FALSE(caption->text.empty()) << control.name();
        }
        // Closing and running a moment removes this page before the next shape builds its own.
        page->closeButton->Click();
        Run(0.1);
    }
}

// The page is closed at 3.5 s, half a second before the impression is due. The further 5 s pass
// both the 4 s and the 7 s marks, so a callback that survived the close would appear in the list.
TEST_F(SimulatedAds, ClosingBeforeFourSecondsReportsNoImpression) {
    auto client = ShownRewardPage();
    Run(3.5);
    PageOf(*client)->closeButton->Click();
    Run(5);
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

// On this network the reward comes with the impression at 4 s instead of at the end of the 7 s
// count. Running on to 8.25 s passes the point where other networks pay and shows that nothing
// more arrives.
TEST_F(SimulatedAds, FacebookRewardPageRewardsWithTheImpressionAndNeverPays) {
    auto client = Configured<TimesFullScreenClient>(Core::Platform::Facebook, ADStyle::Reward, "f1", Monitor(3));
    Watch(*client);
    client->LoadAd("f1");
    Run(2);
    // The bid takes 0.5 s and the creative 1 s, and the bid is reported first, so both are in
    // after 2 s.
    EXPECT_EQ(events, (std::vector<std::string>{"bid", "loaded 3.000000"}));
    events.clear();
    client->Show("f1");
    EXPECT_EQ(PageOf(*client)->adContent->text, "激励视频广告\n广告平台：Facebook\n广告单元：f1");
    Run(4.25);
    EXPECT_EQ(events, (std::vector<std::string>{"impression", "reward"}));
    Run(4);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(paid.empty());
}

// Covers three ways to end without a shown ad: the page's own button, a load the monitor refuses,
// and a show the monitor refuses after a good load.
TEST_F(SimulatedAds, FailToShowButtonAndMonitorRefusals) {
    auto client = Configured<TimesFullScreenClient>(Core::Platform::Adx, ADStyle::Interstitial, "x1", Monitor(1));
    Watch(*client);
    client->LoadAd("x1");
    Run(1.1);
    client->Show("x1");
    PageOf(*client)->triggerFailToShowButton->Click();
    Run(0.1);
    EXPECT_EQ(events.back(), "showfailed Monitor click fail to show");

    struct Case {
        MediumExtras extras;
        std::vector<std::string> expected;
    };
    MediumExtras noLoad = Monitor(1, false);
    MediumExtras noShow = Monitor(1, true, 1, false);
    // In the first case Show is still called after the failed load and must add no event. In the
    // second the load succeeds as usual and the refusal appears only at Show.
    for (const Case& c : {Case{noLoad, {"loadfailed Monitor loadSuccess : false"}},
                          Case{noShow, {"loaded 1.000000", "showfailed Monitor showSuccess : false"}}}) {
        events.clear();
        auto other = Configured<TimesFullScreenClient>(Core::Platform::Adx, ADStyle::Interstitial, "x2", c.extras);
        Watch(*other);
        other->LoadAd("x2");
        Run(1.1);
        other->Show("x2");
        Run(0.1);
        EXPECT_EQ(events, c.expected);
    }
}

// The bid is set to take 2 s, so nothing is reported at 1.9 s. Its failure is then raised twice
// with the same message, first as a failed bid and then as a failed load, and no creative is
// loaded.
TEST_F(SimulatedAds, AFailedFacebookBidFailsTheLoad) {
    MediumExtras noBid = Monitor(1);
    noBid.biddingMonitorSuccess = false;
    noBid.biddingLoadTime = 2;
    auto failing = Configured<TimesFullScreenClient>(Core::Platform::Facebook, ADStyle::Interstitial, "f1", noBid);
    Watch(*failing);
    failing->LoadAd("f1");
    Run(1.9);
    EXPECT_TRUE(events.empty());
    Run(3);
    EXPECT_EQ(events, (std::vector<std::string>{"bidfailed Monitor biddingMonitorSuccess : false",
                                                "loadfailed Monitor biddingMonitorSuccess : false"}));
}

// Both simulated bridges hold the creative back while intercepted, then load it or fail on word.
TEST_F(SimulatedAds, AnInterceptedCreativeWaitsForTheBiddingDecision) {
    struct Row {
        const char* name;
        // Each row starts its own load because the client types and their LoadAd arguments differ.
        // Returning the common base lets the loop below treat both alike.
        std::function<std::shared_ptr<BaseAdClient>(SimulatedAds&)> load;
        // The recorder writes the value for a full-screen load but not for a banner, so the
        // expected texts differ.
        const char* loaded;
    };
    const Row rows[] = {
        {"fullscreen",
         [](SimulatedAds& t) -> std::shared_ptr<BaseAdClient> {
             auto client =
                 t.Configured<TimesFullScreenClient>(Core::Platform::Facebook, ADStyle::Interstitial, "f2", Monitor(1));
             t.Watch(*client);
             // The intercept has to be set before LoadAd; without it the creative would follow the
             // bid by itself.
             dynamic_cast<IBiddingAdApi&>(t.EditorOf(*client)).SetInterceptAdCreativeRequest("f2", true);
             client->LoadAd("f2");
             return client;
         },
         "loaded 1.000000"},
        {"banner",
         [](SimulatedAds& t) -> std::shared_ptr<BaseAdClient> {
             auto client = t.Configured<TimesBannerClient>(Core::Platform::Facebook, ADStyle::Banner, "f2", Monitor(1));
             t.Watch(*client);
             dynamic_cast<IBiddingAdApi&>(t.EditorOf(*client)).SetInterceptAdCreativeRequest("f2", true);
             client->LoadAd("f2", ADSize::Banner, ADPosition::Bottom);
             return client;
         },
         "loaded"},
    };
    for (const Row& row : rows) {
        // Both decisions are tried on a newly built client, since a decision settles the load that
        // was waiting.
        for (bool load : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (load ? " load" : " no load"));
            events.clear();
            auto client = row.load(*this);
            auto& bridge = dynamic_cast<IBiddingAdApi&>(EditorOf(*client));
            EXPECT_TRUE(bridge.IsInterceptAdCreativeRequest("f2"));
            // An unheld unit would be loaded after about 1.5 s, so finding only the bid after 3 s
            // shows that the creative is waiting.
            Run(3);
            EXPECT_EQ(events, (std::vector<std::string>{"bid"}));
            if (load) {
                bridge.NotifyLoadAdCreative("f2");
                // The creative's 1 s load time starts at the notification, not at LoadAd. A
                // refusal has no load to wait for and is reported within 0.1 s.
                Run(1.1);
                EXPECT_EQ(events.back(), row.loaded);
            } else {
                bridge.NotifyNotLoadAdCreative("f2");
                Run(0.1);
                EXPECT_EQ(events.back(), "loadfailed Monitor NotifyNotLoadAdCreative");
            }
        }
    }
}

// Unlike a full-screen unit, a loaded banner can be shown again without a new load. Its impression
// and payment are raised inside Show, so both pairs are there without running time, each paying
// 500 for an eCPM of 0.5.
TEST_F(SimulatedAds, BannerShowsReportEveryTimeAndTheDetailPageOpensAfterItsAnimation) {
    auto client = Configured<TimesBannerClient>(Core::Platform::Adx, ADStyle::Banner, "b1", Monitor(0.5f));
    Watch(*client);
    client->LoadAd("b1", ADSize::Banner, ADPosition::Bottom);
    Run(1.1);
    client->Show("b1");
    client->Show("b1");
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid 500", "impression", "paid 500"}));
    auto& bridge = dynamic_cast<EditorBannerAdClientBridge&>(EditorOf(*client));
    ASSERT_NE(bridge.BannerObject(), nullptr);
    EXPECT_TRUE(bridge.BannerObject()->activeSelf());
    engine::SceneObject* view = bridge.BannerObject()->FindChild("BannerView");
    engine::SceneObject* detail = bridge.BannerObject()->FindChild("BannerDetailPage");
    auto* close = detail->FindChild("Button")->GetComponent<engine::Button>();
    events.clear();
    view->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(detail->activeSelf());
    // The detail page is active at once, but its close button stays disabled until the opening
    // animation ends, between 0.5 and 0.6 s after the click.
    EXPECT_FALSE(close->interactable);
    Run(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
    Run(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "detailopened"}));
    EXPECT_TRUE(close->interactable);
    close->Click();
    EXPECT_FALSE(detail->activeSelf());
    EXPECT_EQ(events.back(), "detailclosed");

    // This unit loads well but is set to refuse its show. For a banner the refusal goes to the
    // failures list and raises no event.
    auto fb =
        Configured<TimesBannerClient>(Core::Platform::Facebook, ADStyle::Banner, "b2", Monitor(0.5f, true, 1, false));
    Watch(*fb);
    events.clear();
    fb->LoadAd("b2", ADSize::Banner, ADPosition::Top);
    Run(2);
    fb->Show("b2");
    EXPECT_TRUE(failures.size() == 1 && failures[0].find("Banner ShowSuccess must be true") != std::string::npos);
    monitor = false; // now shows whatever the monitor said; the bidding network pays nothing
    fb->Show("b2");
    // The refused show left nothing here, so the single impression belongs to the second show.
    EXPECT_EQ(events, (std::vector<std::string>{"bid", "loaded", "impression"}));
}

// Margins are given in dp, 10 at the top and 20 at the bottom, and converted to canvas units.
// Canvas y grows upwards, so the top margin counts negative and the centre is shifted by bottom
// minus top.
TEST_F(SimulatedAds, BannerViewSitsAtItsMarginsPerPosition) {
    PluginManagerHelper::SetVerticalMargins(ADSize::Banner, 10, 20);
    const float top = Utils::Utils::Dp2CanvasDimension(10, DefaultDeviceRecognizer().IsPadDevice());
    const float bottom = Utils::Utils::Dp2CanvasDimension(20, DefaultDeviceRecognizer().IsPadDevice());
    EXPECT_FLOAT_EQ(BannerComponent::GetAdVerticalMargins(ADSize::Banner, ADPosition::Top), -top);
    EXPECT_FLOAT_EQ(BannerComponent::GetAdVerticalMargins(ADSize::Banner, ADPosition::Center), bottom - top);
    // A position without a margin rule throws instead of falling back on one of the others.
    EXPECT_THROW(BannerComponent::GetAdVerticalMargins(ADSize::Banner, static_cast<ADPosition>(3)), std::out_of_range);
    struct Case {
        ADPosition position;
        engine::Vector2 anchor;
    };
    for (const Case& c : {Case{ADPosition::Bottom, {0.5f, 0}}, Case{ADPosition::Center, {0.5f, 0.5f}},
                          Case{ADPosition::Top, {0.5f, 1}}}) {
        SCOPED_TRACE(ToString(c.position));
        auto client = Configured<TimesBannerClient>(Core::Platform::Admob, ADStyle::Banner, "b", Monitor(1));
        client->LoadAd("b", ADSize::Banner, c.position);
        Run(1.1);
        auto& bridge = dynamic_cast<EditorBannerAdClientBridge&>(EditorOf(*client));
        auto* rect = bridge.BannerObject()->FindChild("BannerView")->GetComponent<engine::RectTransform>();
        const float h = rect->height();
        EXPECT_FLOAT_EQ(h, Utils::Utils::Dp2CanvasDimension(50, DefaultDeviceRecognizer().IsPadDevice()));
        // The position is that of the view's lower edge, so the centre takes off half the height
        // and the top all of it. In dp with a height of 50 this gives 20 at the bottom, 20 - 10 -
        // 25 = -15 in the centre and -10 - 50 = -60 at the top.
        const float expected = c.position == ADPosition::Bottom   ? bottom
                               : c.position == ADPosition::Center ? bottom - top - h / 2
                                                                  : -top - h;
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, expected);
        EXPECT_EQ(rect->anchorMin.x, c.anchor.x);
        EXPECT_EQ(rect->anchorMin.y, c.anchor.y);
    }
}

TEST_F(SimulatedAds, WithoutTheMonitorLoadsTakeOneSecondAtTheConfiguredValueAndThePageIsBuilt) {
    // With the monitor off the 9 in the extras is ignored: the load carries the configured 4 and
    // one impression pays 4000.
    monitor = false;
    auto client =
        Configured<TimesFullScreenClient>(Core::Platform::Applovin, ADStyle::Interstitial, "m1", Monitor(9), 4.0f);
    Watch(*client);
    client->LoadAd("m1");
    Run(1.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded 4.000000"}));
    client->Show("m1");
    Run(7.1);
    EXPECT_EQ(paid, (std::vector<std::string>{"m1 Interstitial 4000 USD"}));
    // MAX rewarded ads use the persistent client; the editor gives it for every MAX unit.
    auto& max = dynamic_cast<IFormatPlatformClient&>(PlatformExtension::GetPlatformClient(Core::Platform::Applovin));
    EXPECT_EQ(max.CreateRewardClient(), PlatformClientEditor::SingleRewardClient());
    EXPECT_EQ(max.GetTestUnitId(ADStyle::Reward, "u"), "u");
}

TEST_F(SimulatedAds, NetworksStartAtOnceWithoutTheAndroidHalf) {
    engine::JavaRuntime::ResetForTests(); // no Android classes: the networks' own starts fail quietly
    PlatformInfo info;
    info.SetPlatform(Core::Platform::Applovin);
    info.androidVersionName = "1";
    // A list instead of a flag shows that the callback ran exactly once. It is compared without
    // running time, so the report has to come from within Initialize.
    std::vector<bool> reports;
    EXPECT_NO_THROW(PlatformExtension::GetPlatformClient(Core::Platform::Applovin).Initialize(info, [&](bool ok) {
        reports.push_back(ok);
    }));
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    EXPECT_EQ(PlatformExtension::GetPlatformClient(Core::Platform::Applovin).RetrieveAdClientClassName(ADStyle::Banner),
              "");
}

// Checks the whole order of a rewarded ad's activity. The run of 7.25 s passes the impression at 4
// s and then payment and reward at 7 s, with the payment written first.
TEST_F(SimulatedAds, EveryStepOfARewardedAdReachesTheActivityLine) {
    monitor = false;
    std::vector<std::string> lines;
    game::ads::AdRulesServices::Get().OnAdActivity = [&](const std::string& line) { lines.push_back(line); };
    // Empty extras will do, because with the monitor off the configured value of 1 is used, which
    // makes 0.001 USD for one impression.
    auto client = Configured<TimesFullScreenClient>(Core::Platform::Admob, ADStyle::Reward, "g1", {}, 1.0f);
    client->LoadAd("g1");
    Run(1.25);
    client->Show("g1");
    Run(7.25);
    FullScreenComponent* page = PageOf(*client);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->adDescription->text, "点击右上角关闭");
    page->closeButton->Click();
    // No time runs after the click, so the close has to be written while the click is handled.
    EXPECT_EQ(lines, (std::vector<std::string>{"ad load: Reward Admob g1", "ad loaded: Reward Admob g1",
                                               "ad show: Reward Admob g1", "ad impression: Reward Admob g1",
                                               "ad paid: Reward Admob g1 0.001 USD", "ad reward: Reward Admob g1",
                                               "ad close: Reward Admob g1"}));
}

// Here the bridge is not configured by hand: building the request has to carry the medium's extras
// to it. The value is stored per unit, so "x9" gives 7.5 and an unknown unit throws.
TEST_F(SimulatedAds, TheTransformerConfiguresTheSimulatedBridgeOfEachUnitRequest) {
    MediationApiImpl api{nullptr};
    auto reqParam = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", api);
    PlatformMedium medium;
    medium.platform_id = 50025;
    medium.placement_id = "x9";
    medium.extra_data = Monitor(7.5f);
    auto adp = std::make_shared<AdParameter>(&PlatformExtension::GetPlatformClient(Core::Platform::Adx), "x9", medium);
    FullScreenRequestTransformer transformer(reqParam);
    auto request = transformer.ToRequest(adp, CancelToken::Create());
    ASSERT_TRUE(request);
    auto editor = std::dynamic_pointer_cast<BaseEditorAdClientBridge>(request->GetProxyClient());
    ASSERT_TRUE(editor);
    EXPECT_DOUBLE_EQ(editor->GetECpm("x9"), 7.5);
    EXPECT_THROW(editor->GetECpm("other"), std::out_of_range);
}

} // namespace
} // namespace networktest
