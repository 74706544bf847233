/*
 * Tests the small scene components and the Util helpers of the windows. EventSystem is driven by
 * posting on the event bus and watched through RewardLogic, a window logic that keeps the data the
 * window manager handed it. The timed components are checked by stepping frames of 1/60 s and
 * reading whether their object is active or alive, with bounds a frame or more to either side of
 * the due moment.
 */
#include "ui/windows/SceneBehaviours.h"

#include "SoundFixture.h"
#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "ui/windows/PaySuccessData.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <string>

namespace game::ui::test {
namespace {

TEST(Util, GetCoinStr) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {999, "999"},
        {0, "0"},
        {-5, "-5"},
        {1000, "1K"},
        {1050, "1K"},
        {1250, "1.2K"},
        {1350, "1.4K"},
        {1500, "1.5K"},
        {12345, "12.3K"},
        {999999, "1000K"},
        {2147483647, "2147483.8K"}, // the quotient in single precision is 2147483.75
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Util::GetCoinStr(c.value), c.text);
    }
}

// A value already in the list leaves it unchanged; a new one goes to the end, so the order of the
// others is kept.
TEST(Util, AddNonRedundantKeepsOneOfEach) {
    std::vector<int> list{1, 2};
    Util::AddNonRedundant(list, 2);
    Util::AddNonRedundant(list, 3);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

/// A common reward window's logic that keeps the data it was given.
class RewardLogic : public LogicBase {
public:
    // Static because the window system creates the component from a layout and the test holds no
    // pointer to it. It outlives a test, so SetUp clears it.
    static inline std::shared_ptr<PaySuccessData> last;

protected:
    // The cast gives null for data of another type, so a non-null value also proves that the
    // window was opened with PaySuccessData.
    void OnLoad(LogicData&) override { last = std::dynamic_pointer_cast<PaySuccessData>(Data()); }
};

struct SceneBehavioursTest : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        // The layout below names the component by this string, so it has to be registered before a
        // window is built from that layout.
        engine::ComponentRegistry::Register<RewardLogic>("RewardLogic");
        RewardLogic::last.reset();
        WriteLayout("UI-Lock", R"({"name": "UI-Lock", "components": [{"type": "engine::Canvas"}]})");
        WriteLayout("UI-Toast", R"({"name": "UI-Toast", "components": [{"type": "engine::Canvas"}]})");
        WriteLayout("UI_CommonGet",
                    R"({"name": "UI_CommonGet", "components": [{"type": "engine::Canvas"}, {"type": "RewardLogic"}]})");
    }
};

// The reward data must arrive as the very same shared node that was posted, not as a copy, and
// marked as not paid for.
TEST_F(SceneBehavioursTest, EventSystemTurnsTheBusEventsIntoTheToastAndTheRewardWindow) {
    engine::SceneObject* host = engine::SceneObject::Create("EventSystem");
    host->AddComponent<EventSystem>();
    auto rewards = std::make_shared<Algorithm::Node<Rewards::TaskRewards>>(Rewards::TaskRewards{});
    EventBus::Instance().PostEvent<EventSystem::Rewards>(Events::ID_SHOW_RESULT, rewards);
    EventBus::Instance().PostEvent<>(Events::ID_TOAST);
    EXPECT_TRUE(WindowUIManager::Instance().isShowToast);
    // The toast flag is set within the post itself, but the window needs frames to load before its
    // logic receives the data.
    Frames(2);
    ASSERT_TRUE(RewardLogic::last);
    EXPECT_EQ(RewardLogic::last->taskRewards, rewards);
    EXPECT_FALSE(RewardLogic::last->isPay);
    EXPECT_EQ(RewardLogic::last->uiName, WindowUIConfig::UI_PaySuccess);

    // The window is closed and the kept data cleared before the second post, so data turning up
    // again could only come from an EventSystem that still listens.
    host->SetActive(false); // no longer listening
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_PaySuccess);
    RewardLogic::last.reset();
    EventBus::Instance().PostEvent<EventSystem::Rewards>(Events::ID_SHOW_RESULT, rewards);
    Frames(60); // the toast's second ends
    EXPECT_FALSE(RewardLogic::last);
}

TEST_F(SceneBehavioursTest, DelayShowsItsObjectAfterGameTime) {
    engine::SceneObject* object = engine::SceneObject::Create("Delayed");
    object->AddComponent<Delay>()->delayTime = 0.5f;
    Frames(1);
    EXPECT_FALSE(object->activeSelf());
    // A full second of frames at time scale zero must not use up any of the delay.
    engine.SetTimeScale(0);
    Frames(60);
    EXPECT_FALSE(object->activeSelf()) << "held while the game is paused";
    engine.SetTimeScale(1);
    Frames(29);
    EXPECT_FALSE(object->activeSelf());
    Frames(2);
    EXPECT_TRUE(object->activeSelf());
}

// A delay of 0.2 s is 12 frames: the object must live after 10 and be gone after 14. The label
// shows that CombBehaviour empties the text when its object is deactivated.
TEST_F(SceneBehavioursTest, AutoDestroyAndCombBehaviour) {
    engine::SceneObject* doomed = engine::SceneObject::Create("Doomed");
    doomed->AddComponent<AutoDestroy>()->delayTime = 0.2f;
    engine::Handle<engine::SceneObject> handle(doomed);
    engine::SceneObject* label = engine::SceneObject::Create("Label");
    label->AddComponent<engine::Text>()->text = "x3";
    label->AddComponent<CombBehaviour>();
    Frames(10);
    EXPECT_TRUE(handle.IsAlive());
    Frames(4);
    EXPECT_FALSE(handle.IsAlive());
    label->SetActive(false);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "");
}

// The dialog sound is expected once from showing the panel and once from CloseDialog, which also
// deactivates it; together that makes 2 plays.
TEST_F(SceneBehavioursTest, QuitPanelSoundsOnShowAndHide) {
    WriteSound("sound_dialog", 0.1f);
    MakeAudioManager();
    Frames(1);
    engine::SceneObject* panel = engine::SceneObject::Create("Quit");
    auto* quit = panel->AddComponent<QuitComponent>();
    Frames(1);
    quit->CloseDialog();
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(PlaysOf("sound_dialog"), 2);
}

} // namespace
} // namespace game::ui::test
