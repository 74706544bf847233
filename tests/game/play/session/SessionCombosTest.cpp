/*
 * Checks what a play counts and shows around its shots: the match streak that charges a rocket,
 * the drops that charge a bomb, the wave a miss sends through the field, and the bullets and
 * boosters given to the player. The base fixture writes charge messages and tutorial offers into
 * one log, so their relative order can be compared as well as their values. One derived fixture
 * builds a field of real scene objects around an inactive session, so that only tweens move them;
 * the other adds bullets and an effect pool to a running play. Services, role and guide state are
 * global, so the fixtures install them in SetUp and undo their hooks before the session goes.
 */
#include "SessionFixture.h"
#include "engine/tween/TweenManager.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/motion/BubbleFallingAnimator.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/settings/EffectSettings.h"
#include "game/foundation/settings/ExtrusionManager.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/BattleReviveComponent.h"
#include "game/play/shooter/BulletComponent.h"
#include "game/play/shooter/BulletFactory.h"
#include "game/play/shooter/PlayPools.h"

#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::play::test {
namespace {

/// Records each booster-charge firing's arguments, and declines to run.
struct RecordingChargeGuide final : IGuideAction {
    // Called from ShouldGuide, so an offer is logged at the moment the trigger asks. Since the
    // answer is always no, no guide starts and none can hold up the play.
    std::function<void(const GuideArgs&)> record;
    bool ShouldGuide(const GuideArgs& args) override {
        record(args);
        return false;
    }
    bool Recursion() override { return true; }
    int Priority() override { return 0; }
    void StartGuide(std::function<void(bool)>, const GuideArgs&) override {}
    void OnGuideCompleted() override {}
};

/// A play with both boosters chargeable; the charge messages and tutorials are written to `log`
/// as "id:value" and "guide:prop:count" in the order they happen.
struct SessionCombosTest : SessionTest {
    std::vector<std::string> log;
    std::vector<ScopedEventConnection> listeners;

    void SetUp() override {
        SessionTest::SetUp();
        // Eleven identical levels make index 10 valid, the one at which the rocket tutorial is
        // expected; only the index tells the levels apart.
        Catalogue(std::vector<Level>(11, MakeLevel(Rows(2))));
        RoleComponent& role = *GameManager::Role();
        role.BmobEnable = true;
        role.RocketEnable = true;
        for (int id :
             {Events::ID_ROCKET_AMOUNT, Events::ID_BMOB_AMOUNT, Events::ID_LOOP_COMMAND, Events::ID_COMB_MESSAGE}) {
            EventBus::Instance().Unregister(id);
            listeners.push_back(EventBus::Instance().Register<int>(id, EventCallback<int>::From([this, id](int value) {
                                                                       log.push_back(std::to_string(id) + ":" +
                                                                                     std::to_string(value));
                                                                   })));
        }
        auto guide = std::make_shared<RecordingChargeGuide>();
        guide->record = [this](const GuideArgs& args) {
            // A failed ASSERT returns from the lambda, which keeps the indexing below within
            // bounds. any_cast then needs the exact stored types, so the trigger has to pass the
            // prop, an int count and the parent's handle in this order.
            ASSERT_EQ(args.size(), 3u);
            const auto prop = std::any_cast<LevelProps>(args[0]);
            const int count = std::any_cast<int>(args[1]);
            EXPECT_EQ(std::any_cast<engine::Handle<engine::SceneObject>>(args[2]).Get(), session->UIParent());
            log.push_back("guide:" + std::to_string(static_cast<int>(prop)) + ":" + std::to_string(count));
        };
        GuideManager::Instance().RegisterGuideAction(GuideTrigger::PROP_COLLECTED, guide);
    }
    void TearDown() override {
        // The listeners and hooks refer to this fixture, so they are dropped before the base takes
        // the session down.
        listeners.clear();
        play::PlayServices::Get().ObjectPools = nullptr;
        FieldServices::Get().Clear();
        SessionTest::TearDown();
    }

    /// Starts a play of the level (a new one on the same session after the first) and waits for
    /// the shooter to have it.
    void Play(int level) {
        // Only the first call goes through StartLevel. A later one reloads on the same session,
        // and the role's current level then has to be set by hand before the load.
        if (session == nullptr) {
            StartLevel(level);
        } else {
            GameManager::Role()->CurrentLevel = level;
            session->LoadLevel(level, false);
        }
        ASSERT_TRUE(StepUntil([&] { return manager->Running(); }));
        // Loading may post gauge values of its own; the log starts when the shooter is ready.
        log.clear();
    }
    /// One round whose bubble shot matched, completed by the shooter.
    void MatchingRound() {
        // The match raises the flag and the completed round consumes it, so the order matters: a
        // round completed without the flag counts no match.
        session->OnCombSuccessive(false);
        shooter->OnRoundCompleted();
    }
};

// Seven matches in a row give one free rocket and set the streak back to zero. The tutorial is
// offered at level index 10 only while no other guide runs, and not at index 9. Every case relies
// on the load to clear the rocket earned by the case before, because a waiting rocket stops the
// charging.
TEST_F(SessionCombosTest, SevenMatchingRoundsInARowChargeARocket) {
    struct Case {
        int level;
        bool guiding;
        bool guide;
    };
    const Case cases[] = {{10, false, true}, {10, true, false}, {9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", guiding " << c.guiding);
        Play(c.level);
        // Another trigger's guide holds the screen: no charge tutorial then.
        if (c.guiding) {
            GuideManager::Instance().StartGuide(GuideTrigger::LEVEL_LIST);
        } else {
            // The third case follows the one that started this guide, and would otherwise still
            // run under it.
            GuideManager::Instance().EndGuide(GuideTrigger::LEVEL_LIST);
        }
        for (int round = 0; round < 6; ++round) {
            MatchingRound();
        }
        EXPECT_EQ(session->StreakBatterCount(), 6);
        // Drops the messages of the first six rounds, so that the comparison covers the seventh
        // alone.
        log.clear();
        MatchingRound();

        // Entries read "id:value", so "19:7" is the message with id 19 carrying the streak of 7.
        // The order is part of the check.
        std::vector<std::string> expected{"19:7", "26:7"};
        if (c.guide) {
            expected.push_back("guide:2:7"); // the rocket tutorial comes before the rocket-ready message
        }
        expected.push_back("23:1");
        EXPECT_EQ(log, expected);
        EXPECT_EQ(session->StreakBatterCount(), 0);
        EXPECT_EQ(GameManager::Role()->tempRocketCount, 1);
        EXPECT_FALSE(session->IsCombSuccessive());

        // The free rocket waits: further matches charge nothing.
        log.clear();
        // This match is completed like the others but leaves the streak at 0, so a waiting rocket
        // also keeps the next charge from being prepared in advance.
        MatchingRound();
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(session->StreakBatterCount(), 0);
    }
}

// The flag and the streak are separate. After the play has stopped, a completed round still lowers
// the flag, so that it cannot leak into a later round, but the streak stays at 1 and nothing is
// posted.
TEST_F(SessionCombosTest, AMatchFlagIsConsumedWithoutChargingOnceThePlayStopped) {
    Play(0);
    MatchingRound();
    ASSERT_EQ(session->StreakBatterCount(), 1);
    session->OnCombSuccessive(true); // a rocket's hits do not raise the flag
    EXPECT_FALSE(session->IsCombSuccessive());

    session->OnCombSuccessive(false);
    manager->State = GameState::VICTORY;
    log.clear();
    shooter->OnRoundCompleted();
    EXPECT_FALSE(session->IsCombSuccessive());
    EXPECT_EQ(session->StreakBatterCount(), 1);
    EXPECT_EQ(log, std::vector<std::string>{});
}

// Six is one short of a charge, so a miss here loses the most progress it can. It clears the match
// streak and the falling streak and posts a gauge of 0. With a free rocket waiting the streak is
// still cleared, but no message goes out.
TEST_F(SessionCombosTest, AMissAfterSixMatchesResetsTheStreaks) {
    Play(0);
    for (int round = 0; round < 6; ++round) {
        MatchingRound();
    }
    // Gives the falling streak a value, so that the 0 checked below is the work of
    // InterruptedComb.
    session->StartFalling();
    log.clear();
    session->InterruptedComb();
    EXPECT_EQ(log, std::vector<std::string>{"19:0"});
    EXPECT_EQ(session->StreakBatterCount(), 0);
    EXPECT_EQ(session->FallingBatter(), 0);
    MatchingRound();
    EXPECT_EQ(session->StreakBatterCount(), 1); // counting starts again

    // Without a chargeable rocket the gauge is not told.
    GameManager::Role()->tempRocketCount = 1;
    log.clear();
    session->InterruptedComb();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(session->StreakBatterCount(), 0);
}

// Every drop event moves the gauge by one, and the twentieth charges the bomb: first the gauge
// message, then the tutorial offer, then the ready message. Drops 21 to 23 leave no trace while
// the free bomb waits, and both counters are back at zero.
TEST_F(SessionCombosTest, TwentyThreeDropsInOneCascadeChargeTheBombAtTheTwentieth) {
    Play(3);
    // The falling animation counts toward the first bomb tutorial in the play's own counter.
    ASSERT_NE(hooks::Call(FieldServices::Get().GuideCounter), nullptr);
    *hooks::Call(FieldServices::Get().GuideCounter) += 5;
    EXPECT_EQ(session->GuideCount(), 5);
    // The guide counter is added to the drops asked about: 15 + 5 reaches the 20 a bomb needs, 14
    // + 5 stops at 19. The real charge below still takes twenty drops, so the counter only weighs
    // in this question.
    EXPECT_TRUE(session->TestBombCollected(15));
    EXPECT_FALSE(session->TestBombCollected(14));

    for (int drop = 0; drop < 23; ++drop) {
        EventBus::Instance().PostEvent<int>(Events::ID_BUBBLE_DROP, 1);
    }
    std::vector<std::string> expected;
    for (int gauge = 1; gauge <= 20; ++gauge) {
        expected.push_back("20:" + std::to_string(gauge));
    }
    expected.push_back("guide:4:20");
    expected.push_back("23:0");
    EXPECT_EQ(log, expected); // the last three drops are not counted while the free bomb waits
    EXPECT_EQ(session->FallingCount(), 0);
    EXPECT_EQ(session->GuideCount(), 0);
    EXPECT_EQ(GameManager::Role()->tempBlombCount, 1);
}

// Clearing the bomb gauge also clears the tutorial counter, and each clear posts a 0 on its own
// gauge, so the display follows the count.
TEST_F(SessionCombosTest, ClearingACombEmptiesItsGauge) {
    Play(0); // no bomb tutorial outside level index 3
    *hooks::Call(FieldServices::Get().GuideCounter) = 4;
    session->BombFillAmount(7);
    MatchingRound();
    MatchingRound();
    log.clear();

    session->ClearBombComb();
    EXPECT_EQ(session->FallingCount(), 0);
    EXPECT_EQ(session->GuideCount(), 0);
    session->ClearRocketComb();
    EXPECT_EQ(session->StreakBatterCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"20:0", "19:0"}));

    session->BombFillAmount(20); // a full gauge at once charges the bomb, without a tutorial here
    EXPECT_EQ(log.back(), "23:0");
    // Two zeros from the clears, then the full gauge and the ready message. A tutorial offer would
    // have made it five.
    EXPECT_EQ(log.size(), 4u);
}

/// A field of bubbles with objects under the session's bubbles parent; the session itself does
/// not play (its object stays inactive), only its field and the tweens run.
struct SessionWaveTest : SessionCombosTest {
    // Every bubble placed, including those the wave must leave alone. It holds plain pointers
    // beside the session's table, so both are emptied together when a field is rebuilt.
    std::vector<BubbleComponent*> field;

    void SetUp() override {
        SessionCombosTest::SetUp();
        MakeSession(false);
    }

    // Puts the object exactly on its cell's resting position, so any later difference from Home is
    // the work of a tween. The parent comes first because the local position is relative to it.
    BubbleComponent* Place(int row, int column, BubbleColor color = BubbleColor::RED) {
        auto* object = engine::SceneObject::Create("Bubble");
        object->SetParent(bubbleParent);
        object->localPosition = BubbleComponent::GetLocalPosition(row, column);
        auto* bubble = object->AddComponent<BubbleComponent>();
        bubble->ID = CellExtension::RowId(row, column);
        bubble->ColorType = color;
        bubble->State = BubbleState::HANG;
        session->DataSet().AddBubble(bubble);
        field.push_back(bubble);
        return bubble;
    }
    void Fill(int rows) {
        for (int row = 0; row < rows; ++row) {
            // Even rows have 11 seats and odd rows 10, so Fill(5) places 11 + 10 + 11 + 10 + 11 =
            // 53 bubbles.
            for (int column = 0; column < (row % 2 == 0 ? 11 : 10); ++column) {
                Place(row, column);
            }
        }
    }
    static Vector3 Home(const BubbleComponent& bubble) {
        return BubbleComponent::GetLocalPosition(bubble.Row(), bubble.Column());
    }
    // Offset from the resting place; zero before a wave and again after it.
    static Vector3 Shift(const BubbleComponent& bubble) { return bubble.gameObject()->localPosition - Home(bubble); }
    /// Layers 0..`deepest`, each 0.1 s out and 0.1 s back, linear, layer n pushed 0.3 − 0.1 n.
    static void Conditions(int deepest) {
        GameSettings settings;
        ExtrusionSettings extrusion;
        // The list is optional and has to exist before layers can be added. For a deepest layer of
        // 2 the distances become 0.3, 0.2 and 0.1.
        extrusion.extrusionConditions.emplace();
        for (int layer = 0; layer <= deepest; ++layer) {
            ExtrusionCondition condition;
            condition.layer = layer;
            condition.distance = 0.3f - 0.1f * static_cast<float>(layer);
            condition.outDuration = 0.1f;
            condition.inDuration = 0.1f;
            condition.outEase.ease = engine::Ease::Linear;
            condition.inEase.ease = engine::Ease::Linear;
            extrusion.extrusionConditions->push_back(condition);
        }
        settings.extrusionSettings = extrusion;
        ExtrusionManager::SaveSettings(&settings);
    }
    /// The ring of the cell around the hit cell: 1 for its neighbours, 2 for theirs, 3 beyond.
    static int RingOf(int hit, int id) {
        if (id == hit) {
            return 0;
        }
        if (BubbleExtension::GetNeighbors(CellExtension::Row(hit), CellExtension::Column(hit)).Contains(id)) {
            return 1;
        }
        // The nearer set is asked first, so a cell found in both would count as ring 1. Everything
        // in neither set is 3, however far away it is.
        return BubbleExtension::GetSecondTileNeighbours(hit).Contains(id) ? 2 : 3;
    }
};

// Below this a bubble counts as unmoved. The smallest push in these tests is 0.1, far above it.
constexpr float Near = 1e-4f;

// One step of 0.1 s takes every layer to its far point and a second one brings it home. At the far
// point ring 1 is out by 0.2 and ring 2 by 0.1, while ring 3 has no condition and stays. The hit
// bubble moves along the bullet's direction, by the layer's 0.3 and not by the direction's length
// of 2.
TEST_F(SessionWaveTest, TheWavePushesTheLayersAroundTheHitBubbleOutward) {
    struct Case {
        Vector3 bulletDir;
        bool hitMoves;
    };
    const Case cases[] = {{{0, 0, 0}, false}, {{0, 2, 0}, true}}; // a path of one point has no direction
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction y " << c.bulletDir.y);
        // Both the table and the list are rebuilt for each case, so no bubble of the previous case
        // is measured again.
        session->DataSet().ClearAll();
        field.clear();
        Fill(5);
        Conditions(2);
        BubbleComponent* hit = session->DataSet().GetBubble(2, 5);
        session->ShowWaveAnimationOnNotMatches(*hit, c.bulletDir);
        engine.Step(0.1); // every layer at its far point

        for (const BubbleComponent* bubble : field) {
            const int ring = RingOf(hit->ID, bubble->ID);
            SCOPED_TRACE(::testing::Message() << "cell " << bubble->ID << ", ring " << ring);
            const Vector3 shift = Shift(*bubble);
            if (ring == 0) {
                EXPECT_EQ(shift.magnitude() > Near, c.hitMoves);
                if (c.hitMoves) {
                    EXPECT_NEAR(shift.y, 0.3f, 1e-3f);
                    EXPECT_NEAR(shift.x, 0, Near);
                }
            } else if (ring == 3) {
                EXPECT_NEAR(shift.magnitude(), 0, Near); // past the last condition
            } else {
                const Vector3 away = Home(*bubble) - Home(*hit);
                EXPECT_NEAR(shift.magnitude(), 0.3f - 0.1f * static_cast<float>(ring), 1e-3f);
                // Pushed straight away from the hit bubble.
                EXPECT_NEAR(shift.x * away.y - shift.y * away.x, 0, 1e-3f);
                // The cross product above is zero for a push towards the hit bubble as well; the
                // positive dot product makes it a push away.
                EXPECT_GT(shift.x * away.x + shift.y * away.y, 0);
            }
        }
        engine.Step(0.1);
        for (const BubbleComponent* bubble : field) {
            EXPECT_NEAR(Shift(*bubble).magnitude(), 0, Near);
        }
    }
}

// The hit is at (2, 3) and the hurricane at (2, 6), which leaves (2, 5) as the bubble that is both
// in the wave's reach and next to the hurricane. It must stay still although its layer has a
// condition.
TEST_F(SessionWaveTest, ABubbleNextToAHurricaneIsNeverPushed) {
    Fill(5);
    Conditions(2);
    BubbleComponent* hit = session->DataSet().GetBubble(2, 3);
    BubbleComponent* hurricane = session->DataSet().GetBubble(2, 6); // three cells to the right
    hurricane->ColorType = BubbleColor::HURRICANE;
    EXPECT_TRUE(session->NearbyHurrience(CellExtension::RowId(2, 5))); // in the wave's second layer
    EXPECT_FALSE(session->NearbyHurrience(CellExtension::RowId(2, 4)));

    session->ShowWaveAnimationOnNotMatches(*hit, {});
    engine.Step(0.1);
    int pushed = 0;
    for (const BubbleComponent* bubble : field) {
        if (bubble == hit) {
            // The hit bubble has no direction to move in here and is no part of the wave around
            // it.
            continue;
        }
        const bool nextToHurricane = session->NearbyHurrience(bubble->ID);
        const bool moved = Shift(*bubble).magnitude() > Near;
        SCOPED_TRACE(::testing::Message() << "cell " << bubble->ID);
        if (nextToHurricane) {
            EXPECT_FALSE(moved);
        }
        pushed += moved ? 1 : 0;
    }
    // The two rings around (2, 3) hold 6 + 12 cells, and (2, 5) is the only one of them that
    // touches the hurricane, so more than 10 moved bubbles means that skipping it did not cut the
    // wave short.
    EXPECT_GT(pushed, 10);                               // the rest of the wave goes on around them
    EXPECT_NEAR(Shift(*hurricane).magnitude(), 0, Near); // reached only through its skipped neighbours
}

// The sequence waits until 0.05 s, goes out until 0.15 s and comes back until 0.35 s; the steps
// sample each phase. Afterwards the position must equal the start exactly, so that repeated waves
// cannot make a bubble drift off its cell, and no tween may be left running.
TEST_F(SessionWaveTest, TheOutAndBackReturnsToTheStartPositionAndDiesWithTheBubble) {
    BubbleComponent* bubble = Place(3, 4);
    const Vector3 start = bubble->gameObject()->localPosition;
    ExtrusionCondition condition;
    condition.distance = 0.5f;
    condition.startDelay = 0.05f;
    condition.outDuration = 0.1f;
    condition.outEase.ease = engine::Ease::OutQuad;
    condition.inDuration = 0.2f;
    condition.inEase.ease = engine::Ease::InQuad;

    Session::WaveWithExtrusion(bubble, {3, 4, 0}, condition);
    engine.Step(0.04);
    EXPECT_EQ(bubble->gameObject()->localPosition, start); // still in its delay
    engine.Step(0.11);
    const Vector3 far = bubble->gameObject()->localPosition - start;
    // (3, 4, 0) has length 5, so the unit direction is (0.6, 0.8), and a distance of 0.5 gives
    // (0.3, 0.4).
    EXPECT_NEAR(far.x, 0.3f, 1e-3f); // along the normalised direction, the whole distance
    EXPECT_NEAR(far.y, 0.4f, 1e-3f);
    engine.Step(0.1);
    const float halfway = (bubble->gameObject()->localPosition - start).magnitude();
    // Half of the way back in time is not half in distance under an InQuad ease, so only the
    // bounds are checked.
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.5f);
    engine.StepFrames(10);
    EXPECT_EQ(bubble->gameObject()->localPosition, start);
    EXPECT_EQ(engine::TweenManager::Instance().TotalPlayingTweens(), 0);

    Session::WaveWithExtrusion(bubble, {1, 0, 0}, condition);
    // At 0.1 s the bubble is halfway through the outward move, so it is destroyed under a sequence
    // that still has steps to run.
    engine.Step(0.1);
    engine::Object::DestroyImmediate(bubble->gameObject());
    engine.StepFrames(30); // the sequence stops without touching the bubble
    EXPECT_EQ(engine::TweenManager::Instance().TotalPlayingTweens(), 0);
    // A null bubble is accepted and starts no tween.
    Session::WaveWithExtrusion(nullptr, {1, 0, 0}, condition);
    EXPECT_EQ(engine::TweenManager::Instance().TotalPlayingTweens(), 0);
}

// Even the hit bubble, which has a direction here, needs a condition for its layer. Without one no
// tween is created at all, rather than one of zero length.
TEST_F(SessionWaveTest, SettingsWithoutTheLayersPushNothing) {
    Fill(3);
    BubbleComponent* hit = session->DataSet().GetBubble(1, 4);
    session->ShowWaveAnimationOnNotMatches(*hit, {0, 1, 0}); // no conditions at all
    EXPECT_EQ(engine::TweenManager::Instance().TotalPlayingTweens(), 0);
}

/// A play whose shooter has its two bullets and whose pools give a revive effect.
struct SessionRewardTest : SessionCombosTest {
    PlayPools pools;
    // Effects handed back to the pool; an entry here is how the tests see that the effect has
    // ended.
    std::vector<BattleReviveComponent*> recycled;
    BulletComponent* current = nullptr;
    BulletComponent* next = nullptr;

    void SetUp() override {
        SessionCombosTest::SetUp();
        pools.RetrieveBattleRevive = [] {
            return engine::SceneObject::Create("Revive")->AddComponent<BattleReviveComponent>();
        };
        pools.RecycleBattleRevive = [this](BattleReviveComponent* effect) { recycled.push_back(effect); };
        play::PlayServices::Get().ObjectPools = [this]() -> PlayPools* { return &pools; };
        GameManager::Role()->CurrentLevel = 0;
        // The session is made inactive so that both bullets already hang under the shooter when it
        // is activated below.
        MakeSession(false);
        // The first letter of the name picks the member: "Bullet" becomes the current one and
        // "NextBullet" the next one.
        for (const char* name : {"Bullet", "NextBullet"}) {
            auto* bullet = engine::SceneObject::Create(name);
            bullet->SetParent(shooter->gameObject());
            (name[0] == 'B' ? current : next) = bullet->AddComponent<BulletComponent>();
        }
        sessionObject->SetActive(true);
        engine.Step();
        ASSERT_TRUE(StepUntil([&] { return manager->Running(); }));
        // The experimental draw is switched off and the factory is reset only after this play's
        // field is the current table, so that colours are drawn from the bubbles on this board.
        ExperimentModule::isBulletAlgoOpen = false; // the standard draw, from this play's field
        FieldContext::SetCurrentTable(&session->DataSet());
        BulletFactory::OnNewLevelLoaded(false);
    }
    void TearDown() override {
        BulletFactory::OnNewLevelLoaded(false);
        // The table belongs to the session, so the global pointer is cleared before the base
        // destroys it.
        FieldContext::SetCurrentTable(nullptr);
        ExperimentModule::isBulletAlgoOpen = bulletAlgo;
        SessionCombosTest::TearDown();
    }

    // Read when the fixture is constructed, before SetUp changes the switch, so TearDown can put
    // the earlier value back.
    bool bulletAlgo = ExperimentModule::isBulletAlgoOpen;
};

// The reward is five bullets: 1 left becomes 6 and 4 left becomes 9. With one bullet left the next
// slot is empty, data 0, and has to be given a colour; a slot that already holds blue keeps it.
// The bullet in the current slot is not redrawn in either case.
TEST_F(SessionRewardTest, RewardBulletsArriveWithTheReviveEffect) {
    struct Case {
        int left;
        int nextColor;
        int given;
        bool nextPrepared;
    };
    const Case cases[] = {{1, 0, 6, true}, {4, BubbleColorExtension::BLUE_VALUE, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << " left");
        Data().BulletCount = c.left;
        current->SetData(BubbleColorExtension::RED_VALUE);
        next->SetData(c.nextColor);
        shooter->bulletCounts.clear();
        recycled.clear();

        session->RewardBulletAnimation();
        EXPECT_EQ(Data().BulletCount, c.left); // the bullets come when the effect ends
        ASSERT_TRUE(StepUntil([&] { return !recycled.empty(); }));
        EXPECT_EQ(Data().BulletCount, c.given);
        // Exactly one entry: the shooter is told the new total once, not bullet by bullet.
        EXPECT_EQ(shooter->bulletCounts, std::vector<int>{c.given});
        if (c.nextPrepared) {
            EXPECT_NE(next->Data(), 0);
        } else {
            EXPECT_EQ(next->Data(), c.nextColor);
        }
        EXPECT_EQ(current->Data(), BubbleColorExtension::RED_VALUE);
    }
}

// A pool without the hook must not cost the player the reward: 3 + 5 = 8 bullets are there as soon
// as the call returns, with no step of the clock.
TEST_F(SessionRewardTest, WithoutAReviveEffectTheBulletsAreGivenAtOnce) {
    pools.RetrieveBattleRevive = nullptr;
    Data().BulletCount = 3;
    session->RewardBulletAnimation();
    EXPECT_EQ(Data().BulletCount, 8);
    EXPECT_EQ(shooter->bulletCounts.back(), 8);
}

// The callback has to run whether or not a flight can be shown, since the caller goes on from it.
// With the hook installed, the shooter mode is turned into the matching prop and the callback is
// left to the flight, so it runs once per call: 1 + 2 = 3.
TEST_F(SessionCombosTest, ABoughtBoosterFliesAsItsBoosterThenCallsBack) {
    MakeSession(false);
    int called = 0;
    session->StartPropAnimation(ShooterMode::Rocket, "rocket", [&] { ++called; });
    EXPECT_EQ(called, 1); // no flight to wait for

    std::vector<LevelProps> flown;
    PlayServices::Get().PlayBuyPropFlayAnimation = [&](LevelProps prop, std::function<void()> callback) {
        flown.push_back(prop);
        callback();
    };
    session->StartPropAnimation(ShooterMode::Nectar, "", [&] { ++called; });
    session->StartPropAnimation(ShooterMode::Laser, "", [&] { ++called; });
    EXPECT_EQ(flown, (std::vector<LevelProps>{LevelProps::Nectar, LevelProps::Laser}));
    EXPECT_EQ(called, 3);
}

} // namespace
} // namespace game::play::test
