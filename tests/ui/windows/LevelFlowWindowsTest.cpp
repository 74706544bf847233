// The level-flow and settings windows over the shipped layouts: the out-of-bubbles offer and its
// rules, the failed window, the pause window, the buy-booster window and the settings windows.
#include "SoundFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/play/PlayServices.h"
#include "ui/UiServices.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/widgets/Toggle.h"
#include "ui/windows/SkillBusiness.h"
#include "ui/windows/UIBuySkillDialogLogic.h"
#include "ui/windows/UIDefeatDialogLogic.h"
#include "ui/windows/UIPauseDialogLogic.h"
#include "ui/windows/UISettingsDialogLogic.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::ui::test {
namespace {

using Prefs = engine::PlayerPrefs;

/// The windows' analytics calls, one line each.
struct FlowAnalytics final : IGameAnalytics {
    // The lines are compared as text, so a changed format string here means changing the expected
    // strings in the tests as well.
    std::vector<std::string> calls;
    // Matches the whole line, numbers included: "pause_pv 4" does not match a call for another
    // level.
    bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    // Matches by prefix, so the caller picks how much to pin. "retry 4" leaves out "retry_pv 4
    // false", because the space follows the first word directly.
    int Count(std::string_view prefix) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); }));
    }

    using IGameAnalytics::SendEvent;
    // Overriding one SendEvent would hide the base's other overloads, and the using line above
    // keeps them visible. Plain events leave no line in calls.
    void SendEvent(std::string_view) override {}
    void PauseDialogShown(int level) override { calls.push_back(fmt::format("pause_pv {}", level)); }
    void PauseSwitchMusicToggle(bool on, int level) override {
        calls.push_back(fmt::format("pause_music {} {}", on, level));
    }
    void PauseSwitchSoundToggle(bool on, int level) override {
        calls.push_back(fmt::format("pause_sound {} {}", on, level));
    }
    // The unnamed float is left out of the line, so exact matches rest on the level, the
    // milliseconds, the bullets and the props.
    void PauseBackHome(int level, std::int64_t ms, int bullets, float, int props) override {
        calls.push_back(fmt::format("pause_home {} {} {} {}", level, ms, bullets, props));
    }
    void PauseRestar(int level, std::int64_t ms, int bullets, float, int props) override {
        calls.push_back(fmt::format("pause_replay {} {} {} {}", level, ms, bullets, props));
    }
    // The line starts with the level, so the prefix "revive_pv 4" counts openings whatever the
    // stars, the score and the duration are.
    void RecoveryDialogShow(int level, int stars, int scores, std::int64_t duration, float, int, int playOn) override {
        calls.push_back(fmt::format("revive_pv {} {} {} {} {}", level, stars, scores, duration, playOn));
    }
    void PlayOnRecovery(int level) override { calls.push_back(fmt::format("playon {}", level)); }
    void RewardVideoRecovery(int level, bool outCoin) override {
        calls.push_back(fmt::format("revive_ad {} {}", level, outCoin));
    }
    void RetryDialogShown(int level, bool outCoin) override {
        calls.push_back(fmt::format("retry_pv {} {}", level, outCoin));
    }
    void RetryClick(int level) override { calls.push_back(fmt::format("retry {}", level)); }
    void SendMotivateEvent(int where, int level) override {
        calls.push_back(fmt::format("motivate {} {}", where, level));
    }
    void SendCoinUse(std::string_view from, int count, int all) override {
        calls.push_back(fmt::format("coin_use {} {} {}", from, count, all));
    }
    void BuyPropDialogShown(int level, std::string_view which) override {
        calls.push_back(fmt::format("buy_pv {} {}", level, which));
    }
    void BuyProp(int level, std::string_view which, int enough) override {
        calls.push_back(fmt::format("buy {} {} {}", level, which, enough));
    }
    void BuyPropDialogClosed(int level, std::string_view which, bool out) override {
        calls.push_back(fmt::format("buy_close {} {} {}", level, which, out));
    }
    void OutofCoinDialogShown(int level, std::string_view which) override {
        calls.push_back(fmt::format("outof_coin {} {}", level, which));
    }
    void SettingsShown() override { calls.push_back("settings_pv"); }
    void SwitchMusicToggle(bool on) override { calls.push_back(fmt::format("settings_music {}", on)); }
    void SwitchSoundToggle(bool on) override { calls.push_back(fmt::format("settings_sound {}", on)); }
    void SwitchVibrateToggle(bool on) override { calls.push_back(fmt::format("settings_vibration {}", on)); }
    void FeedbackClick() override { calls.push_back("feedback"); }
};

/// The music and sound switches of the pause or the settings window (nullptrs for another window).
std::pair<engine::Toggle*, engine::Toggle*> SwitchesOf(LogicBase* logic) {
    // The two logics name their toggles alike but are cast separately. A null logic fails both
    // casts and ends at the pair of nulls, so callers can assert on the toggles alone.
    if (auto* pause = dynamic_cast<UIPauseDialogLogic*>(logic)) {
        return {pause->_MusicToggle.Get(), pause->_SoundToggle.Get()};
    }
    if (auto* settings = dynamic_cast<UISettingsDialogLogic*>(logic)) {
        return {settings->_MusicToggle.Get(), settings->_SoundToggle.Get()};
    }
    return {nullptr, nullptr};
}

// The fixture runs the windows with a recording analytics sink, a fresh hub and a scripted
// advertisement. Much of what it touches is global (hooks, time scale, reachability, script), so
// SetUp and TearDown bring it to a known state and a new global used by a test belongs there too.
struct LevelFlowWindowsTest : SoundTest {
    FlowAnalytics* analytics = nullptr;
    RoleComponent* role = nullptr;

    void SetUp() override {
        SoundTest::SetUp();
        UseShippedData();
        auto sink = std::make_unique<FlowAnalytics>();
        // The raw pointer is taken before the move, which gives the sink to Analytics. It may be
        // used as long as this sink is installed, that is, until TearDown installs null.
        analytics = sink.get();
        Analytics::Install(std::move(sink));
        GameManager::CreateHub();
        role = GameManager::Role();
        ASSERT_NE(role, nullptr);
        // Levels count from 0 here and from 1 in reports: the 3 set here appears as 4 in the
        // analytics lines and as "LEVEL 4" in a title.
        role->CurrentLevel = 3;
        GameManager::GameData().Reset();
        WindowNeighbours::RewardScript::Clear();
        engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        // Tests put lambdas into these hooks that refer to their own local variables. Clearing
        // them here drops those references before another test could call them.
        UiServices::Get().Clear();
        FoundationServices::Get().IsShopActive = nullptr;
        WindowNeighbours::RewardScript::Clear();
        engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Time::SetTimeScale(1);
        Analytics::Install(nullptr);
        SoundTest::TearDown();
    }
    WindowUIManager& Manager() { return WindowUIManager::Instance(); }
    // Gives the logic of the named window, or null when the window did not open or holds a logic
    // of another type. Tests assert on the result before they touch it.
    template <typename Logic>
    Logic* Open(const std::string& name, std::shared_ptr<LogicData> data = nullptr) {
        Manager().OpenWindow(name, std::move(data));
        Frames(2); // the opening's end-of-frame step
        auto it = Manager().windows.find(name);
        return it != Manager().windows.end() && it->second ? it->second->GetComponent<Logic>() : nullptr;
    }
    /// Closes the window, lets the close run out.
    void Shut(const std::string& name) {
        Manager().CloseWindow(name);
        Frames(2);
    }
    // A missing label reads as "?", so it shows up as a failed comparison and not as a crash.
    static std::string TextOf(const engine::Handle<engine::Text>& text) {
        return text.Get() != nullptr ? text->text : "?";
    }
    // A missing object and an inactive one both give false. A test that expects false therefore
    // does not prove that the object exists.
    static bool Shown(const engine::Handle<engine::SceneObject>& object) {
        return object.Get() != nullptr && object->activeSelf();
    }
};

// The out-of-bubbles offer.

TEST(DefeatOffer, TheOfferTextKeepsTheColourCodeDigits) {
    // The new colour code holds digits of its own. Replacing each 5 after the colour swap would
    // turn #FF652F into #FF662F when the offer is 6, so the number between the tags is the one
    // part that may change. The second line pins the case where the number stays the same.
    const std::string english = "Add <color=yellow>5</color> moves to continue";
    EXPECT_EQ(UIDefeatDialogLogic::OfferText(english, 6), "Add <color=#FF652F>6</color> moves to continue");
    EXPECT_EQ(UIDefeatDialogLogic::OfferText(english, 5), "Add <color=#FF652F>5</color> moves to continue");
}

// Opens the window five times in one play. The offer moves on with each opening: free with 5
// bubbles, then 400 for 5, 600 for 6 and 800 for 7, where it stays. The price is static and so
// outlives a window, while zidancount belongs to the window.
TEST_F(LevelFlowWindowsTest, OffersOfOnePlayThenANewLevel) {
    const struct {
        int price, bullets;
        bool free;
    } offers[] = {{0, 5, true}, {400, 5, false}, {600, 6, false}, {800, 7, false}, {800, 7, false}};
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.price);
        auto* window = Open<UIDefeatDialogLogic>(WindowUIConfig::UI_DefeatDialog);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(*UIDefeatDialogLogic::price, offer.price);
        EXPECT_EQ(window->zidancount, offer.bullets);
        EXPECT_EQ(TextOf(window->priceTxt), std::to_string(offer.price));
        EXPECT_EQ(window->freeBtn->gameObject()->activeSelf(), !offer.free) << "the free offer has no ad button";
        // The free offer has one button, so that button moves to the middle (x = 0) and the
        // background takes its own size.
        if (offer.free) {
            EXPECT_EQ(window->playOnBtn->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition,
                      (engine::Vector2{0, -180}));
            EXPECT_EQ(window->bgTran->sizeDelta, (engine::Vector2{1247, 1166}));
        }
        // tex is the holder, and the text component is found on it or below it.
        const engine::Text* label = window->tex->GetComponentInChildren<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, fmt::format("Add <color=#FF652F>{}</color> moves to continue", offer.bullets));
        // The window must be gone before the next pass, since it is a new opening that brings the
        // next offer.
        Shut(WindowUIConfig::UI_DefeatDialog);
    }
    EXPECT_TRUE(GuideComponent::ReviveFree()) << "the free offer is used up once shown";
    // The flag is one bit in a stored integer: 0x20000000 is 1 << 29. Equality with the whole
    // value also shows that no other bit in that integer was set.
    EXPECT_EQ(Prefs::GetInt("GuideFlags_2", 0), 0x20000000) << "and stored as its bit";
    EXPECT_EQ(analytics->Count("revive_pv 4"), 5);

    // A level start (the play session's reset seam) starts the paid offers again.
    hooks::Call(play::PlayServices::Get().ResetDefeatReviveCount);
    // The reset goes back to the first paid offer and not to the free one, as the free offer's
    // flag is stored apart from the count. Hence 400 with 5 bubbles, not 0.
    auto* window = Open<UIDefeatDialogLogic>(WindowUIConfig::UI_DefeatDialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(*UIDefeatDialogLogic::price, 400);
    EXPECT_EQ(window->zidancount, 5);
}

// Pins what an unsuccessful advertisement means. Online, the first failure shows a toast and the
// second one grants the reward, which closes the window. Offline, each failure shows a toast and
// the offer stays, however often it is tried.
TEST_F(LevelFlowWindowsTest, TheAdvertisementFailureRule) {
    const struct {
        const char* name;
        bool online;
        std::vector<bool> answers;
        // The numbers are running totals. {1, 1} means a toast after the first answer and none
        // after the second.
        std::vector<int> toastsAfter; ///< toasts shown after each answer
        bool closed;
    } cases[] = {
        {"earned", true, {true}, {0}, true},
        {"online: a toast, then the second failure grants", true, {false, false}, {1, 1}, true},
        {"offline: a toast every time", false, {false, false, false}, {1, 2, 3}, false},
        {"a failure, then earned", true, {false, true}, {1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks the free offer as used, so the window comes up with a paid offer, the kind that
        // has an advertisement button.
        GuideComponent::ReviveFree(true);
        engine::Network::SetInternetReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                          : engine::NetworkReachability::NotReachable);
        WindowNeighbours::RewardScript::Clear();
        // A handle and not a raw pointer, because a granted reward destroys the window inside the
        // loop. The handle then reads as null, where a pointer would dangle.
        const engine::Handle<UIDefeatDialogLogic> window(Open<UIDefeatDialogLogic>(WindowUIConfig::UI_DefeatDialog));
        ASSERT_NE(window.Get(), nullptr);
        int toasts = 0;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            ASSERT_NE(window.Get(), nullptr) << "the window went before answer " << i;
            // The answer is queued before the request and delivered by the next frame, so the
            // checks in between see the window in its waiting state.
            WindowNeighbours::RewardScript::Push(c.answers[i]);
            window->Free();
            EXPECT_TRUE(window->_waiting);
            EXPECT_TRUE(Shown(window->_ProgressTarget)) << "the waiting ring";
            window->Close(); // ignored while the advertisement is pending
            window->Free();  // a second request while one is pending is ignored
            EXPECT_TRUE(Manager().IsShow(WindowUIConfig::UI_DefeatDialog));
            // Sampled before the frame that brings the answer, so a toast is counted when it
            // appears and not again while it stays up.
            const bool wasShowingToast = Manager().isShowToast;
            Frames(1);
            // A granted reward may already have removed the window, so the waiting flag is read
            // while the window is still there.
            if (window.Get() != nullptr) {
                EXPECT_FALSE(window->_waiting);
            }
            toasts += !wasShowingToast && Manager().isShowToast ? 1 : 0;
            EXPECT_EQ(toasts, c.toastsAfter[i]);
            Frames(70); // the toast's second runs out
        }
        EXPECT_EQ(Manager().IsShow(WindowUIConfig::UI_DefeatDialog), !c.closed);
        // Free() is called twice for each answer, yet the number of requests equals the number of
        // answers. This proves that the second call was dropped and did not merely go unanswered.
        EXPECT_EQ(WindowNeighbours::RewardScript::Requests().size(), c.answers.size()) << "one request per tap";
        EXPECT_EQ(WindowNeighbours::RewardScript::Requests().front(), "DefeatFreeOn rid_4");
        EXPECT_TRUE(analytics->Has("motivate 3 4"));
        // Only the offline case leaves the window open. It is closed by hand so the next case
        // starts with a new one.
        if (!c.closed) {
            Shut(WindowUIConfig::UI_DefeatDialog);
        }
        Frames(2);
    }
}

TEST_F(LevelFlowWindowsTest, ALateAdvertisementResultAfterTheWindowWentIsHarmless) {
    GuideComponent::ReviveFree(true);
    std::function<void(bool)> late;
    // This hook keeps the result callback and does not call it, which puts the moment of the
    // answer in the test's hands. The callback then outlives the window that passed it.
    UiServices::Get().RewardProgress = [&](const std::string&, float timeout, std::function<void(float)>,
                                           std::function<void(bool)> result, int from, int) {
        EXPECT_EQ(timeout, 6.0f);
        EXPECT_EQ(from, 3);
        late = std::move(result);
    };
    auto* window = Open<UIDefeatDialogLogic>(WindowUIConfig::UI_DefeatDialog);
    ASSERT_NE(window, nullptr);
    window->Free();
    // Makes sure the request did reach the hook. Calling an empty std::function would throw and
    // hide the real cause.
    ASSERT_TRUE(late);
    Shut(WindowUIConfig::UI_DefeatDialog);
    late(true); // the window is gone: nothing happens
    Frames(1);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_DefeatDialog));
}

// Closing the offer first asks for an interstitial and hands it the step that opens the next
// window. A normal level leads to the failed window, and a level that is difficult or extra hard
// leads to the other one.
TEST_F(LevelFlowWindowsTest, DecliningGoesThroughTheInterstitialToTheNextWindow) {
    const struct {
        bool difficult, exHard;
        const char* next;
    } cases[] = {{false, false, WindowUIConfig::UI_FailedDialog},
                 {true, false, WindowUIConfig::UI_DontGiveUpWindow},
                 {false, true, WindowUIConfig::UI_DontGiveUpWindow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        // The console is searched for the next window's name further down, so text from the
        // previous case has to go first.
        console.Clear();
        GameManager::GameData().Difficult = c.difficult;
        GameManager::GameData().ExHard = c.exHard;
        std::vector<std::string> scenes;
        std::function<void()> pending;
        UiServices::Get().TriggerInterstitial = [&](const std::string& scene, std::function<void()> go,
                                                    bool foreground) {
            scenes.push_back(scene);
            EXPECT_FALSE(foreground);
            // The continuation is stored and not run, which holds the flow at the interstitial.
            // The test can then see that the next window has not been opened yet.
            pending = std::move(go);
        };
        auto* window = Open<UIDefeatDialogLogic>(WindowUIConfig::UI_DefeatDialog);
        ASSERT_NE(window, nullptr);
        // The click and the direct call are two ways into the same close. The second must not ask
        // for another interstitial.
        window->closeBtn->Click();
        window->Close();
        EXPECT_EQ(scenes, std::vector<std::string>{"OutOfMoves"}) << "one interstitial for a double tap";
        Frames(2);
        EXPECT_FALSE(Manager().IsShow(c.next)) << "the next window waits for the interstitial";
        EXPECT_FALSE(console.Contains(std::string(c.next) + ".json"));
        pending();
        Frames(2);
        // Goes through a string_view so that the text is compared and not the addresses of two
        // character pointers.
        if (c.next == std::string_view(WindowUIConfig::UI_FailedDialog)) {
            EXPECT_TRUE(Manager().IsShow(c.next));
        } else {
            // The store's window lives above this library: its template cannot load here, but it is asked for.
            EXPECT_TRUE(console.Contains(c.next));
        }
        Shut(c.next);
    }
}

TEST_F(LevelFlowWindowsTest, TooFewCoinsOpensTheShopAndTheOfferStays) {
    GuideComponent::ReviveFree(true);
    // One coin short of the first paid offer, which costs 400 once the free one counts as used.
    role->SetGoldAmount(399);
    for (bool shop : {false, true}) {
        SCOPED_TRACE(shop);
        // The lambda copies shop because the hook stays installed after the pass. TearDown removes
        // it.
        FoundationServices::Get().IsShopActive = [shop] { return shop; };
        auto* window = Open<UIDefeatDialogLogic>(WindowUIConfig::UI_DefeatDialog);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Shown(window->goldAdd), shop);
        // Cleared after the window is open, so a mention of the store can only stem from PlayOn().
        console.Clear();
        window->PlayOn();
        Frames(1);
        EXPECT_TRUE(Manager().IsShow(WindowUIConfig::UI_DefeatDialog));
        EXPECT_EQ(console.Contains(WindowUIConfig::UI_Shop), shop) << "the store opens only when active";
        // The shortage is reported in both passes, whether or not there is a store to open.
        EXPECT_TRUE(analytics->Has("outof_coin 4 revive_playon"));
        EXPECT_EQ(role->GoldAmount(), 399);
        Manager().CloseWindow(WindowUIConfig::UI_Shop);
        Shut(WindowUIConfig::UI_DefeatDialog);
        // Starts the paid offers again, so the second pass also opens at 400. Without it the
        // window would move on to the 600 offer.
        hooks::Call(play::PlayServices::Get().ResetDefeatReviveCount);
    }
}

// The failed window.

TEST_F(LevelFlowWindowsTest, FailedWindowTitleLooksAndOutOfCoin) {
    const struct {
        int level;
        bool difficult, exHard;
        int price;
        const char* title;
        int look; ///< 0 normal, 1 hard, 2 super hard
        bool outOfCoin;
    } cases[] = {
        {3, false, false, 0, "LEVEL 4", 0, false},
        {3, true, false, 600, "LEVEL 4", 1, true},
        {3, true, true, 400, "LEVEL 4", 2, false},
        {CoinLevelManager::CoinLevelExAddIndex, false, false, 0, "May 14", 0, false},
    };
    role->SetGoldAmount(500);
    DailyChallengeToday::MonthStr = "May";
    DailyChallengeToday::Day = 14;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        role->CurrentLevel = c.level;
        GameManager::GameData().Difficult = c.difficult;
        GameManager::GameData().ExHard = c.exHard;
        // The failed window takes the price from the static member that the out-of-bubbles offer
        // leaves behind. Setting it directly saves opening that window first.
        UIDefeatDialogLogic::price = c.price;
        // Cleared right before the opening, because the whole list is compared below: the opening
        // must report this one line and nothing else.
        analytics->calls.clear();
        auto* window = Open<UIFailedDialogLogic>(WindowUIConfig::UI_FailedDialog);
        ASSERT_NE(window, nullptr);
        // Title texts are checked apart from their visibility. Both txt and txt2 hold the title in
        // each case, even though at most one of them is shown.
        EXPECT_EQ(TextOf(window->txt), c.title);
        EXPECT_EQ(TextOf(window->txt2), c.title);
        EXPECT_EQ(window->txt->gameObject()->activeSelf(), c.look == 0);
        EXPECT_EQ(window->txt1->gameObject()->activeSelf(), c.look == 1);
        EXPECT_EQ(window->txt2->gameObject()->activeSelf(), c.look == 2);
        EXPECT_EQ(Shown(window->hard), c.look == 1);
        EXPECT_EQ(Shown(window->superHard), c.look == 2);
        EXPECT_EQ(Shown(window->txtbg2), c.look == 2);
        EXPECT_EQ(static_cast<int>(window->_switchesImages.front()->State()), c.look == 2 ? 2 : c.look);
        EXPECT_EQ(analytics->calls, std::vector<std::string>{fmt::format("retry_pv {} {}", c.level + 1, c.outOfCoin)});
        Shut(WindowUIConfig::UI_FailedDialog);
    }
}

// Retry, a second retry and a close arrive before the window has gone. The first one wins: one
// report, and no loading screen from the close.
TEST_F(LevelFlowWindowsTest, FailedWindowActsOnce) {
    auto* window = Open<UIFailedDialogLogic>(WindowUIConfig::UI_FailedDialog);
    ASSERT_NE(window, nullptr);
    window->Retry();
    window->Retry();
    window->Close();
    EXPECT_EQ(analytics->Count("retry 4"), 1);
    EXPECT_FALSE(Manager().isLoad) << "the close after retry does not go home";
    Frames(2);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_FailedDialog));
}

// The pause window.

struct OtherBackHandler final : IBackDispatcher {
    int asked = 0;
    // Counts the presses that get this far and returns true, which marks a press as handled. A
    // count of 0 thus means that a handler above took the press.
    bool HandleBackDispatch() override {
        ++asked;
        return true;
    }
};

// Follows one back press from the paused game to the running one, and then a second press to the
// handler below the window.
TEST_F(LevelFlowWindowsTest, BackKeyOnPauseResumesWithNoOtherHandler) {
    OtherBackHandler other;
    // Registered before the window opens, so the window sits above it in the chain and is asked
    // first. The handler lives on the stack and has to be unregistered before the test returns.
    BackDispatchers::Instance().RegisterDispatcher(&other);
    GameManager::Instance()->SetGameState(GameState::STARTED);
    // Entering PAUSE is what stops the game's time. The resume has to set both the state and the
    // time scale back, and both are checked below.
    GameManager::Instance()->SetGameState(GameState::PAUSE);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    int checks = 0;
    ScopedEventConnection check =
        EventBus::Instance().Register<>(Events::ID_CHECK_GAME_STATE, EventCallback<>::From([&] { ++checks; }));
    auto* window = Open<UIPauseDialogLogic>(WindowUIConfig::UI_PauseDialog);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(analytics->Has("pause_pv 4"));

    // Stands for a press of the back key: the chain is asked and the result tells whether a
    // handler took it.
    EXPECT_TRUE(BackDispatchers::Instance().Handled());
    EXPECT_EQ(other.asked, 0);
    EXPECT_EQ(GameManager::Instance()->State, GameState::STARTED);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(checks, 1);
    // Read before further frames run, so the window has to leave the chain when the close starts
    // and not when it is destroyed. Otherwise a second press would hit the closing window.
    EXPECT_EQ(BackDispatchers::Instance().Count(), 1u) << "the window left the chain";
    window->CloseDialog(); // the resume button during the close
    EXPECT_EQ(checks, 1);
    Frames(2);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_PauseDialog));
    EXPECT_TRUE(BackDispatchers::Instance().Handled());
    EXPECT_EQ(other.asked, 1) << "the next press reaches the handler below";
    BackDispatchers::Instance().UnregisterDispatcher(&other);
}

TEST_F(LevelFlowWindowsTest, RestartAndQuitReportMillisecondsAndRunOnce) {
    // The time in the report comes from the wall clock, which must be under the test's control for
    // an exact number.
    ASSERT_NE(engine.ManualWall(), nullptr);
    for (bool restart : {true, false}) {
        SCOPED_TRACE(restart);
        GameManager::Instance()->SetGameState(GameState::STARTED);
        GameManager::Instance()->SetGameState(GameState::PAUSE);
        // The bullets and props come back as the last two numbers of the report, as in
        // "pause_replay 4 2345 7 2".
        GameManager::GameData().BulletCount = 7;
        GameManager::GameData().CostProps = 2;
        std::vector<std::string> scenes;
        UiServices::Get().TriggerInterstitial = [&](const std::string& scene, std::function<void()> go, bool) {
            scenes.push_back(scene);
            // The scale is set to 0 just before the continuation runs. The retry has to restore it
            // at that point, since a restore made earlier would be undone by this line.
            engine::Time::SetTimeScale(0); // as a paused show would leave it
            go();
        };
        auto* window = Open<UIPauseDialogLogic>(WindowUIConfig::UI_PauseDialog);
        ASSERT_NE(window, nullptr);
        // Advanced after the opening and before the exit, so the 2345 ms fall into the time the
        // window was open. The report must give them as milliseconds.
        engine.ManualWall()->Advance(2345);
        if (restart) {
            // Leaves twice in both branches, by method and button here and by two calls below. One
            // interstitial request in scenes proves that the second attempt did nothing.
            window->RestartGame();
            window->RetryBtn->Click();
        } else {
            window->GoHomeScene();
            window->GoHomeScene();
        }
        EXPECT_EQ(GameManager::Instance()->State, GameState::QUIT);
        EXPECT_EQ(scenes, std::vector<std::string>{restart ? "pauseRetry" : "pauseBackHome"});
        EXPECT_TRUE(analytics->Has(fmt::format("{} 4 2345 7 2", restart ? "pause_replay" : "pause_home")));
        if (restart) {
            EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the retry runs at full speed";
        } else {
            EXPECT_TRUE(Manager().isLoad) << "home: the loading screen comes up";
            // The loading screen is taken down by hand, as nothing in this test finishes a load.
            Manager().CloseLoadUI();
        }
        // The window must be off the back chain as soon as it leaves, before the frames that
        // finish its closing.
        EXPECT_EQ(BackDispatchers::Instance().Count(), 0u);
        Frames(60);
        EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_PauseDialog));
        engine::Time::SetTimeScale(1);
    }
}

/// A vibration client with amplitude control, or none (the device cannot vibrate).
void Vibrator(bool present) {
    // Both the Java side and the helper are reset, so an answer kept from an earlier setup cannot
    // survive. With present false no class is registered, and that is how a device without
    // vibration looks here.
    engine::JavaRuntime::ResetForTests();
    VibratorHelper::ResetForTests();
    if (present) {
        engine::JavaRuntime::RegisterClass("com.bubble.device.VibrationClient")
            ->StaticMethod("hasAmplitudeControl", [](const engine::JavaArgs&) { return engine::JavaValue(true); })
            .StaticMethod("HapticFeedback", [](const engine::JavaArgs&) { return engine::JavaValue(true); });
    }
}

// Counts the recorded HapticFeedback calls and skips others such as hasAmplitudeControl. The
// helper is shut down before the count and reset after it, so call this once, when the steps to be
// measured are over.
int Haptics() {
    VibratorHelper::Shutdown();
    int count = 0;
    for (const auto& call : engine::JavaRuntime::Calls()) {
        count += call.member == "HapticFeedback" ? 1 : 0;
    }
    VibratorHelper::ResetForTests();
    return count;
}

// The vibration row depends on the device. Without it, the two remaining rows move to -220 and
// 220, evenly around the middle. With it, the music row keeps its authored x of -300.
TEST_F(LevelFlowWindowsTest, WithoutVibrationTwoSwitchesShow) {
    for (const char* name : {WindowUIConfig::UI_PauseDialog, WindowUIConfig::UI_SettingsDialog}) {
        for (bool vibrator : {false, true}) {
            SCOPED_TRACE(std::string(name) + (vibrator ? " with vibration" : " without"));
            // Set before the window opens, because the row's visibility is read right after the
            // opening.
            Vibrator(vibrator);
            Manager().OpenWindow(name);
            Frames(2);
            engine::SceneObject* panel = Manager().windows.at(name)->FindChild("Panel");
            ASSERT_NE(panel, nullptr);
            // The rows sit in their own strip above the window's buttons.
            engine::SceneObject* rows = panel->FindChild("Switches");
            ASSERT_NE(rows, nullptr);
            // Follows the row's name to its position without a null check, so the names passed in
            // must exist under Switches.
            auto position = [&](const char* row) {
                return rows->FindChild(row)->GetComponent<engine::RectTransform>()->anchoredPosition;
            };
            EXPECT_EQ(rows->FindChild("Vibrate")->activeSelf(), vibrator);
            if (!vibrator) {
                EXPECT_EQ(position("Music"), (engine::Vector2{-220, -30}));
                EXPECT_EQ(position("Sound"), (engine::Vector2{220, -30}));
            } else {
                EXPECT_EQ(position("Music").x, -300) << "the three rows stay as authored";
            }
            Shut(name);
        }
    }
}

// The switches of the pause and settings windows.

struct SwitchCase {
    const char* window;
    // The line expected when the music goes off. The pause window's line ends with the level, and
    // the settings window's has none.
    const char* musicEvent;
};

TEST_F(LevelFlowWindowsTest, OpeningStoresNothingAndMusicOffStopsTheMusicAtOnce) {
    // The clips are written before the resources path is emptied for the shipped layouts, and the
    // ambient source needs them to have something to play.
    WriteSound("sound_background", 2.0f);
    WriteSound("sound_battle_bg", 2.0f);
    engine::Application::SetResourcesPath({}); // shipped layouts; the clips above are not read from there
    for (const SwitchCase& c : {SwitchCase{WindowUIConfig::UI_PauseDialog, "pause_music false 4"},
                                SwitchCase{WindowUIConfig::UI_SettingsDialog, "settings_music false"}}) {
        SCOPED_TRACE(c.window);
        // Cleared here so the audio manager starts from its defaults, and again once it is
        // running. After the second clearing, a stored key could only come from opening the
        // window.
        Prefs::DeleteAll();
        AudioManager::ResetStatics();
        MakeAudioManager();
        Frames(2);
        ASSERT_TRUE(audio->AmbientSource->isPlaying());
        Prefs::DeleteAll();
        // Whatever the earlier pass reported goes, so the counts below cover this one opening.
        analytics->calls.clear();
        Manager().OpenWindow(c.window);
        Frames(2);
        const auto [music, sound] = SwitchesOf(Manager().windows.at(c.window)->GetComponent<LogicBase>());
        ASSERT_NE(music, nullptr);
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(music->isOn()) << "the toggle shows the switch";
        EXPECT_FALSE(Prefs::HasKey("MusicEnable")) << "opening stores nothing";
        EXPECT_FALSE(Prefs::HasKey("SoundEnable"));
        // Setting the toggles to the current values must not pass for a change by the player, so
        // no switch report may exist yet.
        EXPECT_EQ(analytics->Count("pause_music") + analytics->Count("settings_music"), 0);
        EXPECT_EQ(analytics->Count("settings_pv"),
                  std::string_view(c.window) == WindowUIConfig::UI_SettingsDialog ? 1 : 0);

        int soundPosts = 0;
        ScopedEventConnection posts =
            EventBus::Instance().Register<>(Events::ID_SOUND_CHANGED, EventCallback<>::From([&] { ++soundPosts; }));
        music->SetIsOn(false);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(Prefs::GetInt("MusicEnable", -1), 0);
        EXPECT_FALSE(audio->AmbientSource->isPlaying()) << "the music stops at once";
        EXPECT_TRUE(analytics->Has(c.musicEvent));
        sound->SetIsOn(false);
        EXPECT_EQ(Prefs::GetInt("SoundEnable", -1), 0);
        // The listener was in place before the music was switched off as well, so a total of 1
        // shows that the music switch does not post this event.
        EXPECT_EQ(soundPosts, 1);
        music->SetIsOn(true);
        EXPECT_TRUE(audio->AmbientSource->isPlaying()) << "on again restarts it";
        Shut(c.window);
        // The audio manager is removed and a frame runs, so the next pass builds its own and does
        // not share one with this pass.
        engine::Object::Destroy(audio->gameObject());
        Frames(1);
    }
}

// Runs the four combinations of stored music and sound through both windows, eight cases in all.
// The mixed ones matter most: {false, true} would expose a toggle that is wired to the other
// switch.
TEST_F(LevelFlowWindowsTest, TheSwitchesOpenShowingTheStoredValuesAndAClickFlipsValueAndFace) {
    engine::Application::SetResourcesPath({});
    const struct { bool music, sound; } stored[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const char* window : {WindowUIConfig::UI_PauseDialog, WindowUIConfig::UI_SettingsDialog}) {
        for (const auto& c : stored) {
            SCOPED_TRACE(fmt::format("{} music {} sound {}", window, c.music, c.sound));
            Prefs::DeleteAll();
            // Stored before the statics are reset and the manager is made, as the manager has to
            // pick up these values when it starts.
            Prefs::SetInt("MusicEnable", c.music ? 1 : 0);
            Prefs::SetInt("SoundEnable", c.sound ? 1 : 0);
            AudioManager::ResetStatics();
            MakeAudioManager();
            Frames(2);
            Manager().OpenWindow(window);
            Frames(2);
            const auto [music, sound] = SwitchesOf(Manager().windows.at(window)->GetComponent<LogicBase>());
            ASSERT_NE(music, nullptr);
            ASSERT_NE(sound, nullptr);
            ASSERT_NE(music->graphic.Get(), nullptr);
            ASSERT_NE(sound->graphic.Get(), nullptr);
            EXPECT_EQ(music->isOn(), c.music);
            EXPECT_EQ(music->graphic->activeSelf(), c.music) << "the On face shows the stored music";
            EXPECT_EQ(sound->isOn(), c.sound);
            EXPECT_EQ(sound->graphic->activeSelf(), c.sound) << "the On face shows the stored sound";

            engine::PointerEventData click;
            // Goes through the pointer handler and not SetIsOn(), so the path of a real click is
            // covered. Value, face and the manager's static switch must change together.
            music->OnPointerClick(click);
            EXPECT_EQ(music->isOn(), !c.music);
            EXPECT_EQ(music->graphic->activeSelf(), !c.music) << "one click flips the face with the value";
            EXPECT_EQ(AudioManager::musicEnable, !c.music);
            sound->OnPointerClick(click);
            EXPECT_EQ(sound->isOn(), !c.sound);
            EXPECT_EQ(sound->graphic->activeSelf(), !c.sound);
            EXPECT_EQ(AudioManager::soundEnable, !c.sound);
            Shut(window);
            engine::Object::Destroy(audio->gameObject());
            Frames(1);
        }
    }
}

// Switches the three settings off, rebuilds the audio side as a new start would and checks that
// the stored values win.
TEST_F(LevelFlowWindowsTest, StoredSwitchesSurviveARestartAndTheMixerHonoursThem) {
    WriteSound("sound_background", 2.0f);
    WriteSound("sound_battle_bg", 2.0f);
    WriteSound("sound_dialog", 0.5f);
    engine::Application::SetResourcesPath({});
    MakeAudioManager();
    Frames(2);
    auto* settings = Open<UISettingsDialogLogic>(WindowUIConfig::UI_SettingsDialog);
    ASSERT_NE(settings, nullptr);
    settings->_MusicToggle->SetIsOn(false);
    settings->_SoundToggle->SetIsOn(false);
    settings->_VibrateToggle->SetIsOn(false);
    Shut(WindowUIConfig::UI_SettingsDialog);
    engine::Object::Destroy(audio->gameObject());
    Frames(1);

    // A restart: the switches come back from the stored preferences alone.
    AudioManager::ResetStatics();
    // Set to the opposite of what was stored. A false from VibratorEnable() further down can then
    // only come from the preferences.
    VibratorHelper::vibratorEnable = true;
    // Clears what the first manager played, so the play counts below belong to the restarted one.
    engine::Audio::ResetForTests();
    MakeAudioManager();
    Frames(2);
    EXPECT_FALSE(AudioManager::MusicEnable());
    EXPECT_FALSE(AudioManager::SoundEnable());
    EXPECT_FALSE(VibratorHelper::VibratorEnable());
    // Asks for the dialog sound directly. With the sound switch off, the request must end before
    // the mixer.
    audio->OnDialogShowOrNot();
    Frames(2);
    EXPECT_EQ(PlaysOf("sound_background"), 0) << "no music reaches the mixer";
    EXPECT_EQ(PlaysOf("sound_dialog"), 0) << "no effect reaches the mixer";
    // The switch is static and would stay off for the tests that follow.
    VibratorHelper::vibratorEnable = true;
}

// Both settings windows use the same logic class. The layout decides whether there is a privacy
// button, so PrivacySettingsBtn may be null and has to be tested before use.
TEST_F(LevelFlowWindowsTest, SettingsButtonsAndThePrivacyOptionsOnlyOnTheConsentVariant) {
    int forms = 0;
    int mails = 0;
    std::vector<bool> pages;
    UiServices::Get().ShowUmpPrivacyOptionsForm = [&] { ++forms; };
    UiServices::Get().OpenEmail = [&] { ++mails; };
    UiServices::Get().GoService = [&](bool fromDialog) { pages.push_back(fromDialog); };

    auto* plain = Open<UISettingsDialogLogic>(WindowUIConfig::UI_SettingsDialog);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 1) << "the window lies over the map";
    EXPECT_EQ(plain->PrivacySettingsBtn.Get(), nullptr);
    plain->ServiceBtn->Click();
    // The flag passed on is false: the page was asked for by the settings window and not by a
    // dialog.
    EXPECT_EQ(pages, std::vector<bool>{false});
    EXPECT_TRUE(Manager().IsShow(WindowUIConfig::UI_SettingsDialog)) << "a link leaves the window open";
    plain->FeedBackBtn->Click();
    EXPECT_EQ(mails, 1);
    EXPECT_TRUE(analytics->Has("feedback"));
    Frames(2);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_SettingsDialog)) << "feedback closes the window";
    EXPECT_EQ(GuideManager::Instance().OverLayers(GuideTrigger::LEVEL_LIST), 0);

    auto* ump = Open<UISettingsDialogLogic>(WindowUIConfig::UI_UMPSettingsDialog);
    ASSERT_NE(ump, nullptr);
    ASSERT_NE(ump->PrivacySettingsBtn.Get(), nullptr);
    ump->PrivacySettingsBtn->Click();
    EXPECT_EQ(forms, 1);
    // One report for each of the two variants, so the consent variant counts as a settings view as
    // well.
    EXPECT_EQ(analytics->Count("settings_pv"), 2);
    Shut(WindowUIConfig::UI_UMPSettingsDialog);
}

TEST_F(LevelFlowWindowsTest, BackKeyHidesTheSettingsPanelAlone) {
    OtherBackHandler other;
    BackDispatchers::Instance().RegisterDispatcher(&other);
    engine::SceneObject* object = engine::SceneObject::Create("SettingsPanel");
    // The component is added while the object is inactive, so its activation is a step of its own.
    // The settings report is expected after that step.
    object->SetActive(false);
    auto* panel = object->AddComponent<SettingsScene>();
    object->SetActive(true);
    EXPECT_TRUE(analytics->Has("settings_pv"));
    // The press hides the panel but does not destroy it, so the object can still be read on the
    // next line and is destroyed by hand at the end.
    EXPECT_TRUE(BackDispatchers::Instance().Handled());
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(other.asked, 0);
    EXPECT_TRUE(BackDispatchers::Instance().Handled());
    EXPECT_EQ(other.asked, 1) << "hidden, the panel is out of the chain";
    (void)panel;
    BackDispatchers::Instance().UnregisterDispatcher(&other);
    engine::Object::Destroy(object);
}

// The buy-booster window (no play session: the ui alone).

std::shared_ptr<LogicData> Booster(ShooterMode mode) {
    auto data = std::make_shared<UIBuySkillDialogData>();
    data->shooterMode = mode;
    return data;
}

// The reporting strings are fixed one by one and are not built from each other: for the laser,
// which is "tool_lightning" while the scene is "buy_tool_lighting". A plain bubble is not for sale
// and gives price 0, empty strings and LevelProps::None, not null pointers.
TEST(BuySkillCatalogue, TheFixedStrings) {
    const struct {
        ShooterMode mode;
        int price;
        const char* which;
        const char* scene;
        LevelProps prop;
    } cases[] = {{ShooterMode::Bomb, 500, "tool_bomb", "buy_tool_bomb", LevelProps::Bomb},
                 {ShooterMode::Nectar, 800, "tool_rainbow", "buy_tool_rainbow", LevelProps::Nectar},
                 {ShooterMode::Laser, 1000, "tool_lightning", "buy_tool_lighting", LevelProps::Laser},
                 {ShooterMode::Rocket, 600, "tool_rocket", "buy_tool_rocket", LevelProps::Rocket},
                 {ShooterMode::Bubble, 0, "", "", LevelProps::None}};
    for (const auto& c : cases) {
        const auto offer = UIBuySkillDialogLogic::OfferOf(c.mode);
        EXPECT_EQ(offer.price, c.price);
        EXPECT_STREQ(offer.which, c.which);
        EXPECT_STREQ(offer.coinUseScene, c.scene);
        EXPECT_EQ(offer.prop, c.prop);
    }
}

TEST_F(LevelFlowWindowsTest, BuyWindowLooksAndTheDescriptionColour) {
    for (bool superHard : {false, true}) {
        SCOPED_TRACE(superHard);
        GameManager::GameData().ExHard = superHard;
        // Difficult is set in both passes, so the second has both flags and shows that the super
        // look replaces the hard one.
        GameManager::GameData().Difficult = true;
        auto* window = Open<UIBuySkillDialogLogic>(WindowUIConfig::UI_BuySkillDialog, Booster(ShooterMode::Rocket));
        ASSERT_NE(window, nullptr);
        // The three description labels get the same text in either look. Checking them together
        // catches a label that was left with its authored text.
        for (const auto& label :
             {window->_SkillDescription, window->_SkillDescriptionHard, window->_SkillDescroptionSuper}) {
            EXPECT_EQ(TextOf(label), "<color=#E78C15>Rocket</color> removes all bubbles in its way");
        }
        EXPECT_EQ(TextOf(window->_Title), "Rocket");
        EXPECT_EQ(TextOf(window->_TitleHard), "Rocket");
        // The label shows the rocket's price from the catalogue, not the number of boosters sold.
        EXPECT_EQ(TextOf(window->goldCount), "600");
        EXPECT_EQ(window->_SkillImage->sprite, "bubble_directionarrow");
        EXPECT_EQ(window->_TitleSuper->gameObject()->activeSelf(), superHard);
        EXPECT_EQ(window->_TitleHard->gameObject()->activeSelf(), !superHard);
        EXPECT_EQ(Shown(window->skillCountSuper), superHard);
        EXPECT_TRUE(analytics->Has("buy_pv 4 tool_rocket"));
        Shut(WindowUIConfig::UI_BuySkillDialog);
    }
}

TEST_F(LevelFlowWindowsTest, BuyWithoutCoinsOrWithoutASession) {
    int moneyLess = 0;
    ScopedEventConnection less =
        EventBus::Instance().Register<>(Events::ID_MONEY_LESS, EventCallback<>::From([&] { ++moneyLess; }));
    // One coin short of the bomb's 500.
    role->SetGoldAmount(499);
    auto* window = Open<UIBuySkillDialogLogic>(WindowUIConfig::UI_BuySkillDialog, Booster(ShooterMode::Bomb));
    ASSERT_NE(window, nullptr);
    window->BuySkill();
    // No shop hook is installed in this test, so the shortage ends in the notice and not in an
    // opened store.
    EXPECT_EQ(moneyLess, 1) << "no store: the money-less notice";
    role->SetGoldAmount(12345); // a purchase in the store over the window
    EventBus::Instance().PostEvent<>(Events::ID_GOLD_CHANGED);
    // Five digits are shortened to thousands with one decimal: 12345 gives 12.3K. The event makes
    // the open window read the amount again.
    EXPECT_EQ(TextOf(window->_GoldText), "12.3K");
    // Back below the price, so that the close further down reports the player as out of coins
    // (true).
    role->SetGoldAmount(499);
    // The last number tells whether the coins were enough, so 0 marks the failed attempt.
    EXPECT_TRUE(analytics->Has("buy 4 tool_bomb 0"));
    EXPECT_TRUE(analytics->Has("outof_coin 4 tool_bomb"));
    EXPECT_TRUE(Manager().IsShow(WindowUIConfig::UI_BuySkillDialog));
    window->Close();
    EXPECT_TRUE(analytics->Has("buy_close 4 tool_bomb true"));
    Frames(2);

    // Enough coins but no play: the window closes, nothing is charged.
    role->SetGoldAmount(500);
    Vibrator(true);
    // The first half already reported a buy_close, and the count of 1 below must cover the second
    // opening alone.
    analytics->calls.clear();
    window = Open<UIBuySkillDialogLogic>(WindowUIConfig::UI_BuySkillDialog, Booster(ShooterMode::Bomb));
    ASSERT_NE(window, nullptr);
    // The button, a repeated purchase and a close come in one go. The first ends the window, and
    // the others must add no pulse and no second closing report.
    window->okBtn->Click();
    window->BuySkill();
    window->Close();
    EXPECT_EQ(Haptics(), 1) << "the purchase's close gives no second pulse";
    EXPECT_EQ(role->GoldAmount(), 500);
    EXPECT_EQ(analytics->Count("buy_close"), 1);
    // Exactly 500 coins for a price of 500 counts as enough, so the out-of-coin flag is false.
    EXPECT_TRUE(analytics->Has("buy_close 4 tool_bomb false"));
    EXPECT_EQ(analytics->Count("coin_use"), 0);
    Frames(2);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_BuySkillDialog));
}

// The scene-placed buy panel: the window's prices, its own texts, and the back key.

struct PanelParts {
    // The object belongs to the scene and goes when the panel closes, which leaves both pointers
    // here dangling. Tests that look at it after the close take a Handle first.
    engine::SceneObject* object = nullptr;
    SkillBusiness* panel = nullptr;
};

// Builds a buy panel by hand, with the labels and the image it writes to. The object stays
// inactive until the fields are wired, so the panel does not become active with empty handles.
PanelParts MakePanel() {
    PanelParts parts;
    parts.object = engine::SceneObject::Create("SkillBusiness");
    parts.object->SetActive(false);
    parts.panel = parts.object->AddComponent<SkillBusiness>();
    auto label = [&](const char* name) {
        engine::SceneObject* child = engine::SceneObject::Create(name);
        child->SetParent(parts.object);
        return engine::Handle<engine::Text>(child->AddComponent<engine::Text>());
    };
    parts.panel->_Title = label("_Title");
    parts.panel->_SkillDescription = label("_SkillDescription");
    parts.panel->goldCount = label("goldCount");
    parts.panel->_GoldText = label("_GoldText");
    engine::SceneObject* image = engine::SceneObject::Create("_SkillImage");
    image->SetParent(parts.object);
    parts.panel->_SkillImage = image->AddComponent<engine::Image>();
    parts.object->SetActive(true);
    return parts;
}

// Covers the two halves of a purchase apart from each other: the grant when the flight lands, and
// the buy button when there is no play to serve.
TEST_F(LevelFlowWindowsTest, TheBuyPanelShowsTheBoosterAndGrantsThreeWhenTheFlightLands) {
    role->SetGoldAmount(1234);
    role->SetHLaserCount(2);
    std::vector<LevelProps> changed;
    ScopedEventConnection props = EventBus::Instance().Register<LevelProps>(
        Events::ID_PROP_CHANGED, EventCallback<LevelProps>::From([&](LevelProps prop) { changed.push_back(prop); }));
    PanelParts parts = MakePanel();
    parts.panel->SetSkill(ShooterMode::Laser, "bubble_hlaser");
    EXPECT_EQ(TextOf(parts.panel->_Title), "Laser");
    EXPECT_EQ(TextOf(parts.panel->goldCount), "1000");
    // The panel writes the full amount with a thousands separator, where the buy window shortens
    // larger amounts, as in 12.3K.
    EXPECT_EQ(TextOf(parts.panel->_GoldText), "1,234");
    EXPECT_EQ(parts.panel->_SkillImage->sprite, "bubble_hlaser");
    EXPECT_EQ(parts.panel->Tool(), "tool_lightning");
    EXPECT_FALSE(parts.panel->OutCoin());
    EXPECT_TRUE(analytics->Has("buy_pv 4 tool_lightning"));

    // Called directly in place of the flight's landing. It adds three to the stock, 2 + 3 = 5, and
    // sends one post for the whole grant.
    parts.panel->BuySkillCompleted();
    EXPECT_EQ(role->HLaserCount(), 5);
    EXPECT_EQ(changed, std::vector<LevelProps>{LevelProps::Laser});
    EXPECT_TRUE(analytics->Has("buy 4 tool_lightning 1"));

    // Enough coins but no play: the panel goes and nothing is charged.
    engine::Handle<engine::SceneObject> object(parts.object);
    parts.panel->BuySkill();
    EXPECT_TRUE(analytics->Has("buy_close 4 tool_lightning false"));
    // Still the starting amount after both the grant and the button, so neither of these two paths
    // took the 1000 coins.
    EXPECT_EQ(role->GoldAmount(), 1234);
    Frames(2);
    EXPECT_FALSE(object.IsAlive());
}

// A shortage is reported twice over, as a close with the out flag and as an out-of-coin line, and
// the coins stay as they are. The second half closes a panel with the back key.
TEST_F(LevelFlowWindowsTest, TheBuyPanelWithTooFewCoinsAsksForTheShopAndTheBackKeyClosesIt) {
    role->SetGoldAmount(499);
    PanelParts parts = MakePanel();
    parts.panel->SetSkill(ShooterMode::Bomb, "bubble_boom");
    EXPECT_TRUE(parts.panel->OutCoin());
    parts.panel->BuySkill();
    EXPECT_TRUE(analytics->Has("buy_close 4 tool_bomb true"));
    EXPECT_TRUE(analytics->Has("outof_coin 4 tool_bomb"));
    EXPECT_EQ(role->GoldAmount(), 499);
    // Lets the first panel's close run out before the second one is made, so the back key test has
    // one panel to deal with.
    Frames(2);

    OtherBackHandler other;
    // Registered before the second panel, which therefore stands above it and takes the first
    // press.
    BackDispatchers::Instance().RegisterDispatcher(&other);
    PanelParts second = MakePanel();
    engine::Handle<engine::SceneObject> object(second.object);
    second.panel->SetSkill(ShooterMode::Rocket, "bubble_directionarrow");
    EXPECT_TRUE(BackDispatchers::Instance().Handled());
    EXPECT_EQ(other.asked, 0) << "the panel is asked first";
    // The out flag is also right when the back key does the closing: 499 coins are fewer than the
    // rocket's 600.
    EXPECT_TRUE(analytics->Has("buy_close 4 tool_rocket true"));
    Frames(2);
    EXPECT_FALSE(object.IsAlive());
    // With the panel gone, the next press falls through to the handler below. This shows that the
    // panel left the chain and does not linger there.
    EXPECT_TRUE(BackDispatchers::Instance().Handled());
    EXPECT_EQ(other.asked, 1);
    BackDispatchers::Instance().UnregisterDispatcher(&other);
}

} // namespace
} // namespace game::ui::test
