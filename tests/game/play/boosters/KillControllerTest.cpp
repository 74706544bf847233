/*
 * Takes a KillController through entry, aiming, shooting, bursting and reset on a laid-out board.
 * The cells to burst come from the clusters given to SetBubbleIds and not from the seat, which is
 * -1 in each DoSkill call. Shoot is left to arrive before DoSkill bursts the cells, and the signal
 * from Fire completes once the comet has gone, or earlier if there is no cluster or a reset cuts
 * the shot short. Stored preferences are cleared around each test, because a guide already marked
 * as seen is not shown again.
 */
#include "game/play/boosters/KillController.h"

#include "BoosterFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/settings/KillSettingManager.h"

#include <string>
#include <vector>

namespace game::play::test {
namespace {

using Calls = std::vector<std::string>;

struct FlurryTest : BoosterTest {
    void SetUp() override {
        BoosterTest::SetUp();
        GameSettings settings;
        settings.killSetting = KillSetting{"bg", "loop", "trail", "send1", "send2", "boom", "ui", "line", "light"};
        KillSettingManager::SaveSettings(&settings);
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        BoosterTest::TearDown();
    }
    /// One cluster of the given cells, centred on the last one's cell.
    ShootKillBubbleCount Cluster(std::vector<int> ids) {
        ShootKillBubbleCount cluster;
        cluster.ids = ids;
        // The last id sets the position, so the order of the list matters: {(1, 8), (1, 9)} is
        // centred on (1, 9). The list must not be empty.
        cluster.position =
            BubbleComponent::GetLocalPosition(CellExtension::Row(ids.back()), CellExtension::Column(ids.back()));
        return cluster;
    }
};

TEST_F(FlurryTest, TheGuideOpensOnceAndItsStandInWaitsTwoSeconds) {
    Play({"R R R R R R R R R R R"});
    auto* flurry = Make<KillController>();
    int ready = 0;
    flurry->EnterSceneWithCallback([&ready] { ++ready; });
    Run(0.6f);
    EXPECT_EQ(calls, (Calls{"Lock", "UnLock"}));
    EXPECT_EQ(ready, 0) << "the guide is up";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(KillController::GuidePreference), 1);
    // The entry is over within the first 0.6 s, so a two-second wait that starts at its end is
    // done by 2.6 s, just inside the 2.7 s run in total.
    Run(2.1f);
    EXPECT_EQ(ready, 1);
    flurry->ResetSkillState();
    flurry->EnterSceneWithCallback([&ready] { ++ready; });
    Run(0.6f);
    EXPECT_EQ(ready, 2) << "a second flurry goes on without the guide";
}

TEST_F(FlurryTest, TheGuideWindowGetsItsNamesAndClosesBeforeTheAction) {
    Play({"R R R R R R R R R R R"});
    Services().OpenGuideDialog = [this](const std::string& window, const std::string& text, const std::string& picture,
                                        std::function<void()> action) {
        calls.push_back(window + " " + text + " " + picture);
        // The action runs inside the open call, so the log shows the order of its own steps: it
        // closes the window first and reports ready after that.
        action();
    };
    FoundationServices::Get().CloseWindow = [this](std::string_view window) {
        calls.push_back("close " + std::string(window));
    };
    auto* flurry = Make<KillController>();
    flurry->EnterSceneWithCallback([this] { calls.emplace_back("ready"); });
    Run(0.6f);
    EXPECT_EQ(calls, (Calls{"Lock", "UnLock", "UI_SpecialGuideNew Flurryzoneguide flurryzone_guide",
                            "close UI_SpecialGuideNew", "ready"}));
}

TEST_F(FlurryTest, LightsGoOnlyOverSimpleColoursAndAreMadeOnce) {
    Play({"R R R R R R R R R R R"});
    Place(1, 3, BubbleColor::STONE);
    auto* flurry = Make<KillController>();
    flurry->StartPoint();
    // Row 0 gives 11 red cells and so 11 lights; the stone in row 1 is a twelfth bubble that gets
    // none.
    EXPECT_EQ(flurry->Lights.size(), 11u);
    EXPECT_FALSE(flurry->Lights.contains(CellExtension::RowId(1, 3)));
    engine::SceneObject* line = flurry->QiuFX_Line.Get();
    ASSERT_NE(line, nullptr);
    flurry->StartPoint();
    EXPECT_EQ(flurry->QiuFX_Line.Get(), line);
}

TEST_F(FlurryTest, OneClusterBurstsAndTheCometLeavesAwayFromItsSide) {
    Play({"Y Y Y Y Y Y Y Y Y Y Y", "Y Y Y Y Y Y Y Y R R"});
    auto* flurry = Make<KillController>();
    flurry->StartPoint();
    flurry->SetBubbleIds({Cluster({CellExtension::RowId(1, 8), CellExtension::RowId(1, 9)})});
    const float clusterX = flurry->bubbleIds.front().position.x;
    // The check on the comet's direction rests on this: leaving to the left means leaving away
    // from the cluster only if the cluster has a positive x.
    ASSERT_GT(clusterX, 0) << "the cluster lies right of the centre line";
    bool arrived = false;
    flurry->Shoot({}, 20.0f, [&arrived] { arrived = true; });
    Run(3.0f);
    ASSERT_TRUE(arrived);
    const AsyncSemaphorePtr signal = Fire();
    flurry->DoSkill(session, -1, signal);
    Run(0.15f);
    EXPECT_FALSE(Holds(1, 8));
    EXPECT_FALSE(Holds(1, 9));
    EXPECT_TRUE(Holds(1, 7));
    EXPECT_FALSE(flurry->Lights.at(CellExtension::RowId(1, 9)).Get()->activeSelf());
    EXPECT_TRUE(flurry->Lights.at(CellExtension::RowId(1, 7)).Get()->activeSelf());
    Run(10.0f);
    EXPECT_TRUE(signal->IsCompleted());
    engine::SceneObject* comet = flurry->QiuFX_Trail.Get();
    ASSERT_NE(comet, nullptr);
    EXPECT_LT(comet->position().x, clusterX) << "it leaves towards the left edge";
    EXPECT_GT(comet->localScale.x, 1.0f) << "it grows as it leaves";
    // One entry of +2 covers both cells of the cluster, where the rocket logs a +1 for each
    // bubble.
    EXPECT_EQ(calls, (Calls{"remove", "miss 0", "se_st_bomb_explode", "miss +2", "no remove"}));
    flurry->ResetSkillState();
    EXPECT_EQ(flurry->QiuFX_Trail.Get(), nullptr);
    EXPECT_TRUE(flurry->Lights.empty());
    EXPECT_TRUE(flurry->Booms.empty());
}

TEST_F(FlurryTest, AnEmptiedCellIsPassedOverAndUnlitCellsBurstAllTheSame) {
    Play({"Y Y Y Y Y Y Y Y Y Y Y", "Y Y Y Y Y Y Y R R R"});
    auto* flurry = Make<KillController>(); // no aim: no lights
    const int emptied = CellExtension::RowId(1, 8);
    flurry->SetBubbleIds({Cluster({CellExtension::RowId(1, 7), emptied, CellExtension::RowId(1, 9)})});
    flurry->Shoot({}, 20.0f, [] {});
    Run(3.0f);
    // The cell is emptied after the comet arrives and before the burst, so its id is still in the
    // cluster when DoSkill finds no bubble there.
    session->DataSet().ClearBubble(emptied);
    const AsyncSemaphorePtr signal = Fire();
    flurry->DoSkill(session, -1, signal);
    Run(10.0f);
    EXPECT_TRUE(signal->IsCompleted());
    EXPECT_FALSE(Holds(1, 7));
    EXPECT_FALSE(Holds(1, 9));
    EXPECT_TRUE(Holds(1, 6));
}

TEST_F(FlurryTest, WithoutAClusterNothingFliesAndTheShotEndsAtOnce) {
    Play({"R R R R R R R R R R R"});
    auto* flurry = Make<KillController>();
    bool arrived = false;
    // No frame runs in this test, so the callback and the signal both have to come from inside the
    // calls; there is no flight that could deliver them later.
    flurry->Shoot({}, 20.0f, [&arrived] { arrived = true; });
    EXPECT_TRUE(arrived);
    const AsyncSemaphorePtr signal = Fire();
    flurry->DoSkill(session, -1, signal);
    EXPECT_TRUE(signal->IsCompleted());
}

TEST_F(FlurryTest, AResetWhileTheCometLeavesStillEndsTheShot) {
    Play({"Y Y Y Y Y Y Y Y Y Y Y", "R R Y Y Y Y Y Y Y Y"});
    auto* flurry = Make<KillController>();
    flurry->SetBubbleIds({Cluster({CellExtension::RowId(1, 0), CellExtension::RowId(1, 1)})});
    flurry->Shoot({}, 20.0f, [] {});
    Run(3.0f);
    const AsyncSemaphorePtr signal = Fire();
    flurry->DoSkill(session, -1, signal);
    Run(0.3f);
    // No time runs after the reset, so ResetSkillState has to complete the signal itself and
    // cannot leave that to the end of the comet's flight.
    flurry->ResetSkillState();
    EXPECT_TRUE(signal->IsCompleted());
}

} // namespace
} // namespace game::play::test
