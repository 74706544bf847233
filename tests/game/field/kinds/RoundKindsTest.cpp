// The kinds that move bubbles or act at the round stages, on a small board of a running play:
// hurricanes, the tornado, the cloud and the number bubbles.

#include "../PlayFixture.h"
#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/kinds/CloudBubble.h"
#include "game/field/kinds/HurricaneBubble.h"
#include "game/field/kinds/NumberBubbles.h"
#include "game/field/kinds/TornadoBubble.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/signals/SyncSemaphore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game::test {
namespace {

// A running play on an empty table. Dispatchers are shared between tests, so they are detached
// before the play starts and again at the end; otherwise one left by an earlier test could take
// part in a stage.
struct RoundKinds : PlayTest {
    BubbleTable table;

    void SetUp() override {
        PlayTest::SetUp();
        RoundSingleDispatcher::DetachAllDispatchers();
        StartPlay(table);
    }
    void TearDown() override {
        RoundSingleDispatcher::DetachAllDispatchers();
        PlayTest::TearDown();
    }

    // Builds a bubble of kind T on its cell and enters it in the table. The optional callback adds
    // the child objects that some kinds look up by name.
    template <typename T = TestBubble>
    T* Put(int row, int column, BubbleColor colour = BubbleColor::RED, BubbleFlags flags = BubbleFlags::None,
           void (*children)(engine::SceneObject*) = nullptr) {
        engine::SceneObject* object = engine::SceneObject::Create("bubble");
        // The children come before the component, so they are already there when the component is
        // added and initialised.
        if (children != nullptr) {
            children(object);
        }
        T* bubble = object->AddComponent<T>();
        bubble->ColorType = colour;
        bubble->SetLocation(Id(row, column));
        bubble->Initialize(colour, BubbleColor{}, BubbleAttachment::None, BubbleDecorator::None, flags);
        // AddBubble is given no cell, so the location has to be set by now.
        table.AddBubble(bubble);
        return bubble;
    }
    void Run(float seconds) {
        // Steps of 0.01 s, so 0.45 s makes 45 frames. Rounding keeps a product that falls just
        // below a whole number from losing its last frame.
        for (int frames = static_cast<int>(std::lround(seconds * 100)); frames > 0; --frames) {
            engine.Step(0.01);
        }
    }
    /// The bubble sits exactly on its cell.
    static void ExpectOnCell(const BubbleComponent& bubble) {
        // Uses the row and column the bubble holds now, so after a move this shows that the
        // picture has caught up with the data.
        const engine::Vector3 cell = BubbleComponent::GetLocalPosition(bubble.Row(), bubble.Column());
        EXPECT_NEAR(bubble.gameObject()->localPosition.x, cell.x, 1e-4) << bubble.ID;
        EXPECT_NEAR(bubble.gameObject()->localPosition.y, cell.y, 1e-4) << bubble.ID;
    }
};

// Hurricanes.

TEST(HurricaneDispatcher, HurricanesWithinTwoCellsOfAnEarlierOneTurnInALaterBatch) {
    struct Case {
        const char* name;
        std::vector<int> ids; // in collection order: bottom to top, columns in order
        std::vector<int> batches;
    };
    // Hurricanes two cells apart still share the cell between them, so they cannot turn together.
    // In the chain of three the last is close to both others and has to follow the later one,
    // which gives batch 2; three cells apart, both stay in batch 0.
    const Case cases[] = {
        {"side by side", {Id(4, 3), Id(4, 4)}, {0, 1}},
        {"two apart", {Id(4, 3), Id(4, 5)}, {0, 1}},
        {"three apart", {Id(4, 3), Id(4, 6)}, {0, 0}},
        {"a chain of three", {Id(4, 2), Id(4, 3), Id(4, 4)}, {0, 1, 2}},
        {"two rows apart above", {Id(4, 3), Id(2, 3)}, {0, 1}},
        {"three rows apart above", {Id(5, 3), Id(2, 3)}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HurricaneDispatcher::BatchIndices(c.ids), c.batches);
    }
}

TEST_F(RoundKinds, HurricanesOfConsecutiveBatchesTurn0Point6SecondsApart) {
    // Two cells apart in row 3: the second turns in the next batch. A bubble below each.
    auto* first = Put<HurricaneBubble>(3, 3, BubbleColor::HURRICANE);
    auto* second = Put<HurricaneBubble>(3, 5, BubbleColor::HURRICANE);
    TestBubble* belowFirst = Put(4, 3);
    // This cell is in reach of the second hurricane but not the first, so its ID changes exactly
    // when the second batch starts.
    TestBubble* belowSecond = Put(4, 6);
    ASSERT_TRUE(HurricaneDispatcher::Instance().IsRegistered());
    EXPECT_TRUE(first->RoundFlag); // always reserved

    // Runs the stage's handlers within the call and returns a semaphore that completes once both
    // batches have finished.
    SemaphorePtr stage = RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    // The first batch moves its data at once; the second waits for its batch.
    EXPECT_NE(belowFirst->ID, Id(4, 3));
    EXPECT_TRUE(belowFirst->RoundFlag);
    EXPECT_EQ(belowSecond->ID, Id(4, 6));
    EXPECT_TRUE(first->Rotating());
    EXPECT_FALSE(second->Rotating());
    // Timeline: at 0.5 s the first turn is over and the second has not begun, at 0.65 s the second
    // is under way, and at 1.15 s both are done. Checks on either side of 0.6 s pin the gap
    // between the batches.
    Run(0.5f);
    EXPECT_FALSE(first->Rotating());
    EXPECT_EQ(belowSecond->ID, Id(4, 6));
    EXPECT_FALSE(stage->IsCompleted());
    Run(0.15f);
    EXPECT_TRUE(second->Rotating());
    EXPECT_NE(belowSecond->ID, Id(4, 6));
    Run(0.5f);
    EXPECT_TRUE(stage->IsCompleted());
    ExpectOnCell(*belowFirst);
    ExpectOnCell(*belowSecond);
}

TEST_F(RoundKinds, AHurricaneAtTheWallTurnsItsShortenedRingOneStep) {
    // Column 0 has no cells to its left, so the ring is shorter than the usual six. The Clockwise
    // flag decides which way the positions shift.
    auto* hurricane = Put<HurricaneBubble>(2, 0, BubbleColor::HURRICANE, BubbleFlags::Clockwise);
    const NeighborList ring = BubbleExtension::GetNeighborsOrder(2, 0);
    ASSERT_LT(ring.size(), 6u);
    std::vector<TestBubble*> bubbles;
    for (int id : ring) {
        bubbles.push_back(Put(CellExtension::Row(id), CellExtension::Column(id)));
    }
    bubbles.pop_back(); // the last cell of the ring stays empty: it takes part in the cycle
    // Empties the cell in the table as well; popping the vector only drops the test's own pointer.
    table.ClearBubble(ring[ring.size() - 1]);

    // Expects one signal, which the hurricane gives when its turn has ended.
    const auto semaphore = SyncSemaphore::WaitingSemaphore(1);
    hurricane->DispatchHurricane(nullptr, table, semaphore);
    // Adding the ring size before subtracting keeps the unsigned index from wrapping below zero.
    // In a ring of four, position 0 goes to 3 and position 1 goes to 0.
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        // Clockwise: ring position i moves to i − 1 (the first to the last).
        const int expected = ring[(i + ring.size() - 1) % ring.size()];
        EXPECT_EQ(bubbles[i]->ID, expected);
        EXPECT_EQ(table.GetBubble(expected), bubbles[i]);
    }
    // The gap moves like a bubble: it started at the last position and is now one before it, while
    // the first bubble has taken the last cell.
    EXPECT_EQ(table.GetBubble(ring[ring.size() - 2]), nullptr); // emptied by the turn
    // The table changes during the call, but the signal waits for the animation.
    EXPECT_FALSE(semaphore->IsCompleted());
    Run(0.45f);
    EXPECT_TRUE(semaphore->IsCompleted());
    for (TestBubble* bubble : bubbles) {
        ExpectOnCell(*bubble);
        // The turn may rotate the bubbles on the way, but they have to end upright.
        EXPECT_NEAR(bubble->gameObject()->localRotationZ, 0, 1e-4);
    }
}

TEST_F(RoundKinds, AnIdleHurricaneSignalsAtOnceAndMovesNothing) {
    // Two reasons to stay idle: this one has no neighbours to move, the other has one but is
    // already bursting.
    auto* lonely = Put<HurricaneBubble>(2, 4, BubbleColor::HURRICANE);
    auto* burst = Put<HurricaneBubble>(5, 4, BubbleColor::HURRICANE);
    TestBubble* next = Put(5, 5);
    burst->State = BubbleState::BOOM;
    for (HurricaneBubble* hurricane : {lonely, burst}) {
        const auto semaphore = SyncSemaphore::WaitingSemaphore(1);
        hurricane->DispatchHurricane(nullptr, table, semaphore);
        // The signal still has to be given, and within the call, or a stage counting on it would
        // never complete.
        EXPECT_TRUE(semaphore->IsCompleted());
        EXPECT_FALSE(hurricane->Rotating());
    }
    EXPECT_EQ(next->ID, Id(5, 5));
}

// Tornado.

void Winds(engine::SceneObject* object) {
    // The child objects a tornado expects, under the names the class itself declares.
    for (const char* name : {TornadoBubble::LeftWindName, TornadoBubble::RightWindName}) {
        engine::SceneObject* child = engine::SceneObject::Create(name);
        child->SetParent(object);
    }
}

TEST_F(RoundKinds, ATornadoSwapsItsNeighboursEvenWhenOneSideIsEmpty) {
    auto* tornado = Put<TornadoBubble>(2, 4, BubbleColor::TORNADO, BubbleFlags::None, &Winds);
    TestBubble* left = Put(2, 3);

    SemaphorePtr stage = RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    // The data is swapped within the call: the bubble from column 3 now belongs to column 5, and
    // the empty side has moved to column 3.
    EXPECT_EQ(left->ID, Id(2, 5));
    EXPECT_EQ(table.GetBubble(2, 5), left);
    EXPECT_EQ(table.GetBubble(2, 3), nullptr);
    EXPECT_EQ(table.GetBubble(2, 4), tornado);
    EXPECT_TRUE(LoopManager::Instance().DataDirty());
    Run(0.7f);
    ExpectOnCell(*left);
    // The stage waits the move and the frame it started in (an eighth of a second here).
    EXPECT_FALSE(stage->IsCompleted());
    Run(0.1f);
    EXPECT_TRUE(stage->IsCompleted());
    // The swap marked the loop data dirty in a shared manager, so the mark is taken off again
    // before other tests run.
    LoopManager::Instance().MakeDataClearly();
}

TEST_F(RoundKinds, ATornadoAtTheRowsEndTreatsTheOutsideAsAWall) {
    // Column 0 of an even row and the last column of an odd row: the ids beyond lie in other rows.
    for (auto [row, column] : {std::pair{2, 0}, std::pair{3, 9}}) {
        SCOPED_TRACE(column);
        table.ClearAll();
        auto* tornado = Put<TornadoBubble>(row, column, BubbleColor::TORNADO, BubbleFlags::None, &Winds);
        // LeftID and RightID are plain ids next to the tornado's own. At the end of a row one of
        // them belongs to another row, and a bubble is put there on purpose to show that it is not
        // swapped.
        TestBubble* before = Put(CellExtension::Row(tornado->LeftID()), CellExtension::Column(tornado->LeftID()));
        TestBubble* after = Put(CellExtension::Row(tornado->RightID()), CellExtension::Column(tornado->RightID()));
        // Copied as numbers, since the bubble's own ID would change with a wrong move.
        const int beforeId = before->ID;
        const int afterId = after->ID;
        tornado->SwitchNeighbours(RoundLifecycle::PostEffect);
        Run(0.7f);
        EXPECT_EQ(before->ID, beforeId);
        EXPECT_EQ(after->ID, afterId);
        ExpectOnCell(*before);
        ExpectOnCell(*after);
        tornado->gameObject()->SetActive(false);
    }
}

TEST_F(RoundKinds, ATornadoThatDoesNotHangCompletesAtOnce) {
    auto* tornado = Put<TornadoBubble>(2, 4, BubbleColor::TORNADO, BubbleFlags::None, &Winds);
    TestBubble* left = Put(2, 3);
    tornado->State = BubbleState::BOOM;
    // Compares with the shared completed instance, so the caller gets something it need not wait
    // for at all.
    EXPECT_EQ(tornado->SwitchNeighbours(RoundLifecycle::PostEffect), CompletedSemaphore::Instance());
    EXPECT_EQ(left->ID, Id(2, 3));
}

// Cloud.

void CloudParts(engine::SceneObject* object) {
    engine::SceneObject* cloud = engine::SceneObject::Create(CloudBubble::CloudName);
    cloud->SetParent(object);
    auto* clips = cloud->AddComponent<engine::Animation>();
    clips->AddClip({1.0f, 1, 1, 1, 1}, CloudBubble::CloudStandby);
    clips->AddClip({0.5f, 1, 0, 1, 1}, CloudBubble::CloudChange);
    engine::SceneObject* bird = engine::SceneObject::Create(CloudBubble::BirdName);
    bird->SetParent(object);
    auto* birdClips = bird->AddComponent<engine::Animation>();
    birdClips->AddClip({1.0f, 1, 1, 1, 1}, CloudBubble::SquareStandby);
    // Shorter than the cloud's change, so after 0.5 s the bird is already back in its standby
    // clip.
    birdClips->AddClip({0.4f, 1, 1, 1, 1}, CloudBubble::SquareChange);
    birdClips->AddClip({0.5f, 1, 0, 1, 1}, CloudBubble::SquareDie);
}

TEST_F(RoundKinds, ACloudStartsAsItsFlagSaysAndTogglesAfterEachShot) {
    auto* covered = Put<CloudBubble>(2, 2, BubbleColor::CLOUD, BubbleFlags::CloudState, &CloudParts);
    auto* open = Put<CloudBubble>(2, 6, BubbleColor::CLOUD, BubbleFlags::None, &CloudParts);
    EXPECT_TRUE(covered->Covered());
    EXPECT_TRUE(covered->CloudAnimation()->IsPlaying(CloudBubble::CloudStandby));
    EXPECT_FALSE(open->Covered());
    EXPECT_FALSE(open->CloudAnimation()->isPlaying());
    EXPECT_NEAR(open->CloudAnimation()->gameObject()->localScale.x, 0, 1e-4); // posed at the change's end
    EXPECT_TRUE(open->BirdAnimation()->IsPlaying(CloudBubble::SquareStandby));

    // One stage toggles both clouds in opposite directions, so both ways of playing the change are
    // seen in a single run.
    RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    EXPECT_FALSE(covered->Covered());
    EXPECT_TRUE(open->Covered());
    EXPECT_TRUE(covered->CloudAnimation()->IsPlaying(CloudBubble::CloudChange));
    EXPECT_TRUE(open->BirdAnimation()->IsPlaying(CloudBubble::SquareChange));
    Run(0.5f);
    // The hidden cloud shrank away; the shown one grew back (its change clip played backwards).
    EXPECT_NEAR(covered->CloudAnimation()->gameObject()->localScale.x, 0, 1e-4);
    EXPECT_NEAR(open->CloudAnimation()->gameObject()->localScale.x, 1, 1e-4);
    EXPECT_TRUE(open->BirdAnimation()->IsPlaying(CloudBubble::SquareStandby));
}

TEST_F(RoundKinds, ABurstCloudIgnoresTheStagesAndEndsAfterTheBirdsDeath) {
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        auto* cloud = Put<CloudBubble>(2, 2, BubbleColor::CLOUD, BubbleFlags::CloudState, &CloudParts);
        cloud->PostBoomEvent();
        cloud->PlayBoomAnimation(silent, -1);
        EXPECT_TRUE(cloud->Dying());
        EXPECT_TRUE(cloud->BirdAnimation()->IsPlaying(CloudBubble::SquareDie));
        // A stage reaching a dying cloud must not toggle it: the cloud was covered at the start
        // and stays so.
        cloud->OnRoundPlayEffect(*GameManager::Session(), table);
        EXPECT_TRUE(cloud->Covered());
        Run(0.3f);
        EXPECT_EQ(cloud->State, BubbleState::BOOM); // the bird's death clip lasts 0.5 s
        // Kept by value, because the cloud is gone by the time its cell has to be cleared.
        const int id = cloud->ID;
        // The handle yields null once the object is destroyed, so it can be asked after the
        // release, unlike the raw pointer.
        engine::Handle<CloudBubble> held(cloud);
        // Brings the total to 0.55 s, just past the end of the 0.5 s death clip.
        Run(0.25f);
        // Silent or not, the burst ends: the play has no pools here, so the bubble is released.
        EXPECT_EQ(held.Get(), nullptr);
        // Frees the cell for the cloud of the next pass.
        table.ClearBubble(id);
    }
}

// Number bubbles.

void Signs(engine::SceneObject* object) {
    for (const char* name : {NumberBubble::AddName, NumberBubble::SubName}) {
        engine::SceneObject* child = engine::SceneObject::Create(name);
        child->AddComponent<engine::SpriteRenderer>();
        child->SetParent(object);
    }
}

TEST_F(RoundKinds, ANumberBubbleSwitchesItsSignAfterEveryShot) {
    // The flag makes a number bubble start with the minus sign; without it the bubble starts with
    // plus.
    auto* minus = Put<BulletNumBubble>(2, 2, BubbleColor::BULLET_NUM, BubbleFlags::AddSubtractState, &Signs);
    auto* plus = Put<GoldNumBubble>(30, 2, BubbleColor::GOLD_NUM, BubbleFlags::None, &Signs); // far below the view
    // Looks at the child's own active switch, so exactly one of the two signs should report true
    // at a time.
    auto shown = [](const BubbleComponent& bubble, const char* sign) {
        return bubble.gameObject()->FindChild(sign)->activeSelf();
    };
    EXPECT_FALSE(minus->isAdd());
    EXPECT_TRUE(shown(*minus, NumberBubble::SubName));
    EXPECT_FALSE(shown(*minus, NumberBubble::AddName));
    EXPECT_TRUE(plus->isAdd());
    RoundManager::Instance().SyncRoundState(RoundLifecycle::PostEffect);
    EXPECT_TRUE(minus->isAdd());
    EXPECT_TRUE(shown(*minus, NumberBubble::AddName));
    EXPECT_FALSE(shown(*minus, NumberBubble::SubName));
    EXPECT_FALSE(plus->isAdd()); // visible or not
}

} // namespace
} // namespace game::test
