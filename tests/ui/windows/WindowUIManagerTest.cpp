/*
 * Drives the window manager frame by frame against small layouts the fixture writes, and checks
 * what it opens, locks, sounds and closes. A recording logic named in those layouts writes its
 * callbacks into one static list, which SetUp clears for each test. The usual path is OpenWindow,
 * then Frames so that the template arrives and its clips run, then a look at the manager's state
 * and the list. The shipped toast and loading screen are tested by switching the data folder and
 * resetting the manager. The module test at the end reuses the same fixture and follows windows as
 * they enter and leave the history.
 */
#include "ui/windows/WindowUIManager.h"

#include "SoundFixture.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "localisation/GlobalState.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LogicAnimation.h"
#include "ui/windows/WindowUIConfig.h"

#include <string>
#include <vector>

namespace game::ui::test {
namespace {

/// A window logic that records what the manager calls.
class RecordingLogic : public LogicBase {
public:
    // Static because windows are built from a layout by type name, so a test has no instance to
    // ask. All windows share the list, hence the uiName prefix on each entry.
    static inline std::vector<std::string> calls;
    void DidFinishTransition() override { calls.push_back(uiName + ":DidFinishTransition"); }
    void OnUnload() override { calls.push_back(uiName + ":OnUnload"); }

protected:
    // Records the logic's own name and the one in the data: "UI-PauseDialog:OnLoad:UI-PauseDialog"
    // also shows that uiName was already set when OnLoad ran.
    void OnLoad(LogicData& data) override { calls.push_back(uiName + ":OnLoad:" + data.uiName); }
};

// clips is a JSON fragment pasted right after the LogicAnimation type, so it must begin with a
// comma, as in , "OnShow": {"length": 0.5}. An empty string leaves out the whole "root" child,
// which gives a window with no animation component at all.
std::string WindowLayout(const std::string& name, const std::string& clips) {
    std::string root =
        clips.empty()
            ? ""
            : R"(, "children": [{"name": "root", "components": [{"type": "engine::CanvasGroup"}, {"type": "LogicAnimation")" +
                  clips + "}]}]";
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "engine::Canvas", "sortingOrder": 7}, {"type": "engine::RectTransform", "stretch": true}, {"type": "RecordingLogic"}])" +
           root + "}";
}

struct WindowUIManagerTest : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        // The layouts refer to the class by this string, so it has to be registered before the
        // first window is built.
        engine::ComponentRegistry::Register<RecordingLogic>("RecordingLogic");
        // The list is static and would otherwise carry the calls of an earlier test in the same
        // process into this one.
        RecordingLogic::calls.clear();
        WriteLayout("UI-Lock", R"({"name": "UI-Lock", "components": [{"type": "engine::Canvas"}]})");
        WriteLayout("UI-Toast", R"({"name": "UI-Toast", "components": [{"type": "engine::Canvas"}]})");
        // The frame counts in the tests follow from these lengths: at 60 frames a second the show
        // clip takes 30 frames and the close clip 18.
        const std::string clips =
            R"(, "OnShow": {"length": 0.5, "scaleFrom": 0.5}, "OnClose": {"length": 0.3, "alphaTo": 0})";
        WriteLayout(WindowUIConfig::UI_PauseDialog, WindowLayout(WindowUIConfig::UI_PauseDialog, clips));
        WriteLayout(WindowUIConfig::UI_VictoryDialog, WindowLayout(WindowUIConfig::UI_VictoryDialog, clips));
        WriteLayout("UI-Plain", WindowLayout("UI-Plain", ""));
        WriteLayout("UI-ShowOnly", WindowLayout("UI-ShowOnly", R"(, "OnShow": {"length": 0.5})"));
        WriteSound("sound_dialog", 0.2f);
        MakeAudioManager();
    }
    WindowUIManager& Manager() { return WindowUIManager::Instance(); }
    int DialogSounds() const { return PlaysOf("sound_dialog"); }
    // Tells only that a call happened at some time since SetUp. A test that cares how often counts
    // the list itself.
    static bool Called(const std::string& call) {
        return std::find(RecordingLogic::calls.begin(), RecordingLogic::calls.end(), call) !=
               RecordingLogic::calls.end();
    }
};

TEST_F(WindowUIManagerTest, OpensWithTheLockUntilTheShowClipEndsInRealTime) {
    const std::string name = WindowUIConfig::UI_PauseDialog;
    LogicBase* loaded = nullptr;
    engine.SetTimeScale(0); // a paused game still shows its windows whole
    Manager().OpenWindow(name, nullptr, [&](LogicBase* logic) {
        loaded = logic;
        EXPECT_TRUE(Manager().isLock) << "loadOk comes while the show clip plays";
    });
    EXPECT_TRUE(Manager().isLock);
    EXPECT_TRUE(Manager().lockGO->activeSelf());
    EXPECT_FALSE(Manager().IsShow(name)) << "not open before the template arrives";
    Frames(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(Manager().IsShow(name));
    EXPECT_TRUE(Called(name + ":OnLoad:" + name));
    EXPECT_EQ(loaded->uiName, name);
    auto* canvas = Manager().windows[name]->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    // The order configured for this name has replaced the 7 written in the template.
    EXPECT_EQ(canvas->sortingOrder, 100);
    engine::SceneObject* clipRoot = Manager().windows[name]->FindChild("root");
    // Eleven frames after the open, about 0.18 s into a clip of 0.5 s, the scale must lie strictly
    // between its start 0.5 and its end 1.
    Frames(10); // 1/6 s
    EXPECT_GT(clipRoot->localScale.x, 0.5f) << "the show clip advances by hand at time scale 0";
    EXPECT_LT(clipRoot->localScale.x, 1.0f);
    EXPECT_FALSE(Called(name + ":DidFinishTransition"));
    EXPECT_EQ(DialogSounds(), 1) << "its first play waits for the clip's load";
    // This makes 36 frames or 0.6 s in all, past the end of the show clip.
    Frames(25);
    EXPECT_TRUE(Called(name + ":DidFinishTransition"));
    EXPECT_FALSE(Manager().isLock);
    EXPECT_FALSE(Manager().lockGO->activeSelf());
    EXPECT_TRUE(console.Contains("[WindowUIManager] opened UI-PauseDialog"));
}

TEST_F(WindowUIManagerTest, OpenThenCloseInOneFrameNeverShows) {
    const std::string name = WindowUIConfig::UI_PauseDialog;
    bool loadOk = false;
    Manager().OpenWindow(name, nullptr, [&](LogicBase*) { loadOk = true; });
    // No frame has run since the open, so the template is still on its way and there is no window
    // to close yet. The close has to be remembered by name until the arrival.
    Manager().CloseWindow(name);
    Frames(2);
    EXPECT_FALSE(loadOk);
    EXPECT_TRUE(RecordingLogic::calls.empty()) << "no OnLoad";
    EXPECT_EQ(DialogSounds(), 0);
    EXPECT_FALSE(Manager().isLock) << "the lock is freed when the template arrives";
    EXPECT_FALSE(Manager().IsShow(name));
    // The remembered close is used up by the arrival. Left in the list, it would still be waiting
    // for a window that has already been dropped.
    EXPECT_TRUE(Manager().closes.empty());
}

TEST_F(WindowUIManagerTest, ASecondOpenWhileOpenOrLoadingIsIgnored) {
    const std::string name = WindowUIConfig::UI_PauseDialog;
    int loads = 0;
    Manager().OpenWindow(name, nullptr, [&](LogicBase*) { ++loads; });
    Manager().OpenWindow(name, nullptr, [&](LogicBase*) { ++loads; }); // still loading
    Frames(1);
    Manager().OpenWindow(name, nullptr, [&](LogicBase*) { ++loads; }); // open
    Frames(40);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Manager().windows.size(), 1u);
    EXPECT_EQ(Manager().root->children().size(), 2u) << "the lock overlay and one window";
}

TEST_F(WindowUIManagerTest, ClosePlaysTheClipTakesNoTapsAndEndsOnce) {
    const std::string name = WindowUIConfig::UI_PauseDialog;
    Manager().OpenWindow(name);
    Frames(40);
    // Taken before the close, while the map still holds the window. It is read below only while
    // the close clip plays and the window is alive.
    engine::SceneObject* window = Manager().windows[name].Get();
    Manager().CloseWindow(name);
    Manager().CloseWindow(name); // a double tap on the close button
    auto* group = window->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->interactable) << "no taps from the start of the close";
    EXPECT_TRUE(Manager().IsShow(name)) << "open while the close clip plays";
    Manager().OpenWindow(name); // ignored until the close has finished
    // Ten of the close clip's 18 frames: still open. The 15 after them carry it past its end.
    Frames(10);
    EXPECT_TRUE(Manager().IsShow(name));
    Frames(15);
    EXPECT_FALSE(Manager().IsShow(name));
    EXPECT_EQ(std::count(RecordingLogic::calls.begin(), RecordingLogic::calls.end(), name + ":OnUnload"), 1);
    EXPECT_EQ(DialogSounds(), 2) << "once on open, once on close";
    EXPECT_TRUE(console.Contains("[WindowUIManager] closed UI-PauseDialog"));
    // One frame is enough for a template to arrive elsewhere in these tests, so a queued open
    // would have shown by now.
    Frames(2);
    EXPECT_FALSE(Manager().IsShow(name)) << "the open during the close was dropped";
}

TEST_F(WindowUIManagerTest, ACloseDuringTheShowCancelsTheTransitionButUnlocks) {
    const std::string name = WindowUIConfig::UI_PauseDialog;
    Manager().OpenWindow(name);
    Frames(5);
    Manager().CloseWindow(name);
    // One second outlasts the show and close clips together (0.8 s), so a missing
    // DidFinishTransition means it was cancelled and not merely late.
    Frames(60);
    EXPECT_FALSE(Called(name + ":DidFinishTransition"));
    EXPECT_TRUE(Called(name + ":OnUnload"));
    EXPECT_FALSE(Manager().isLock);
}

TEST_F(WindowUIManagerTest, WindowsWithoutClipsFinishAtOnce) {
    std::vector<std::string> order;
    Manager().OpenWindow("UI-Plain", nullptr, [&](LogicBase*) {
        EXPECT_TRUE(Called("UI-Plain:DidFinishTransition")) << "before loadOk";
        EXPECT_FALSE(Manager().isLock);
    });
    // Opened before any frame runs, so it has set the lock again by the time UI-Plain arrives. The
    // callback above still finds the lock off, because UI-Plain's finish clears the one shared
    // flag.
    Manager().OpenWindow("UI-ShowOnly");
    Frames(1);
    EXPECT_EQ(Manager().windows["UI-Plain"]->GetComponent<engine::Canvas>()->sortingOrder, 7)
        << "a name without an order keeps its template's";
    Frames(40);
    Manager().CloseWindow("UI-ShowOnly");
    // No frame is stepped between the close and this check: without a close clip, the unload
    // happens inside CloseWindow.
    EXPECT_FALSE(Manager().IsShow("UI-ShowOnly")) << "a window without a close clip closes at once";
    EXPECT_TRUE(Called("UI-ShowOnly:OnUnload"));
}

// This window has the same layout and clips as the pause dialog, which does play the sound, so the
// silence comes from its name being in ignoreAudio.
TEST_F(WindowUIManagerTest, SilentWindowsPlayNoDialogSound) {
    Manager().OpenWindow(WindowUIConfig::UI_VictoryDialog);
    Frames(40);
    Manager().CloseWindow(WindowUIConfig::UI_VictoryDialog);
    Frames(40);
    EXPECT_EQ(DialogSounds(), 0);
    EXPECT_TRUE(Called(std::string(WindowUIConfig::UI_VictoryDialog) + ":OnUnload"));
}

// loadOk stands for success only. A caller is not told through it that a load failed, but the lock
// is released either way.
TEST_F(WindowUIManagerTest, AFailedTemplateUnlocksAndIsLogged) {
    bool loadOk = false;
    Manager().OpenWindow("UI-NoSuchWindow", nullptr, [&](LogicBase*) { loadOk = true; });
    Frames(2);
    EXPECT_FALSE(loadOk);
    EXPECT_FALSE(Manager().isLock);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "the window UI-NoSuchWindow did not load"));
    Manager().OpenWindow("UI-Plain"); // the manager goes on working
    Frames(1);
    EXPECT_TRUE(Manager().IsShow("UI-Plain"));
}

TEST_F(WindowUIManagerTest, AnEarlierCloseDoesNotCancelALaterOpen) {
    Manager().CloseWindow("UI-Plain");
    // Closing a name that is not open leaves it in the list, once however often it is asked for.
    EXPECT_EQ(Manager().closes, std::vector<std::string>{"UI-Plain"});
    Manager().CloseWindow("UI-Plain");
    EXPECT_EQ(Manager().closes.size(), 1u);
    // The open has to discard the waiting close, or the arriving template would be taken for one
    // closed while loading. Only a close that comes after the open cancels it.
    Manager().OpenWindow("UI-Plain");
    Frames(1);
    EXPECT_TRUE(Manager().IsShow("UI-Plain"));
    EXPECT_TRUE(Manager().isShowWindow());
}

// The lock is not counted: Lock and the open both set it, and the end of one show clears it. Code
// that needs the lock for longer cannot rely on its own earlier call.
TEST_F(WindowUIManagerTest, TheLockIsOneFlag) {
    Manager().Lock();
    Manager().OpenWindow("UI-ShowOnly");
    Frames(40);
    EXPECT_FALSE(Manager().isLock) << "the window's show released the caller's lock too";
}

// Calls come at frames 0, 30 and 50. The toast is still up at frame 59 and gone at 61, so the
// later calls neither extend the first toast's second nor start their own.
TEST_F(WindowUIManagerTest, ThreeToastsInOneSecondAreOneToast) {
    Manager().ShowToast();
    Frames(1);
    ASSERT_TRUE(Manager().toastGO.IsAlive());
    EXPECT_TRUE(Manager().toastGO->activeSelf()) << "the first toast is made shown";
    Frames(29);
    Manager().ShowToast();
    Frames(20);
    Manager().ShowToast();
    Frames(9);
    EXPECT_TRUE(Manager().toastGO->activeSelf());
    Frames(2);
    EXPECT_FALSE(Manager().isShowToast);
    EXPECT_FALSE(Manager().toastGO->activeSelf()) << "one second after the first call";
    Frames(60);
    EXPECT_FALSE(Manager().toastGO->activeSelf());
}

TEST_F(WindowUIManagerTest, TheShippedToastSaysTheNetworkErrorInTheDisplayLanguage) {
    UseShippedData();
    // Comes after the switch of data, so that nothing the manager took from the fixture's bare
    // layouts stays in use.
    WindowUIManager::ResetForTests();
    Languages::GlobalState::Instance().SetLocaleLanguage(Languages::LocalLanguage::French);
    Manager().ShowToast();
    Frames(1);
    ASSERT_TRUE(Manager().toastGO.IsAlive());
    auto* label = Manager().toastGO->GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Erreur réseau. Vérifie ta connexion et réessaie.");
    Languages::GlobalState::Instance().SetLocaleLanguage(Languages::LocalLanguage::English);
    EXPECT_EQ(label->text, "Network error. Please check your connection and try again.") << "it follows the language";
}

TEST_F(WindowUIManagerTest, TheLoadingScreenCoversAndUncovers) {
    UseShippedData();
    WindowUIManager::ResetForTests();
    // The counter is shared by the whole process and need not start at zero, so the test compares
    // with the value found here.
    const int banners = *AdRulesDoor::bannerDisabledCount;
    int covered = 0;
    int gone = 0;
    Manager().CloseLoadUI([&] { ++gone; });
    EXPECT_EQ(gone, 1) << "down already: at once";
    Manager().OpenLoadUI([&] { ++covered; });
    EXPECT_EQ(*AdRulesDoor::bannerDisabledCount, banners + 1);
    // The flag and the banner count change within the call itself, while the covered callback
    // comes only after the frames below.
    EXPECT_TRUE(Manager().isLoad);
    Frames(35);
    EXPECT_EQ(covered, 1);
    Manager().CloseLoadUI([&] {
        ++gone;
        EXPECT_FALSE(Manager().isLoad);
    });
    // The flag stays up while the screen leaves and is already down when the callback runs, so a
    // callback may rely on it being false.
    EXPECT_TRUE(Manager().isLoad);
    Frames(35);
    EXPECT_EQ(gone, 2);
    EXPECT_FALSE(Manager().loadGO->activeSelf());
}

TEST(WindowUIConfig, OrdersAndSilentNames) {
    const auto& orders = WindowUIConfig::UIOrder();
    // Pins the size of the table: adding or removing a window's order has to be matched here.
    EXPECT_EQ(orders.size(), 16u);
    EXPECT_EQ(orders.at("UI-WaitingPay"), 1000);
    EXPECT_EQ(orders.at("UI_CommonGet"), 200);
    EXPECT_EQ(orders.at("UI-Shop"), 101);
    EXPECT_EQ(orders.at("UI-GetBox"), 10);
    EXPECT_FALSE(orders.contains("UI_PauseDialog")) << "\"-\" and \"_\" are different names";
    // The comparator std::less<> lets the set be searched with a string_view or a literal without
    // building a std::string.
    EXPECT_EQ(
        WindowUIConfig::ignoreAudio(),
        (std::set<std::string, std::less<>>{"UI-VictoryDialog", "UI-GetBox", "UI_SpecialGuideNew", "UI-AD-Loading"}));
}

} // namespace
} // namespace game::ui::test

#include "ui/windows/ModuleManager.h"

namespace game::ui::test {
namespace {

// Inherits the set-up and helpers only; the window tests above are not run a second time for it.
struct ModuleManagerTest : WindowUIManagerTest {
    ModuleManager& Modules() { return ModuleManager::Instance(); }
};

// The history goes from [UI-A] with B shown, to [UI-B] with a new A shown, to empty with B shown
// again. The layouts have no clips, so each close and return takes effect without waiting for an
// animation.
TEST_F(ModuleManagerTest, AReopenedNameLeavesTheHistoryAndGoBackReturns) {
    WriteLayout("UI-A", WindowLayout("UI-A", ""));
    WriteLayout("UI-B", WindowLayout("UI-B", ""));
    Modules().OpenModule("UI-A", false, false);
    Frames(1);
    Modules().OpenModule("UI-B", false, false);
    Frames(1);
    ASSERT_EQ(Modules().ModuleHistoryStack.size(), 1u);
    EXPECT_FALSE(Manager().windows["UI-A"]->activeSelf()) << "kept, hidden";
    Modules().OpenModule("UI-A", false, false); // already in the history: closed and dropped first
    Frames(1);
    EXPECT_TRUE(Called("UI-A:OnUnload"));
    // Still one entry, but another one: the old UI-A was taken out before UI-B went in.
    ASSERT_EQ(Modules().ModuleHistoryStack.size(), 1u);
    EXPECT_EQ(Modules().ModuleHistoryStack[0]->uiName, "UI-B");

    EXPECT_TRUE(Modules().GoBack());
    EXPECT_TRUE(Manager().windows["UI-B"]->activeSelf());
    EXPECT_TRUE(Called("UI-A:OnUnload"));
    // False does not mean that nothing happened: the last module has been closed by this call.
    EXPECT_FALSE(Modules().GoBack()) << "an empty history closes the module shown";
    EXPECT_FALSE(Manager().IsShow("UI-B"));
}

} // namespace
} // namespace game::ui::test
