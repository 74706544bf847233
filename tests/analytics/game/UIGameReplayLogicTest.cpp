/*
 * Checks the replay window from the dump on disk to the rows on screen and the replay a row
 * starts. A test writes its dump first, has the recorder open the window over it, steps the engine
 * until the window is up, then reads the rows back from the scene. Clicks are raised straight on
 * the buttons' events, so what happens without a frame passing can be told from what needs frames.
 */
#include "analytics/game/UIGameReplayLogic.h"

#include "GameAnalyticsFixture.h"
#include "analytics/game/GameReplayManager.h"
#include "engine/core/Application.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/Addressables.h"
#include "engine/io/Files.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/levels/LevelResources.h"
#include "ui/widgets/WidgetLayoutKinds.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowUIManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace analytics_test {
namespace {

using game::GameReplayManager;
using game::ReplayItem;
using game::UIGameReplayLogic;

/// The replay window from its shipped templates, opened by the recorder over a dump in the data folder.
struct UIGameReplayLogicTest : GameAnalyticsTest {
    // Both registrations come before a test opens the window, since its template is built from the
    // kinds they add.
    UIGameReplayLogicTest() {
        engine::Application::SetResourcesPath({});
        game::ui::RegisterWidgetLayoutKinds(); // the window's template names the interface's scaler
        UIGameReplayLogic::RegisterLayoutKinds();
    }
    // Runs before the base fixture's destructor, as a derived destructor does.
    ~UIGameReplayLogicTest() override { engine::ResetRegistry::ResetAll(); }

    /// A dump of one recorded round per level: (level, group letter, uuid, trimmed).
    static void WriteDump(const std::vector<std::tuple<int, const char*, const char*, bool>>& levels) {
        nlohmann::json dump = nlohmann::json::array();
        for (const auto& [level, group, uuid, trimmed] : levels) {
            // Fields are joined by '#': {3, "B", "u3", false} gives "3#B#u3#1#1#2#0". Only the
            // level, group, uuid and last flag vary between rounds.
            const std::string info =
                std::to_string(level) + "#" + group + "#" + uuid + "#1#1#2#" + (trimmed ? "1" : "0");
            dump.push_back({{"event_params",
                             {{{"key", "info"}, {"value", {{"string_value", info}}}},
                              {{"key", "Command_0"}, {"value", {{"string_value", "Bg=="}}}}}}}); // one bullet swap
        }
        // ASSERT_TRUE needs a function returning void, and a failure leaves this helper only, not
        // the test that called it.
        ASSERT_TRUE(engine::WriteFileAtomic(engine::Application::persistentDataPath() / "data.json", dump.dump()));
    }
    // Returns null when the window never appeared or is no longer alive, so callers assert on the
    // result before using it.
    UIGameReplayLogic* OpenWindow() {
        GameReplayManager::OpenUI();
        // Opening takes a varying number of frames, so this polls for at most 120 steps, two
        // seconds of game time, and stops as soon as the window shows.
        for (int frame = 0; frame < 120 && !game::ui::WindowUIManager::Instance().IsShow(UIGameReplayLogic::WindowName);
             ++frame) {
            engine.Step(1.0 / 60.0);
        }
        engine.StepFrames(3, 1.0 / 60.0); // the list lays its rows out
        auto& windows = game::ui::WindowUIManager::Instance().windows;
        const auto it = windows.find(UIGameReplayLogic::WindowName);
        return it != windows.end() && it->second.IsAlive() ? it->second->GetComponent<UIGameReplayLogic>() : nullptr;
    }
    /// The rows shown, top to bottom.
    static std::vector<ReplayItem*> Rows(UIGameReplayLogic& window) {
        std::vector<ReplayItem*> rows;
        engine::SceneObject* content = window.listView->list().RecyclerRect()->content->gameObject();
        for (const auto& child : content->children()) {
            // Inactive children are left out, so a row object that exists but is hidden doesn't
            // count as shown.
            if (auto* item = child->GetComponent<ReplayItem>(); item != nullptr && child->activeInHierarchy()) {
                rows.push_back(item);
            }
        }
        // Sorting by Index makes rows[0] the top row whatever order the children are held in.
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Index < b->Index; });
        return rows;
    }
};

TEST_F(UIGameReplayLogicTest, EveryRecordedLevelIsARowWithItsNumberGroupAndTrimming) {
    // Level 3 is written before level 2, so the expectations below also show that rows keep the
    // dump's order and aren't sorted by level.
    WriteDump({{3, "B", "u3", false}, {2, "A", "u2", true}});
    UIGameReplayLogic* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    const auto rows = Rows(*window);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->label->text, "3   B   False");
    EXPECT_EQ(rows[0]->data.uuid, "u3");
    EXPECT_EQ(rows[1]->label->text, "2   A   True");
    EXPECT_GT(window->listView->ContentHeight(), 60.0f);
}

TEST_F(UIGameReplayLogicTest, AnEmptyDumpOpensTheWindowWithNoRowsAndItsCloseControlLeavesIt) {
    WriteDump({});
    UIGameReplayLogic* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Rows(*window).empty());
    ASSERT_NE(window->closeButton.Get(), nullptr) << "no close control to leave by";
    window->closeButton->onClick.Invoke();
    // Closing by the button is given 60 steps, one second, to finish; the tap on a row in the next
    // test gets none.
    engine.StepFrames(60, 1.0 / 60.0);
    EXPECT_FALSE(game::ui::WindowUIManager::Instance().IsShow(UIGameReplayLogic::WindowName));
}

TEST_F(UIGameReplayLogicTest, TappingARowStartsItsReplayAndClosesTheWindowInTheSameStep) {
    // A coroutine needs a behaviour to run on, and this empty one serves only to load the levels.
    struct Host : engine::Behaviour {};
    engine::SceneObject::Create("host")->AddComponent<Host>()->StartCoroutine(
        game::LevelResources::Assets().LoadLevelAsync());
    engine.StepFrames(2);
    // The dump names level 3, which is index 2, so the catalogue must hold at least three levels.
    ASSERT_GT(game::LevelResources::LevelCount(), 2) << "the shipped catalogue did not load";
    WriteDump({{3, "B", "u3", false}, {2, "A", "u2", false}});
    UIGameReplayLogic* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    const auto rows = Rows(*window);
    ASSERT_EQ(rows.size(), 2u);
    // No step follows the click, so everything checked below has to happen inside the handler.
    rows[1]->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(GameReplayManager::isGameReplay);
    EXPECT_EQ(GameReplayManager::GameReplayData.uuid, "u2");
    // The dump counts levels from one and the role from zero, so level 2 becomes 1.
    EXPECT_EQ(role->CurrentLevel, 1);
    EXPECT_EQ(GameReplayManager::replayRoundIndex, 1); // the first recorded round is loaded
    EXPECT_FALSE(game::ui::WindowUIManager::Instance().IsShow(UIGameReplayLogic::WindowName));
}

TEST_F(UIGameReplayLogicTest, AMissingDumpOpensNoWindowAndNamesTheFile) {
    // No dump is written here, and OpenUI is called directly because OpenWindow would wait out all
    // its frames for a window that isn't expected.
    GameReplayManager::OpenUI();
    engine.StepFrames(30, 1.0 / 60.0);
    EXPECT_FALSE(game::ui::WindowUIManager::Instance().IsShow(UIGameReplayLogic::WindowName));
    EXPECT_TRUE(console.Contains("data.json: cannot be read"));
}

} // namespace
} // namespace analytics_test
