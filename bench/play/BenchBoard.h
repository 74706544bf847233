/*
 * Builds one complete scene in a constructor: process-wide screen, physics and field settings
 * first, then the walls, the bubbles and the shooter, and finally one engine step. Benchmarks then
 * query the shooter or the table directly. The same bubbles live in the scene as colliders, for
 * aiming, and in the table by seat, for the board logic. The current table in FieldContext is
 * shared state that points into the scene object, so the scene must outlive every query.
 */
#pragma once

// The board the play benchmarks measure: 200 full rows in five random colours, placed so that the
// last row hangs 5 units above the gun, as a long level's does once it has been played down; walls,
// the top wood and a shooter tracking its aim.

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
#include "game/foundation/settings/QuenmarkSettings.h"
#include "game/play/shooter/BubbleShooter.h"

#include <functional>
#include <random>

namespace bench_board {

using game::BubbleColor;
using game::BubbleComponent;
using game::BubbleScreen;
using game::BubbleShooter;
namespace CellExtension = game::CellExtension;

constexpr int Rows = 200;

// The shooter with its animation and drag hooks emptied. BoostGunAnimation drops its callback
// without calling it, so nothing that waits for that callback will run.
class BenchShooter final : public BubbleShooter {
protected:
    void PlayLoopBulletAnimation(int, int) override {}
    void PlaySwitchBulletAnimation() override {}
    void BoostGunAnimation(std::function<void()>) override {}
    void RecoveryGun() override {}
    void OnPlayerDragAngle(float) override {}
};

// Keep one alive at a time: a second would redirect FieldContext to its own table, and destroying
// either would clear the context for both.
struct BoardScene {
    // Declared first, so the engine exists before the constructor body creates scene objects and
    // is destroyed after the table.
    engine::Engine engine;
    game::BubbleTable table;
    BenchShooter* shooter = nullptr;

    BoardScene() {
        // The screen is configured before Walls() and Board(), which take their measurements from
        // it.
        BubbleScreen::Configure(game::ScreenFacts{});
        engine::Physics2D::Settings() = {};
        game::FieldContext::Reset();
        game::FieldContext::SetCurrentTable(&table);
        Quenmark::RaycastMaxLength = 30.0f;
        Walls();
        Board();
        engine::SceneObject* object = engine::SceneObject::Create("Shooter");
        object->localPosition = {0, BubbleShooter::GetShooterY(), 0};
        engine::SceneObject::Create("Gun")->SetParent(object);
        shooter = object->AddComponent<BenchShooter>();
        shooter->State = BubbleShooter::ShooterState::TRACK;
        engine.Step();
    }
    // Runs before the table member is destroyed, so the context does not keep a pointer to a dead
    // table.
    ~BoardScene() { game::FieldContext::Reset(); }

    void Walls() {
        auto* boundaries = engine::SceneObject::Create("Boundaries");
        boundaries->SetTag(BubbleShooter::SideWallTag);
        for (float x : {BubbleScreen::PlaygroundLeft(), BubbleScreen::PlaygroundRight()}) {
            auto* edge = boundaries->AddComponent<engine::EdgeCollider2D>();
            // Both side walls use the same vertical line at x = 0, from the top of the camera down
            // to the gun; the offset below moves each to its side.
            edge->SetPoints({{0, BubbleScreen::CameraSize()}, {0, BubbleShooter::GetShooterY()}});
            edge->edgeRadius = 0.33f;
            edge->offset = {x, 0};
        }
        boundaries->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        auto* wood = engine::SceneObject::Create("topWood");
        wood->SetParent(boundaries);
        wood->SetTag(BubbleShooter::TopWallTag);
        auto* woodEdge = wood->AddComponent<engine::EdgeCollider2D>();
        woodEdge->SetPoints({{-BubbleScreen::PhysicWidth() / 2, 0}, {BubbleScreen::PhysicWidth() / 2, 0}});
        woodEdge->offset = {0, BubbleScreen::CameraSize() - 2.2f * BubbleScreen::BubbleVerticalOffset()};
    }

    void Board() {
        // The board risen so that its last row hangs 5 units above the gun, as in a played-down level.
        auto* board = engine::SceneObject::Create("Board");
        // Subtracting the last row's local y cancels it out. If that were -100 and the gun stood
        // at -4, the board would sit at 101 and the last row at 1, which is 5 above the gun.
        board->localPosition = {
            0, BubbleShooter::GetShooterY() + 5.0f - BubbleComponent::GetLocalPosition(Rows - 1, 0).y, 0};
        // Layout() in DifficultyBench.cpp repeats this seed, colour range and visiting order to
        // get the same board as level cells; change them together.
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> color(1, 5);
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column <= CellExtension::LastColumn(row); ++column) {
                auto* object = engine::SceneObject::Create("Bubble");
                object->SetParent(board);
                object->SetTag(BubbleShooter::BubbleTag);
                object->SetLayer(BubbleScreen::LayerDefault());
                // Set after parenting, so the seat is relative to the raised board.
                object->localPosition = BubbleComponent::GetLocalPosition(row, column);
                object->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
                auto* bubble = object->AddComponent<BubbleComponent>();
                bubble->ID = CellExtension::RowId(row, column);
                bubble->ColorType = static_cast<BubbleColor>(color(random));
                table.AddBubble(bubble);
            }
        }
    }
};

} // namespace bench_board
