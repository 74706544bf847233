// The shooter's booster previews and its 140-aim virtual sweep on a board of 200 rows.
//
//   preview/<mode>  one aim traced and its booster's cells collected, as each drag redraw does
//                   (bomb, rocket cast, rainbow, laser), over eleven aims across the limit
//   virtual_track   DrawVirtualTrack: 140 aims 1 degree apart, every landing seat collected
//
// The board is full, in five random colours, and placed so that its last row hangs 5 units above
// the gun, as a long level's does once it has been played down.
#include "BenchBoard.h"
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

using bench_board::Rows;

struct Scene : bench_board::BoardScene {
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
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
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
