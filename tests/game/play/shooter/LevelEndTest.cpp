/*
 * Covers three pieces of the end of a level: turning leftover bullets into points, the timed
 * revive effect, and the star bar. The bullet tests start ShootRemainingBullets as a coroutine and
 * step the engine by hand, taking the activation of the fire power object as the sign that
 * shooting is over. Scores and bullet counts live in GameManager's GameData, which the tests set
 * themselves and clear afterwards. The revive and star bar tests build their own engine and
 * objects and do not use the fixture.
 */
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/FieldRandom.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/BattleReviveComponent.h"
#include "game/play/shooter/LevelEndController.h"
#include "game/play/shooter/PlayPools.h"

#include <gtest/gtest.h>

#include <map>

namespace game::test {
namespace {

struct LevelEndTest : ::testing::Test {
    engine::Engine engine;
    LevelEndController* controller = nullptr;
    engine::SceneObject* power = nullptr;
    int trails = 0;

    void SetUp() override {
        BubbleScreen::Configure(ScreenFacts{});
        GameManager::CreateHub();
        GameData& data = GameManager::GameData();
        // The tests compare absolute totals, so scoring has to start from zero.
        data.Scores = 0;
        auto* object = engine::SceneObject::Create("LevelEnd");
        power = engine::SceneObject::Create("FirePower");
        // UntilFirePower waits for this object to become active and would return 0 at once if it
        // started that way.
        power->SetActive(false);
        auto* score = engine::SceneObject::Create("Score");
        score->localPosition = {0, 6, 0};
        // Templates are read when the pools are made, at creation.
        controller = object->AddComponent<LevelEndController>();
        controller->bulletTrail = [this] {
            ++trails;
            return engine::SceneObject::Create("trail");
        };
        controller->bulletHit = [] { return engine::SceneObject::Create("hit"); };
        controller->firePower = power;
        controller->scoreAnchor = score;
    }
    void TearDown() override {
        FieldRandom::SetSource({});
        GameManager::GameData().BulletCount = 0;
        BubbleScreen::Configure(ScreenFacts{});
    }
    void Run() { controller->StartCoroutine(controller->ShootRemainingBullets(nullptr)); }
    /// Steps until the fire power shows; the seconds it took.
    double UntilFirePower() {
        double elapsed = 0;
        // The limit of 5 simulated seconds turns a coroutine that never finishes into a failed
        // check instead of a hang.
        while (!power->activeSelf() && elapsed < 5) {
            engine.Step(0.01);
            elapsed += 0.01;
        }
        return elapsed;
    }
};

TEST_F(LevelEndTest, SevenBulletsBecome3500PointsInOneToThreeBulletSteps) {
    GameManager::GameData().BulletCount = 7;
    std::vector<int> draws;
    // The upper bound is exclusive, so a range of 1 to 4 means one to three bullets per step.
    FieldRandom::SetSource([&](int min, int maxExclusive) {
        EXPECT_EQ(min, 1);
        EXPECT_EQ(maxExclusive, 4);
        draws.push_back(3);
        return 3;
    });
    Run();
    const double shown = UntilFirePower();
    EXPECT_EQ(GameManager::GameData().Scores, 3500);
    EXPECT_EQ(GameManager::GameData().BulletCount, 0);
    // Seven bullets go 7, 4, 1, 0: the third draw also says 3 but is cut to the one bullet left.
    // At 500 points each that makes 3500.
    EXPECT_EQ(draws.size(), 3u) << "3, 3, then the last bullet";
    EXPECT_EQ(trails, 7) << "one trail per bullet";
    // Three steps take far less than a second, so the wait is padded. The bound is 0.99 because
    // elapsed is a sum of 0.01 steps and may land just off 1.
    EXPECT_GE(shown, 0.99);
}

TEST_F(LevelEndTest, NoBulletsStillPadsToOneSecond) {
    GameManager::GameData().BulletCount = 0;
    Run();
    const double shown = UntilFirePower();
    EXPECT_EQ(trails, 0);
    EXPECT_GE(shown, 0.99);
    // The upper bound shows that the padding is one second in total.
    EXPECT_LT(shown, 1.1);
}

TEST_F(LevelEndTest, ASkipMidwayScoresTheRestAtOnce) {
    GameManager::GameData().BulletCount = 9;
    FieldRandom::SetSource([](int min, int) { return min; });
    Run();
    engine.Step(0.06);
    engine.Step(0.06); // two steps of one bullet
    // Two bullets have been scored by now, 1000 points. The skip must add the other seven, 3500,
    // within the next step to reach 4500.
    controller->SkipShootingBullets();
    engine.Step(0.06);
    EXPECT_EQ(GameManager::GameData().BulletCount, 0);
    EXPECT_EQ(GameManager::GameData().Scores, 9 * 500);
    EXPECT_LT(UntilFirePower(), 0.1) << "a skip does not pad to a second";
    engine.StepFrames(140, 1.0 / 60); // 2.33 s
    // The fire power was showing when UntilFirePower returned, so this proves that it hides itself
    // again within 2.33 seconds.
    EXPECT_FALSE(power->activeSelf());
}

TEST(BattleReviveComponent, CallsBackOnceAfterItsTimeAndGoesBackToThePool) {
    engine::Engine engine;
    auto* object = engine::SceneObject::Create("revive");
    auto* revive = object->AddComponent<BattleReviveComponent>();
    // The ObjectPools hook set below keeps a reference to this local, so it must be cleared before
    // the test returns.
    PlayPools pools;
    std::vector<BattleReviveComponent*> recycled;
    pools.RecycleBattleRevive = [&](BattleReviveComponent* effect) { recycled.push_back(effect); };
    ::game::play::PlayServices::Get().ObjectPools = [&pools]() -> PlayPools* { return &pools; };
    std::vector<int> calls;
    // Nothing awaits the effect; the engine steps carry it forward.
    engine::Forget(revive->PlayBulletBattleRevive([&](int count) { calls.push_back(count); }, 5));
    engine.StepFrames(60, 1.0 / 60);
    EXPECT_TRUE(calls.empty());
    // No call after 60 frames and one after 70 puts the effect's length between 1 and about 1.17
    // seconds.
    engine.StepFrames(10, 1.0 / 60);
    EXPECT_EQ(calls, std::vector<int>{5});
    EXPECT_EQ(recycled, std::vector<BattleReviveComponent*>{revive});
    engine.StepFrames(60, 1.0 / 60);
    // One more second passes to catch a repeated callback.
    EXPECT_EQ(calls.size(), 1u);
    ::game::play::PlayServices::Get().ObjectPools = nullptr;
}

} // namespace
} // namespace game::test

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/shooter/StarBarComponent.h"

namespace game::test {
namespace {

TEST(StarBarComponent, LightsStarsUpToTheIndexAndResetsToNothing) {
    engine::Engine engine;
    auto* object = engine::SceneObject::Create("StarBar");
    auto* bar = object->AddComponent<StarBarComponent>();
    auto* progress = engine::SceneObject::Create("Progress");
    progress->SetParent(object);
    bar->_ProgressImage = progress->AddComponent<engine::RectTransform>();
    std::vector<engine::SceneObject*> lit;
    // Each slot gets a parent star whose "On" child is the part that is switched, so lit collects
    // the children and not the stars.
    for (auto* slot : {&bar->_Star1Sprite, &bar->_Star2Sprite, &bar->_Star3Sprite}) {
        auto* star = engine::SceneObject::Create("Star");
        star->SetParent(object);
        auto* on = engine::SceneObject::Create("On");
        on->SetParent(star);
        on->SetActive(false);
        *slot = star;
        lit.push_back(on);
    }
    bar->SetStarHighlight(-1);
    EXPECT_FALSE(lit[0]->activeSelf());
    // The index counts from zero and includes the stars before it: 1 lights the first two, and -1
    // lights none.
    bar->SetStarHighlight(1);
    EXPECT_TRUE(lit[0]->activeSelf());
    EXPECT_TRUE(lit[1]->activeSelf());
    EXPECT_FALSE(lit[2]->activeSelf());
    GameManager::GameData().Scores = 1200;
    bar->ProgressChange(150);
    // The argument becomes the width in full, while the height stays at 38.
    EXPECT_EQ(bar->_ProgressImage->sizeDelta, (engine::Vector2{150, 38}));
    bar->ResetState();
    EXPECT_FALSE(lit[0]->activeSelf());
    EXPECT_FALSE(lit[1]->activeSelf());
    EXPECT_EQ(bar->_ProgressImage->sizeDelta, (engine::Vector2{0, 38}));
    EXPECT_FALSE(progress->activeSelf());
    // GameData is not owned by this test, so the score is put back for whatever runs next.
    GameManager::GameData().Scores = 0;
}

} // namespace
} // namespace game::test
