/*
 * Checks how groups of bubbles are dropped, bounced, collected as trails flying to the bomb,
 * relocated, or recycled when play changes, and how the settings behind those falls are loaded. A
 * typical test passes bubbles made by the fixture to DropBubbleGroup, then steps the engine in
 * fixed frames while DroppingBubble records what it is told to do. Settings, service hooks, the
 * bubble selection and the round stage are static state, so the fixture puts them into a known
 * condition before its tests run. Hooks often capture a test's locals by reference, so they must
 * not be called once the test body has ended.
 */
#include "../PlayFixture.h"
#include "engine/core/Console.h"
#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/field/Install.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/motion/BubbleFallingAnimator.h"
#include "game/field/motion/FallingMonitor.h"
#include "game/field/motion/FallingSettings.h"
#include "game/field/motion/IFallingReLocator.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/ArgumentError.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/signals/SyncSemaphore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace game::test {
namespace {

// Both ends of every range are equal, so a random draw can only return that one value and a fall
// is repeatable. A delayDead of 0.25 lasts two steps of Frames(), and collectMaxCountInRound of 2
// caps the trails unless a test replaces the selection.
FallingSettings Settings() {
    FallingSettings s;
    s.startXSpeed = {2, 2};
    s.startYSpeed = {1, 1};
    s.topG = {-20, -20};
    s.middleG = {20, 20};
    s.bottomG = {20, 20};
    s.lifeKill = {0.5f, 0.5f};
    s.speedYLeast = {0.5f, 0.5f};
    s.speedXLeast = {0.5f, 0.5f};
    s.delayDead = {0.25f, 0.25f};
    s.horizonOffset = -1;
    s.enableHorizontalWall = true;
    s.collectedMoveSpeed = 40;
    s.collectMaxCountInRound = 2;
    return s;
}

/// A bubble that falls where the monitor draws it.
class DroppingBubble : public TestBubble {
public:
    engine::Vector3 at{};
    std::vector<engine::Vector3> drops;
    int started = 0, completed = 0, recycled = 0;
    bool refuse = false;
    // Not owned. Null makes this an ordinary bubble; the canary tests point it at a recorder that
    // has to live as long as the bubble may ask for it.
    IFallingReLocator* relocator = nullptr;

    engine::Vector3 WorldPosition() const override { return at; }
    bool StartFalling(int streak) override {
        // Counted before the refusal check, so a refused attempt still shows up here. The short
        // circuit below keeps the base class from starting the fall when refuse is set.
        ++started;
        return !refuse && TestBubble::StartFalling(streak);
    }
    void DropTo(engine::Vector3 world) override {
        // WorldPosition() reads this back, so the bubble really moves along the path that drops
        // records.
        at = world;
        drops.push_back(world);
    }
    void CompletedFalling(int streak) override {
        ++completed;
        TestBubble::CompletedFalling(streak);
    }
    void RecycleBubble() override {
        ++recycled;
        TestBubble::RecycleBubble();
    }
    IFallingReLocator* GetFallingReLocator() const noexcept override { return relocator; }
};

struct FallingTest : PlayTest {
    BubbleTable table;
    // Owns the bubbles, while the lists given to DropBubbleGroup hold raw pointers to them.
    // Clearing this during a fall would leave those pointers dangling.
    std::vector<std::unique_ptr<DroppingBubble>> owned;
    int groupsEnded = 0;
    // The caller keeps the returned connection in a local for as long as it wants to count,
    // because the callback writes into this fixture.
    ScopedEventConnection CountGroupsEnded() {
        return EventBus::Instance().Register<>(Events::ID_FALLING_ONCE_COMPLETED,
                                               EventCallback<>::From([this] { ++groupsEnded; }));
    }

    void SetUp() override {
        PlayTest::SetUp();
        // This state is shared by the whole process, so it is set before StartPlay and owes
        // nothing to the test that ran earlier.
        FallingManager::SetSettings(Settings());
        BubbleFallingAnimator::ResetOnFallingOnceTime();
        FieldServices::Get().Clear();
        FallingMonitor::SetSelection({});
        FallingRandom::SetSource({});
        RoundManager::Instance().CurrentCycle = RoundLifecycle::ShootCompleted;
        StartPlay(table);
        // Answers every prop position query with one fixed point. Its y of -4 is the base of
        // DeadLine(), and its x of 1 is what the collection test expects in PlayCollected.
        EventBus::Instance().EnableCall(Events::GetPropPosition,
                                        Call<engine::Vector3, LevelProps>::From([](LevelProps) {
                                            return engine::Vector3{1, -4, 0};
                                        }));
    }
    void TearDown() override {
        EventBus::Instance().DisableCall(Events::GetPropPosition);
        // An empty manager is what SaveSettingsNamesWhatIsMissing counts on when it expects
        // Settings() to be null, so the fixture's values must not stay behind.
        FallingManager::SetSettings(std::nullopt);
        BubbleFallingAnimator::ResetOnFallingOnceTime();
        FieldServices::Get().Clear();
        FallingMonitor::SetSelection({});
        PlayTest::TearDown();
    }

    // Places the bubbles in a row at height 3, 0.66 apart, so three of them sit at x 0, 0.66 and
    // 1.32. IDs restart at 0 on each call, but owned keeps growing: after a second call owned[0]
    // is still the first bubble of the first batch.
    std::vector<BubbleComponent*> Bubbles(int count) {
        std::vector<BubbleComponent*> list;
        for (int i = 0; i < count; ++i) {
            owned.push_back(std::make_unique<DroppingBubble>());
            owned.back()->SetID(i);
            owned.back()->at = {static_cast<float>(i) * 0.66f, 3, 0};
            list.push_back(owned.back().get());
        }
        return list;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // An eighth of a second is exact in binary, so frame times add up without rounding: 8
            // frames are 1 s and 200 frames are 25 s.
            engine.Step(0.125);
        }
    }
    // The lowest height a falling bubble may be drawn at: the prop's y, raised by 108 canvas units
    // converted to world size, then shifted by the horizonOffset of -1. Changing that offset in
    // Settings() or the prop's position in SetUp() means changing this too.
    float DeadLine() const { return -4 + BubbleScreen::CanvasDimension2PhysicSize(108) - 1; }
};

TEST(FallingManager, SaveSettingsNamesWhatIsMissing) {
    // The inner catch checks the message and throws again, so that the outer macro can still check
    // the type. Without the second throw the outer check would fail.
    EXPECT_THROW(
        {
            try {
                FallingManager::SaveSettings(nullptr);
            } catch (const ArgumentError& e) {
                EXPECT_STREQ(e.what(), "参数错误！GameSettings 不可为空!");
                throw;
            }
        },
        ArgumentError);
    GameSettings settings;
    EXPECT_THROW(
        {
            try {
                FallingManager::SaveSettings(&settings);
            } catch (const ArgumentError& e) {
                EXPECT_STREQ(e.what(), "参数错误！FallingSettings 不可为空!");
                throw;
            }
        },
        ArgumentError);
    // Both failed saves leave the manager without settings, and the getters then fall back to a
    // speed of 10 and a limit of 0 instead of failing.
    EXPECT_EQ(FallingManager::Settings(), nullptr);
    EXPECT_FLOAT_EQ(FallingManager::GetMoveSpeed(), 10.0f);
    EXPECT_EQ(FallingManager::GetMaxCollectedCount(), 0);
}

TEST(FallingManager, ReadsTheShippedSettings) {
    engine::ConsoleCapture console;
    std::optional<GameSettings> shipped = GameSettings::Load();
    ASSERT_TRUE(shipped);
    FallingManager::SaveSettings(&*shipped);
    ASSERT_NE(FallingManager::Settings(), nullptr);
    // These numbers are pinned to the settings data that GameSettings::Load reads, so rebalancing
    // that data means updating them here.
    EXPECT_FLOAT_EQ(FallingManager::GetMoveSpeed(), 12.0f);
    EXPECT_EQ(FallingManager::GetMaxCollectedCount(), 3);
    EXPECT_FLOAT_EQ(FallingManager::Settings()->TopG().max, 24.0f);
    EXPECT_TRUE(FallingManager::Settings()->EnableHorizontalWall());
    // This test has no fixture to clean up after it, so it empties the manager itself.
    FallingManager::SetSettings(std::nullopt);
}

TEST(FallingSettings, AFieldOfTheWrongKindLeavesThePieceMissing) {
    engine::ConsoleCapture console;
    // The first field is well formed and the second is text where a range belongs. One bad field
    // is enough to reject the whole piece, and the logged error has to name that field.
    nlohmann::json piece = {{"startXSpeed", {{"min", 1}, {"max", 2}}}, {"startYSpeed", "fast"}};
    EXPECT_FALSE(FallingSettings::FromJson(piece));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "startYSpeed"));
    EXPECT_FALSE(FallingSettings::FromJson(nlohmann::json()));
}

TEST(FallingSettings, GravityByThirdsOfTheLayoutLines) {
    BubbleScreen::Configure(ScreenFacts{});
    FallingSettings s = Settings();
    s.topG = {1, 1};
    s.middleG = {2, 2};
    s.bottomG = {3, 3};
    // The line count is rounded up first and then divided as an integer. With 10.2 lines, for
    // example, the ceiling is 11 and a third is 3: offsets up to 2 use topG, 3 to 5 use middleG,
    // and 6 onwards use bottomG.
    const int third = static_cast<int>(std::ceil(BubbleScreen::LayoutLines())) / 3;
    // With a third of 0 the table would contradict itself, since offset 0 would be expected in the
    // top and the middle band at once.
    ASSERT_GT(third, 0);
    struct Case {
        int offset;
        float g;
    } cases[] = {{-5, 1}, {0, 1}, {third - 1, 1}, {third, 2}, {2 * third - 1, 2}, {2 * third, 3}, {100, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_FLOAT_EQ(s.GetG(c.offset).min, c.g);
    }
}

TEST(FallingRandom, DrawsStayInTheClosedRange) {
    for (int i = 0; i < 200; ++i) {
        const float v = FallingRandom::Range(0.25f, 0.5f);
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.5f);
    }
    // Equal ends must give back exactly that value, which is what makes the fixed ranges in
    // Settings() work.
    EXPECT_FLOAT_EQ(FallingRandom::Range(3, 3), 3);
}

TEST(FallingMonitor, SelectionPicksTheLimitOrEveryBubble) {
    struct Case {
        int size, count, expected;
    } cases[] = {{5, 2, 2}, {5, 0, 0}, {5, 9, 5}, {0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The result has one flag per bubble, not a list of indexes. Which flags are set is left
        // open and only their number is checked: a limit of 9 for 5 bubbles sets 5, and an empty
        // group gives an empty vector.
        std::vector<bool> bits = FallingMonitor::Select(c.size, c.count);
        ASSERT_EQ(static_cast<int>(bits.size()), c.size);
        EXPECT_EQ(std::count(bits.begin(), bits.end(), true), c.expected);
    }
}

TEST_F(FallingTest, AnEmptyOrMissingGroupChangesNothing) {
    std::vector<BubbleComponent*> empty;
    // A null group and an empty one both return the shared, already completed semaphore, so a
    // caller can wait on the result without a special case.
    EXPECT_EQ(BubbleFallingAnimator::DropBubbleGroup(session, nullptr, true, true), CompletedSemaphore::Instance());
    EXPECT_EQ(BubbleFallingAnimator::DropBubbleGroup(session, &empty, true, true), CompletedSemaphore::Instance());
    EXPECT_FALSE(BubbleFallingAnimator::IsFalling());
}

TEST_F(FallingTest, BubblesBounceWithinTheWallsAndAboveTheDeadLineThenComplete) {
    int sounds = 0;
    // The comparison adds 1 for the floor sound and 0 for other sounds.
    FieldServices::Get().PlaySound = [&](SoundId sound, int, int) { sounds += sound == SoundId::BubbleFalled; };
    auto list = Bubbles(3);
    // The left one starts out past the wall and is drawn inside.
    static_cast<DroppingBubble*>(list[0])->at = {-BubbleScreen::PhysicWidth(), 3, 0};
    ScopedEventConnection ended = CountGroupsEnded();
    BubbleFallingAnimator::DropBubbleGroup(session, &list, false, false);
    EXPECT_TRUE(BubbleFallingAnimator::IsFalling());
    Frames(200);
    const float half = BubbleScreen::PhysicWidth() / 2;
    for (auto& bubble : owned) {
        EXPECT_EQ(bubble->started, 1);
        EXPECT_EQ(bubble->completed, 1);
        ASSERT_FALSE(bubble->drops.empty());
        for (const engine::Vector3& p : bubble->drops) {
            // The small margin allows for float rounding where a position is clamped exactly to
            // the wall or the dead line.
            EXPECT_LE(std::abs(p.x), half + 1e-4f);
            EXPECT_GE(p.y, DeadLine() - 1e-4f);
        }
    }
    EXPECT_EQ(sounds, 3); // one per bubble, at its first floor bounce
    EXPECT_EQ(groupsEnded, 1);
    EXPECT_FALSE(BubbleFallingAnimator::IsFalling());
    // The hook refers to the local sounds, so it is removed before that variable goes out of
    // scope.
    FieldServices::Get().PlaySound = nullptr;
}

TEST_F(FallingTest, WithoutWallsBubblesLeaveSideways) {
    FallingSettings s = Settings();
    s.enableHorizontalWall = false;
    // At 30 units a second a bubble moves 3.75 units sideways per frame, so it passes the edge of
    // the screen early in the fall.
    s.startXSpeed = {30, 30};
    FallingManager::SetSettings(s);
    auto list = Bubbles(1);
    BubbleFallingAnimator::DropBubbleGroup(session, &list, false, false);
    Frames(40);
    float widest = 0;
    for (const engine::Vector3& p : owned[0]->drops) {
        widest = std::max(widest, p.x);
    }
    EXPECT_GT(widest, BubbleScreen::PhysicWidth() / 2);
}

TEST_F(FallingTest, ASpentBubbleStaysForItsDeadDelayOnItsLastArc) {
    FallingSettings s = Settings();
    s.lifeKill = {1, 1}; // the first floor bounce spends the life
    s.delayDead = {1, 1};
    FallingManager::SetSettings(s);
    auto list = Bubbles(1);
    BubbleFallingAnimator::DropBubbleGroup(session, &list, false, false);
    DroppingBubble& b = *owned[0];
    int frames = 0;
    // Runs until the latest drawn position touches the dead line. The frame limit turns a bubble
    // that never lands into a failure instead of an endless loop.
    while (b.drops.empty() || b.drops.back().y > DeadLine() + 1e-4f) {
        Frames(1);
        ASSERT_LT(++frames, 200);
    }
    const std::size_t atBounce = b.drops.size();
    Frames(7); // 0.875 s after the bounce: still moving, not done
    EXPECT_EQ(b.completed, 0);
    EXPECT_GT(b.drops.size(), atBounce);
    // Nine frames after the bounce are 1.125 s, just past the 1 s delay. Checking after 7 and
    // after 9 frames leaves one frame of slack on either side.
    Frames(2);
    EXPECT_EQ(b.completed, 1);
}

TEST_F(FallingTest, ARefusingBubbleIsLeftOutAndAnAllRefusedGroupFailsTheFall) {
    auto list = Bubbles(2);
    owned[0]->refuse = true;
    owned[1]->refuse = true;
    BubbleFallingAnimator::DropBubbleGroup(session, &list, false, false);
    EXPECT_EQ(session->fallingStarts, 0); // the shot's fall failed: no streak
    Frames(50);
    EXPECT_EQ(owned[0]->completed + owned[1]->completed, 0);
    owned[1]->refuse = false;
    owned[1]->State = BubbleState::HANG;
    // A new vector is built because DropBubbleGroup can remove entries from the one it receives,
    // as the canary test shows.
    auto again = std::vector<BubbleComponent*>{owned[0].get(), owned[1].get()};
    BubbleFallingAnimator::DropBubbleGroup(session, &again, false, false);
    // One accepting bubble is enough for the group to count as a fall, even though its neighbour
    // refuses again.
    EXPECT_EQ(session->fallingStarts, 1); // this one fell: the streak rises
    Frames(200);
    EXPECT_EQ(owned[0]->completed, 0);
    EXPECT_EQ(owned[1]->completed, 1);
}

TEST_F(FallingTest, AChangeOfPlayRecyclesTheRemainingBubbles) {
    auto list = Bubbles(3);
    ScopedEventConnection ended = CountGroupsEnded();
    BubbleFallingAnimator::DropBubbleGroup(session, &list, false, false);
    Frames(2);
    // The running fall notices the new session on its next frame. It recycles its bubbles instead
    // of completing them, yet still reports the end of the group once.
    GameManager::GameData().SessionId = 7; // another play
    Frames(1);
    for (auto& bubble : owned) {
        EXPECT_EQ(bubble->recycled, 1);
        EXPECT_EQ(bubble->completed, 0);
    }
    EXPECT_EQ(groupsEnded, 1);
}

TEST_F(FallingTest, CollectedBubblesFlyToTheBombAndChargeIt) {
    GameManager::Role()->BmobEnable = true;
    int drops = 0;
    ScopedEventConnection counter = EventBus::Instance().Register<int>(
        Events::ID_BUBBLE_DROP, EventCallback<int>::From([&](int n) { drops += n; }));
    int retrieved = 0, recycled = 0, effects = 0;
    std::vector<int> charges;
    FieldServices& services = FieldServices::Get();
    services.RetrieveTrail = [&] {
        ++retrieved;
        return engine::SceneObject::Create("Trail");
    };
    services.RecycleTrail = [&](engine::SceneObject* trail) {
        ++recycled;
        // The receiver of a recycled trail has to dispose of it, so this hook destroys the object
        // it created in RetrieveTrail.
        engine::Object::Destroy(trail);
    };
    services.PlayCollected = [&](engine::Vector3 at) {
        ++effects;
        EXPECT_FLOAT_EQ(at.x, 1);
    };
    services.PlaySound = [&](SoundId sound, int index, int) {
        if (sound == SoundId::BoomCollect) {
            charges.push_back(index);
        }
    };
    auto list = Bubbles(5);
    BubbleFallingAnimator::DropBubbleGroup(session, &list, true, false);
    Frames(300);
    EXPECT_EQ(retrieved, 2); // the limit of the settings
    EXPECT_EQ(recycled, 2);
    EXPECT_EQ(effects, 2);
    // Only 2 of the 5 bubbles are selected for a trail. The other 3 are counted without waiting,
    // and the selected ones only when their trail reaches the bomb.
    EXPECT_EQ(drops, 5); // three at once, two on arrival
    EXPECT_FALSE(charges.empty());
    EXPECT_EQ(charges.front(), 1);
    EXPECT_TRUE(BubbleFallingAnimator::trailObjects().empty());
}

TEST_F(FallingTest, LeavingPlayDestroysTrailsWithoutCharging) {
    GameManager::Role()->BmobEnable = true;
    FallingSettings s = Settings();
    // At half a unit per second a trail covers 0.0625 units per frame, so it is still in flight
    // when the play is ended below.
    s.collectedMoveSpeed = 0.5f; // a slow flight
    FallingManager::SetSettings(s);
    int drops = 0;
    ScopedEventConnection counter = EventBus::Instance().Register<int>(
        Events::ID_BUBBLE_DROP, EventCallback<int>::From([&](int n) { drops += n; }));
    // Handles are kept instead of raw pointers because the trails are destroyed during the test
    // and are then asked whether they are alive.
    std::vector<engine::Handle<engine::SceneObject>> trails;
    FieldServices::Get().RetrieveTrail = [&] {
        trails.emplace_back(engine::SceneObject::Create("Trail"));
        return trails.back().Get();
    };
    FallingMonitor::SetSelection([](int size, int) { return std::vector<bool>(static_cast<std::size_t>(size), true); });
    auto list = Bubbles(2);
    BubbleFallingAnimator::DropBubbleGroup(session, &list, true, false);
    // Trails do not appear with the drop itself but some frames later, so the test waits until
    // both are flying before it ends the play.
    while (trails.size() < 2) {
        Frames(1);
    }
    manager->State = GameState::DEFEAT;
    Frames(3);
    // Every bubble was selected for a trail, so none was counted up front, and a trail cut short
    // must not count either.
    EXPECT_EQ(drops, 0);
    for (auto& trail : trails) {
        EXPECT_FALSE(trail.IsAlive());
    }
    EXPECT_TRUE(BubbleFallingAnimator::trailObjects().empty());
}

TEST_F(FallingTest, RetryDestroysTheTrailsInFlightAndLogsTheirCount) {
    GameManager::Role()->BmobEnable = true;
    FallingSettings s = Settings();
    s.collectedMoveSpeed = 0.5f;
    FallingManager::SetSettings(s);
    FieldServices::Get().RetrieveTrail = [] { return engine::SceneObject::Create("Trail"); };
    // Ignores the limit passed in and selects every bubble; the configured limit of 2 would
    // otherwise keep the third trail from appearing.
    FallingMonitor::SetSelection([](int size, int) { return std::vector<bool>(static_cast<std::size_t>(size), true); });
    auto list = Bubbles(3);
    BubbleFallingAnimator::DropBubbleGroup(session, &list, true, false);
    while (BubbleFallingAnimator::trailObjects().size() < 3) {
        Frames(1);
    }
    // Capturing starts after the trails are launched, so the expected line can only come from the
    // RecycleTrail call.
    engine::ConsoleCapture console;
    BubbleFallingAnimator::RecycleTrail();
    EXPECT_TRUE(console.Contains("Retry时销毁的彩带数量: 3"));
    EXPECT_TRUE(BubbleFallingAnimator::trailObjects().empty());
}

TEST_F(FallingTest, TheFirstBombGuideHoldsTheInputUntilEveryTrailEnded) {
    GameManager::Role()->BmobEnable = true;
    int locks = 0, unlocks = 0, counter = 15;
    FieldServices& services = FieldServices::Get();
    services.Lock = [&] { ++locks; };
    services.UnLock = [&] { ++unlocks; };
    // Hands out a pointer to the counter, so the animator changes the test's own variable.
    services.GuideCounter = [&]() -> int* { return &counter; };
    services.RetrieveTrail = [] { return engine::SceneObject::Create("Trail"); };
    FallingMonitor::SetSelection([](int size, int) { return std::vector<bool>(static_cast<std::size_t>(size), true); });
    // Once the guide has run (or on any other level) the drops hold nothing.
    GuideComponent::firstGuideBombCollected = true;
    auto before = Bubbles(5);
    BubbleFallingAnimator::DropBubbleGroup(session, &before, true, false);
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(counter, 15);
    while (BubbleFallingAnimator::IsFalling()) {
        Frames(1);
    }
    // The first group's trails can outlast its fall. They get another 12.5 s to land before the
    // guide flag is cleared, so they don't mix with the second group.
    Frames(100);

    GuideComponent::firstGuideBombCollected = false;
    auto list = Bubbles(5);
    BubbleFallingAnimator::DropBubbleGroup(session, &list, true, false);
    EXPECT_EQ(locks, 1);
    // The counter rises by the size of the group, 15 + 5 = 20, already at the drop and not as the
    // trails arrive.
    EXPECT_EQ(counter, 20);
    while (BubbleFallingAnimator::IsFalling()) {
        Frames(1);
    }
    // The group has ended; the trails are still flying.
    EXPECT_FALSE(BubbleFallingAnimator::trailObjects().empty());
    EXPECT_EQ(unlocks, 0);
    Frames(100);
    EXPECT_TRUE(BubbleFallingAnimator::trailObjects().empty());
    // One unlock answers the one lock, however many trails were in flight.
    EXPECT_EQ(unlocks, 1);
}

struct RecordingRelocator : IFallingReLocator {
    std::vector<BubbleComponent*> started, relocated;
    // Waits for a single Sync. Every Relocate call returns this same signal, so one Sync finishes
    // the relocation of all the bubbles.
    std::shared_ptr<SyncSemaphore> signal = SyncSemaphore::WaitingSemaphore(1);
    void StartFalling(BubbleComponent* bubble) override { started.push_back(bubble); }
    SemaphorePtr Relocate(BubbleComponent* bubble) override {
        relocated.push_back(bubble);
        return signal;
    }
};

TEST_F(FallingTest, CanaryBubblesRelocateOnlyAtTheEndOfARound) {
    struct Case {
        RoundLifecycle stage;
        bool relocates;
    } cases[] = {
        {RoundLifecycle::ShootCompleted, false}, {RoundLifecycle::PostEffect, true}, {RoundLifecycle::EndRound, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        RoundManager::Instance().CurrentCycle = c.stage;
        RecordingRelocator relocator;
        int locks = 0, unlocks = 0;
        FieldServices::Get().Lock = [&] { ++locks; };
        FieldServices::Get().UnLock = [&] { ++unlocks; };
        // Frees the previous case's bubbles, which is possible because that case ran its fall to
        // the end first.
        owned.clear();
        auto list = Bubbles(3);
        owned[0]->relocator = &relocator;
        owned[2]->relocator = &relocator;
        BubbleFallingAnimator::DropBubbleGroup(session, &list, false, true);
        // The group is edited in place: bubbles with a relocator are taken out whatever the stage,
        // and only the ordinary one in the middle is left to fall.
        EXPECT_EQ(list, (std::vector<BubbleComponent*>{owned[1].get()}));
        EXPECT_EQ(owned[0]->started, 0); // a canary never falls
        EXPECT_EQ(owned[2]->started, 0);
        if (c.relocates) {
            EXPECT_EQ(relocator.relocated, (std::vector<BubbleComponent*>{owned[0].get(), owned[2].get()}));
            EXPECT_EQ(relocator.started, relocator.relocated);
            EXPECT_EQ(locks, 1);
            EXPECT_EQ(unlocks, 0);
            // Both relocations share one lock, and it is released only when their signal
            // completes.
            relocator.signal->Sync();
            EXPECT_EQ(unlocks, 1);
        } else {
            EXPECT_TRUE(relocator.relocated.empty());
            EXPECT_EQ(locks, 0);
        }
        // Lets the ordinary bubble finish falling before the next case clears owned and this
        // case's relocator goes out of scope.
        Frames(200);
    }
}

TEST_F(FallingTest, WithoutRelocationACanaryFalls) {
    RoundManager::Instance().CurrentCycle = RoundLifecycle::EndRound;
    RecordingRelocator relocator;
    auto list = Bubbles(1);
    owned[0]->relocator = &relocator;
    // The last argument is false here, so the relocator is ignored even at EndRound and the bubble
    // falls like the others.
    BubbleFallingAnimator::DropBubbleGroup(session, &list, false, false);
    EXPECT_EQ(owned[0]->started, 1);
    EXPECT_TRUE(relocator.relocated.empty());
}

TEST_F(FallingTest, ASingleObjectBouncesUntilItsLifeIsSpent) {
    auto* object = engine::SceneObject::Create("Piece");
    object->SetPosition({0, 0, 0});
    int done = 0;
    float lowest = 0;
    FallingMonitor::DoParabola(object, 1, 2, -16, 0.6f, 0.5f, -1.05f, [&] { ++done; });
    // Stops at the first completion, or after 12.5 s if the callback never comes.
    for (int i = 0; i < 100 && done == 0; ++i) {
        Frames(1);
        lowest = std::min(lowest, object->position().y);
    }
    EXPECT_EQ(done, 1);
    EXPECT_LT(lowest, -1.05f); // no floor clamp: it dips past the line before bouncing
    // Further frames show that the callback is not repeated after the life is spent.
    Frames(10);
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace game::test

TEST(FieldSettings, TheFlushHandsTheShippedBoomAndFallingPiecesToTheirManagers) {
    auto settings = game::GameSettings::Load();
    ASSERT_TRUE(settings.has_value());
    // Emptied first, so that finding settings afterwards proves the flush delivered them.
    game::FallingManager::SetSettings(std::nullopt);
    // Has to come before the flush, which can only reach the field's managers once they are
    // installed.
    game::field::Install();
    EXPECT_NO_THROW(Quenmark::FlushSettings(&*settings));
    EXPECT_NE(game::FallingManager::Settings(), nullptr);
    // A colour without its own explosion takes the boom settings' default, through the foundation.
    int plain = 0;
    for (const auto& [colour, record] : game::BubblesManager::BubbleCache()) {
        if (record->explosePrefab.empty()) {
            plain = colour;
        }
    }
    // Zero means no colour without its own prefab was found, and the check below would then say
    // nothing about the default.
    ASSERT_GT(plain, 0);
    EXPECT_EQ(game::BubblesManager::ExplosionPrefab(plain), "prefab_fx_explosion_default");
}
