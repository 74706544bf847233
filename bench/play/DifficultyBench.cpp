// The dynamic difficulty's work per level and per bullet on a board of 200 rows.
//
//   census/<change>   the level-data census of a 200-row layout, then ChangeConnection by -3 or +3
//                     (what OnNewLevel does), on a fresh copy each time
//   valid_color       GetValidColor: the 140-aim sweep's seats, one flood fill per seat and
//                     neighbouring colour (what one bullet colour asks)
//
// The board is full, in five random colours, its last row 5 units above the gun.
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
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/settings/QuenmarkSettings.h"
#include "game/play/difficulty/ConnectionController.h"
#include "game/play/difficulty/DynamicDifficultyManager.h"
#include "game/play/shooter/BubbleShooter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using game::BubbleColor;
using game::BubbleComponent;
using game::BubbleScreen;
using game::BubbleShooter;
namespace CellExtension = game::CellExtension;

using bench_board::Rows;
using Scene = bench_board::BoardScene;

Scene& Shared() {
    static Scene scene;
    return scene;
}

/// The same board as level cells.
std::vector<game::BubbleData> Layout() {
    std::vector<game::BubbleData> cells(static_cast<std::size_t>(Rows * CellExtension::Columns));
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> color(1, 5);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column <= CellExtension::LastColumn(row); ++column) {
            cells[static_cast<std::size_t>(CellExtension::RowId(row, column))].colors = color(random);
        }
    }
    return cells;
}

void Census(benchmark::State& state, int vector) {
    const std::vector<game::BubbleData> layout = Layout();
    game::FieldRandom::Seed(7);
    std::size_t changes = 0;
    for (auto _ : state) {
        std::vector<game::BubbleData> cells = layout;
        game::play::ConnectionController census;
        census.CensusOfLevelData(cells);
        changes += census.ChangeConnection(cells, vector).size();
        benchmark::DoNotOptimize(census.Cn());
    }
    state.counters["changes"] = benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kAvgIterations);
}

void ValidColor(benchmark::State& state) {
    Scene& scene = Shared();
    game::play::DynamicDifficultyManager& difficulty = game::play::DynamicDifficultyManager::Instance();
    difficulty.IsActive = true;
    difficulty.RefreshData(scene.table, scene.shooter);
    const engine::Physics2DQueryScope still;
    int color = -1;
    for (auto _ : state) {
        color = difficulty.GetValidColor();
        benchmark::DoNotOptimize(color);
    }
    state.counters["color"] = color;
}

} // namespace

BENCHMARK_CAPTURE(Census, minus3, -3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Census, plus3, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(ValidColor)->Name("valid_color")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
