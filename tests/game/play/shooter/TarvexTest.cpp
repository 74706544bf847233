/*
 * Checks the gun door and the smaller next bullet of a Tarvex gun. The fixture builds the gun with
 * two bullets and a door, runs the whole entry and hands each test a gun that should be ready with
 * its door open. Tests then call the door methods directly, or set the bullet count and load, to
 * see when the door moves.
 */
#include "game/play/shooter/Tarvex.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/GameState.h"
#include "game/play/shooter/BulletComponent.h"
#include "game/play/shooter/BulletFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace game::test {
namespace {

using State = BubbleShooter::ShooterState;
using engine::Vector3;

struct TarvexTest : ::testing::Test {
    engine::Engine engine;
    BubbleTable table;
    // Owned here and lent to the table as a raw pointer; it gives the field one blue bubble.
    std::unique_ptr<BubbleComponent> bubble = std::make_unique<BubbleComponent>();
    Tarvex* gun = nullptr;
    engine::SceneObject* door = nullptr;

    void SetUp() override {
        BubbleScreen::Configure(ScreenFacts{});
        FieldContext::Reset();
        FieldContext::SetCurrentTable(&table);
        GameManager::CreateHub()->SetGameState(GameState::STARTED);
        GameManager::GameData().BulletCount = 10;
        FieldContext::SetCurrentTable(&table);
        BulletFactory::OnNewLevelLoaded(true);
        BulletFactory::SetFloatSource([](float min, float) { return min; });
        bubble->ID = 0;
        bubble->ColorType = BubbleColor::BLUE;
        table.AddBubble(bubble.get());
        auto* object = engine::SceneObject::Create("Tarvex");
        for (auto [name, slot] :
             {std::pair{"Bullet", Vector3{0, 0.5f, 0}}, std::pair{"NextBullet", Vector3{0.5f, 0, 0}}}) {
            auto* bullet = engine::SceneObject::Create(name);
            bullet->SetParent(object);
            bullet->localPosition = slot;
            bullet->AddComponent<engine::SpriteRenderer>();
            bullet->AddComponent<BulletComponent>();
        }
        door = engine::SceneObject::Create("door");
        door->SetParent(object);
        gun = object->AddComponent<Tarvex>();
        // Set before the step that runs Start, and before the entry, which ends by opening the
        // door.
        gun->gunDoor = door;
        engine.Step();
        gun->StartCreateBubble();
        gun->BoostBubbleGun();
        // Enough frames for the entry to finish, so the tests can begin from the ready state.
        engine.StepFrames(60);
    }
    void TearDown() override {
        BulletFactory::SetFloatSource({});
        BulletFactory::OnNewLevelLoaded(false);
        FieldContext::SetCurrentTable(nullptr);
        FieldContext::Reset();
        GameManager::GameData().BulletCount = 0;
    }
};

TEST_F(TarvexTest, TheDoorOnlyMovesWhenItChangesAndNeedsADoor) {
    ASSERT_EQ(gun->State, State::PREPARED);
    EXPECT_TRUE(gun->IsDoorOpen()) << "opened at the end of the entry";
    // A position the door would not take by itself, so any move by the calls below shows up.
    door->localPosition = {5, 5, 0};
    gun->OpenGunDoor(false);
    EXPECT_EQ(door->localPosition, (Vector3{5, 5, 0})) << "already open";
    // Passing false places the door at once, since the position is checked without a frame in
    // between.
    gun->CloseGunDoor(false);
    EXPECT_EQ(door->localPosition, (Vector3{Tarvex::DoorX, Tarvex::DoorClosedY, 0}));
    door->localPosition = {5, 5, 0};
    gun->CloseGunDoor(false);
    EXPECT_EQ(door->localPosition, (Vector3{5, 5, 0})) << "already closed";
    // Without a door object the call must not crash, and the open flag stays false as well.
    gun->gunDoor = nullptr;
    gun->OpenGunDoor(false);
    EXPECT_FALSE(gun->IsDoorOpen());
}

TEST_F(TarvexTest, LoadingTheLastBulletClosesTheDoorAndTheNextShowsSmaller) {
    // The count is what remains after the shot. With 2 left both slots fill and the door stays
    // open.
    GameManager::GameData().BulletCount = 2;
    gun->State = State::IDLE;
    gun->PushLoopBullet(0, false);
    engine.StepFrames(30);
    EXPECT_EQ(gun->State, State::PREPARED);
    EXPECT_TRUE(gun->IsDoorOpen());
    EXPECT_NEAR(gun->NextBullet()->gameObject()->localScale.x, Tarvex::NextScale, 1e-4f);
    EXPECT_EQ(gun->NextBullet()->gameObject()->localPosition, gun->SwitchTargetPoints[1]);

    // With 1 left that bullet becomes the current one, the next colour reads 0 and the door
    // closes.
    GameManager::GameData().BulletCount = 1;
    gun->State = State::IDLE;
    gun->PushLoopBullet(0, false);
    engine.StepFrames(30);
    EXPECT_EQ(gun->State, State::PREPARED);
    EXPECT_FALSE(gun->IsDoorOpen());
    EXPECT_EQ(gun->GetNextBulletColor(), 0);
}

} // namespace
} // namespace game::test
