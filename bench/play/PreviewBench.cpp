// The shooter's booster previews and its 140-aim virtual sweep on a board of 200 rows.
//
//   preview/<mode>  one aim traced and its booster's cells collected, as each drag redraw does
//                   (bomb, rocket cast, rainbow, laser), over eleven aims across the limit
//   virtual_track   DrawVirtualTrack: 140 aims 1 degree apart, every landing seat collected
//
// The board is full, in five random colours, and placed so that its last row hangs 5 units above
// the gun, as a long level's does once it has been played down.
#include "engine/CircleCollider2D.h"
#include "engine/EdgeCollider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/Rigidbody2D.h"
#include "engine/SceneObject.h"
#include "game/field/BubbleComponent.h"
#include "game/field/BubbleScreen.h"
#include "game/field/BubbleTable.h"
#include "game/field/CellExtension.h"
#include "game/field/FieldContext.h"
#include "game/foundation/QuenmarkSettings.h"
#include "game/play/shooter/BubbleShooter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Vector3;
using game::BubbleColor;
using game::BubbleComponent;
using game::BubbleScreen;
using game::BubbleShooter;
namespace CellExtension = game::CellExtension;
using game::ShooterMode;

constexpr int Rows = 200;

class BenchShooter final : public BubbleShooter {
protected:
    void PlayLoopBulletAnimation(int, int) override {}
    void PlaySwitchBulletAnimation() override {}
    void BoostGunAnimation(std::function<void()>) override {}
    void RecoveryGun() override {}
    void OnPlayerDragAngle(float) override {}
};

struct Scene {
    engine::Engine engine;
    game::BubbleTable table;
    BenchShooter* shooter = nullptr;

    Scene() {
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
    ~Scene() { game::FieldContext::Reset(); }

    void Walls() {
        auto* boundaries = engine::SceneObject::Create("Boundaries");
        boundaries->SetTag(BubbleShooter::SideWallTag);
        for (float x : {BubbleScreen::PlaygroundLeft(), BubbleScreen::PlaygroundRight()}) {
            auto* edge = boundaries->AddComponent<engine::EdgeCollider2D>();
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
        board->localPosition = {0, BubbleShooter::GetShooterY() + 5.0f - BubbleComponent::GetLocalPosition(Rows - 1, 0).y, 0};
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> color(1, 5);
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column <= CellExtension::LastColumn(row); ++column) {
                auto* object = engine::SceneObject::Create("Bubble");
                object->SetParent(board);
                object->SetTag(BubbleShooter::BubbleTag);
                object->SetLayer(BubbleScreen::LayerDefault());
                object->localPosition = BubbleComponent::GetLocalPosition(row, column);
                object->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
                auto* bubble = object->AddComponent<BubbleComponent>();
                bubble->ID = CellExtension::RowId(row, column);
                bubble->ColorType = static_cast<BubbleColor>(color(random));
                table.AddBubble(bubble);
            }
        }
    }

    Vector3 TouchAt(float degrees) const {
        const float radians = degrees * 3.14159265f / 180.0f;
        return shooter->gameObject()->position() + Vector3{-5 * std::sin(radians), 5 * std::cos(radians), 0};
    }
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

void Preview(benchmark::State& state, ShooterMode mode) {
    Scene& scene = Shared();
    std::vector<Vector3> aims;
    for (int i = 0; i <= 10; ++i) {
        aims.push_back(scene.TouchAt(-65.0f + 13.0f * static_cast<float>(i)));
    }
    const engine::Physics2DQueryScope still;
    std::size_t next = 0;
    std::size_t cells = 0;
    for (auto _ : state) {
        const game::IntSet& selected = scene.shooter->PreviewSelection(mode, aims[next]);
        cells += static_cast<std::size_t>(selected.Count());
        benchmark::DoNotOptimize(selected.Count());
        next = (next + 1) % aims.size();
    }
    state.counters["cells"] =
        benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
}

void VirtualTrack(benchmark::State& state) {
    Scene& scene = Shared();
    const engine::Physics2DQueryScope still;
    std::size_t seats = 0;
    for (auto _ : state) {
        const game::IntSet& found = scene.shooter->DrawVirtualTrack();
        seats += static_cast<std::size_t>(found.Count());
        benchmark::DoNotOptimize(found.Count());
    }
    state.counters["seats"] = benchmark::Counter(static_cast<double>(seats), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(Preview, bomb, ShooterMode::Bomb)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Preview, rocket, ShooterMode::Rocket)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Preview, rainbow, ShooterMode::Nectar)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Preview, laser, ShooterMode::Laser)->Unit(benchmark::kMicrosecond);
BENCHMARK(VirtualTrack)->Name("virtual_track")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
