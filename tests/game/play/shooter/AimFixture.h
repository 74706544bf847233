/*
 * Builds a small play field in a real engine and physics scene, so that aiming can be tested apart
 * from the rest of the game. The fixture sets the global screen, physics and field settings first,
 * derives walls, board and shooter from them, then runs one engine step. Tests place bubbles with
 * the Put helpers, which file them in the table known to the field context and normally give them
 * colliders for the casts. The shooter subclass answers mode and game-state questions from plain
 * fields and records its outgoing calls. TearDown resets shared state that outlives a single test.
 */
#pragma once

// A play screen for the aim tests: the walls as the level set-up builds them, a board with bubble
// colliders at their cells, and a shooter at its home whose neighbours are recorded.

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/IShooterAimTarget.h"
#include "game/foundation/hub/Session.h"
#include "game/foundation/settings/QuenmarkSettings.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/ISelectionPool.h"
#include "game/play/shooter/TrackRender2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test {

using engine::Vector2;
using engine::Vector3;

// Gives the id by which bubbles are filed and seats are reported, so a test can name a cell by row
// and column: Id(0, 5) is the top-row cell straight above the gun.
inline constexpr int Id(int row, int column) { return CellExtension::RowId(row, column); }

/// A shooter whose neighbours are recorded instead of acted on.
class TestShooter : public BubbleShooter {
public:
    using BubbleShooter::GetNearestCellSeat;
    using BubbleShooter::OnAimSeatChanged;

    // Lets a test that calls DrawBulletTrack twice start the second trace without the hits of the
    // first. SetUpField does this as well.
    void ResetTarget() { _targetData.Reset(); }
    /// A landing seat as a trace would leave it.
    void SetTrackSeat(int seat) { _targetData.SetTrack(seat); }
    // Goes through the virtual method, so it also raises bombCollections.
    void CollectBomb() { CollectBombHitSelection(); }
    // Names the base class explicitly and so bypasses the counting override: drawLines stays
    // unchanged.
    void RunDrawLines() { BubbleShooter::DrawLines(); }

    ShooterMode mode = ShooterMode::Bubble;
    bool running = true;
    bool coinExploding = false;
    // Separate from the shooter's own `guiding` flag. With this one set, press and move work as
    // usual and the release cancels the round; with `guiding` set, the press itself is refused.
    bool levelGuiding = false;
    // Angles in degrees from straight up, positive to the left, as they are after the aim limit is
    // applied: a touch at 80 is recorded as 70.
    std::vector<float> dragAngles;
    int recoveries = 0;
    int roundsStarted = 0;
    int cancels = 0;
    int bombCollections = 0;
    int drawLines = 0;
    int simulatedAims = 0;
    int virtualAims = 0;
    std::vector<std::vector<Vector3>> shots;
    std::vector<bool> touches; ///< released flag of each replay touch command
    std::vector<Vector3> killPoints;

protected:
    void PlayLoopBulletAnimation(int, int) override {}
    void PlaySwitchBulletAnimation() override {}
    // The callback is dropped, so whatever would follow the end of this animation does not happen
    // in these tests.
    void BoostGunAnimation(std::function<void()>) override {}
    void RecoveryGun() override { ++recoveries; }
    void OnPlayerDragAngle(float angle) override { dragAngles.push_back(angle); }
    ShooterMode CurrentShooterMode() const override { return mode; }
    bool IsGameRunning() const override { return running; }
    bool IsCoinExploding() const override { return coinExploding; }
    bool IsPlayLevelGuiding() const override { return levelGuiding; }
    void RecordTouchCommand(Vector3, bool released) override { touches.push_back(released); }
    void OnRoundStarted() override { ++roundsStarted; }
    // Keeps the path and fires nothing, so a test reads the shot from `shots` and sets State
    // itself before the next gesture.
    void RoleShooting(std::vector<Vector3> path) override { shots.push_back(std::move(path)); }
    void CancelRound() override { ++cancels; }
    void KillControllerStartPoint(Vector3 point) override { killPoints.push_back(point); }
    // Being virtual, this also catches the calls made inside the base class. It counts first and
    // then runs the real code, so the visible result stays the same.
    void DrawLines() override {
        ++drawLines;
        BubbleShooter::DrawLines();
    }
    void CollectBombHitSelection() override {
        ++bombCollections;
        BubbleShooter::CollectBombHitSelection();
    }
    void SimulationRecordPoints(float angle) override {
        ++simulatedAims;
        BubbleShooter::SimulationRecordPoints(angle);
    }
    void RecordVirtualPoints(Vector3 start, Vector2 direction) override {
        ++virtualAims;
        BubbleShooter::RecordVirtualPoints(start, direction);
    }
};

/// A jump-bomb-like bubble that logs what the aim tells it.
class AimTargetBubble : public BubbleComponent, public IShooterAimTarget {
public:
    explicit AimTargetBubble(std::vector<std::string>* log) : m_log(log) {}
    void OnShooterAim(int seat) override {
        m_log->push_back("aim " + std::to_string(ID) + " at " + std::to_string(seat));
    }
    void OnShooterAimCanceled() override { m_log->push_back("cancel " + std::to_string(ID)); }

private:
    // Not owned. It points at the fixture's aimLog, which several target bubbles share, so the
    // entries stand in the order in which the calls arrived.
    std::vector<std::string>* m_log;
};

/// One cell of a test field.
struct Cell {
    int row;
    int column;
    BubbleColor color = BubbleColor::RED;
};

struct AimScene : ::testing::Test {
    static constexpr float BubbleColliderRadius = 0.3f;

    engine::Engine engine;
    BubbleTable table;
    // Owns the bubbles made by Put, while the table is handed bare pointers to them. Bubbles made
    // by PutOnObject belong to their scene object and are not listed here.
    std::vector<std::unique_ptr<BubbleComponent>> bubbles;
    std::vector<engine::Handle<engine::SceneObject>> bubbleObjects;
    std::vector<std::string> aimLog;
    engine::SceneObject* board = nullptr;
    engine::SceneObject* shooterObject = nullptr;
    TestShooter* shooter = nullptr;

    void SetUp() override {
        // The screen facts come first because the wall positions, the shooter's height and the
        // cell positions are all computed from BubbleScreen.
        BubbleScreen::Configure(ScreenFacts{});
        engine::Physics2D::Settings() = {};
        FieldContext::Reset();
        FieldContext::SetCurrentTable(&table);
        // Also fixes the length of a path's free end: a trace that hits nothing more runs on for
        // 30 units from its last point. Tests may change it, since it is set again here before
        // each one.
        Quenmark::RaycastMaxLength = 30.0f;
        BuildWalls();
        BuildBoard();
        shooterObject = engine::SceneObject::Create("Shooter");
        shooterObject->localPosition = {0, BubbleShooter::GetShooterY(), 0};
        auto* gun = engine::SceneObject::Create("Gun");
        gun->SetParent(shooterObject);
        auto* bound = engine::SceneObject::Create("ShooterBoundEffect");
        bound->SetParent(gun);
        // Starts hidden, so a test can tell that narrowing the aim limit is what switches it on.
        bound->SetActive(false);
        shooter = shooterObject->AddComponent<TestShooter>();
        // The y of the second point sets the cancel height: 0.5 below the shooter's FinalPosition.
        shooter->SwitchTargetPoints = {Vector3{0, 0, 0}, Vector3{0.9f, -0.5f, 0}};
        // TRACK lets the path tests draw at once. A press is ignored in this state, so the input
        // tests change it to PREPARED.
        shooter->State = BubbleShooter::ShooterState::TRACK;
        engine.Step(); // Start
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the context is reset while the table
        // it was given still exists.
        FieldContext::Reset();
        Session::isIgnoreOneLine = false;
        play::PlayServices::Get().SelectionPool = nullptr;
        play::PlayServices::Get().BigCoinLookup = nullptr;
        BubbleScreen::Configure(ScreenFacts{});
    }

    /// The side walls, the fixed top wall and the board's top wall, with the level set-up's numbers.
    void BuildWalls() {
        auto* boundaries = engine::SceneObject::Create("Boundaries");
        boundaries->SetTag(BubbleShooter::SideWallTag);
        for (float x : {BubbleScreen::PlaygroundLeft(), BubbleScreen::PlaygroundRight()}) {
            auto* edge = boundaries->AddComponent<engine::EdgeCollider2D>();
            // Both edges are vertical at local x = 0 and are moved to their side by the offset.
            // They reach down no further than the shooter's height, so a path thrown back from the
            // top can leave the field below them.
            edge->SetPoints({{0, BubbleScreen::CameraSize()}, {0, BubbleShooter::GetShooterY()}});
            edge->edgeRadius = 0.33f;
            edge->offset = {x, 0};
        }
        auto* body = boundaries->AddComponent<engine::Rigidbody2D>();
        body->bodyType = engine::RigidbodyType2D::Kinematic;
        body->gravityScale = 0;
        auto* wood = engine::SceneObject::Create("topWood");
        wood->SetParent(boundaries);
        wood->SetTag(BubbleShooter::TopWallTag);
        auto* woodEdge = wood->AddComponent<engine::EdgeCollider2D>();
        woodEdge->SetPoints({{-BubbleScreen::PhysicWidth() / 2, 0}, {BubbleScreen::PhysicWidth() / 2, 0}});
        woodEdge->edgeRadius = 0.1f;
        woodEdge->offset = {0, BubbleScreen::CameraSize() - 2.2f * BubbleScreen::BubbleVerticalOffset()};
    }

    /// The board placed for a field of fewer rows than the layout shows, with its top wall.
    void BuildBoard() {
        board = engine::SceneObject::Create("Board");
        board->localPosition = {
            0, 0.33f - 2 * BubbleScreen::BubbleVerticalOffset() - BubbleScreen::BubbleContainerVerticalOffset(), 0};
        auto* top = engine::SceneObject::Create("TopWall");
        top->SetParent(board);
        top->SetTag(BubbleShooter::TopWallTag);
        // The edge lies 0.33 above the centre of row 0 and is 0.1 thick, so its underside is 0.23
        // above that centre. A trace straight up therefore meets the wall within the height of the
        // top row, whose bubbles have a radius of 0.3.
        top->localPosition = {0, BubbleComponent::GetLocalPosition(0, 0).y + 0.33f, 0};
        auto* edge = top->AddComponent<engine::EdgeCollider2D>();
        edge->SetPoints({{-BubbleScreen::PlaygroundWidth() / 2, 0}, {BubbleScreen::PlaygroundWidth() / 2, 0}});
        edge->edgeRadius = 0.1f;
    }

    /// Files the bubble in the table and gives it a collider at its cell (air on the air layer).
    BubbleComponent* Put(std::unique_ptr<BubbleComponent> bubble, int row, int column,
                         BubbleColor color = BubbleColor::RED, bool withCollider = true) {
        // Id and colour are set before filing, so the table receives a bubble that already knows
        // its cell.
        bubble->ID = Id(row, column);
        bubble->ColorType = color;
        // Taken before the move below, which leaves `bubble` empty.
        BubbleComponent* raw = bubble.get();
        table.AddBubble(raw);
        bubbles.push_back(std::move(bubble));
        // Without a collider the bubble exists in the table alone: it can count as a neighbour,
        // but no cast can hit it.
        if (withCollider) {
            auto* object = engine::SceneObject::Create("Bubble" + std::to_string(raw->ID));
            object->SetParent(board);
            object->SetTag(BubbleShooter::BubbleTag);
            object->SetLayer(color == BubbleColor::Air ? BubbleScreen::LayerAir() : BubbleScreen::LayerDefault());
            object->localPosition = BubbleComponent::GetLocalPosition(row, column);
            object->AddComponent<engine::CircleCollider2D>()->radius = BubbleColliderRadius;
            bubbleObjects.emplace_back(object);
        }
        return raw;
    }
    /// Empties the field and puts these cells in it.
    void SetUpField(const std::vector<Cell>& cells) {
        for (auto& object : bubbleObjects) {
            // A test may have destroyed the object already, in which case its handle gives null.
            if (object.Get() != nullptr) {
                engine::Object::DestroyImmediate(object.Get());
            }
        }
        bubbleObjects.clear();
        // The table was filled with bare pointers, so it is emptied before `bubbles` frees the
        // objects behind them.
        table.ClearAll();
        bubbles.clear();
        shooter->ResetTarget();
        for (const auto& cell : cells) {
            Put(cell.row, cell.column, cell.color);
        }
    }

    /// A bubble that is the component of its collider's object, as in a play (casts reach it).
    BubbleComponent* PutOnObject(int row, int column, BubbleColor color = BubbleColor::RED) {
        auto* object = engine::SceneObject::Create("Bubble" + std::to_string(Id(row, column)));
        object->SetParent(board);
        object->SetTag(BubbleShooter::BubbleTag);
        object->SetLayer(color == BubbleColor::Air ? BubbleScreen::LayerAir() : BubbleScreen::LayerDefault());
        object->localPosition = BubbleComponent::GetLocalPosition(row, column);
        object->AddComponent<engine::CircleCollider2D>()->radius = BubbleColliderRadius;
        // Here the bubble sits on the hit object itself, whereas Put gives its object a collider
        // and keeps the bubble outside the scene.
        auto* bubble = object->AddComponent<BubbleComponent>();
        bubble->ID = Id(row, column);
        bubble->ColorType = color;
        table.AddBubble(bubble);
        bubbleObjects.emplace_back(object);
        return bubble;
    }
    BubbleComponent* Put(int row, int column, BubbleColor color = BubbleColor::RED, bool withCollider = true) {
        return Put(std::make_unique<BubbleComponent>(), row, column, color, withCollider);
    }
    BubbleComponent* PutTarget(int row, int column) {
        return Put(std::make_unique<AimTargetBubble>(&aimLog), row, column);
    }

    Vector3 ShooterPosition() const { return shooterObject->position(); }
    /// A touch 5 units from the gun, `degrees` from straight up (positive to the left).
    Vector3 TouchAt(float degrees) const {
        const float radians = degrees * 3.14159265f / 180.0f;
        // At 0 degrees the touch is 5 above the gun; at 90 it is 5 to its left, hence the minus
        // sign on the sine.
        return ShooterPosition() + Vector3{-5 * std::sin(radians), 5 * std::cos(radians), 0};
    }
};

} // namespace game::test
