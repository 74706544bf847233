// Flood fill and falling test on boards of 10, 50 and 200 rows, full and sparse.
//
//   full/mono    every seat holds a red bubble: one shot reaches the whole board (worst case)
//   full/mixed   every seat holds a random colour: a shot reaches its local group only
//   sparse       about a third of the seats hold a random colour
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/TableAlgorithm.h"
#include "game/field/bubbles/BubbleComponent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using game::BubbleColor;
using game::BubbleComponent;
using game::BubbleTable;
using game::Algorithm::RoundResult;
using game::Algorithm::TableAlgorithm;

enum class Fill { Mono, Mixed, Sparse };

struct Board {
    BubbleTable table;
    std::vector<std::unique_ptr<BubbleComponent>> bubbles;
    std::vector<BubbleComponent*> shots; ///< bubbles of the bottom rows a shot may land beside
};

std::unique_ptr<Board> MakeBoard(int rows, Fill fill) {
    auto board = std::make_unique<Board>();
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> color(1, 5);
    std::uniform_real_distribution<float> occupied(0.0f, 1.0f);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column <= game::CellExtension::LastColumn(row); ++column) {
            // Sparse boards keep the ceiling row full so that the falling test has its anchors.
            if (fill == Fill::Sparse && row > 0 && occupied(random) > 0.35f) {
                continue;
            }
            auto bubble = std::make_unique<BubbleComponent>();
            bubble->ID = game::CellExtension::RowId(row, column);
            bubble->ColorType = fill == Fill::Mono ? BubbleColor::RED : static_cast<BubbleColor>(color(random));
            board->table.AddBubble(bubble.get());
            if (row >= rows - 2) {
                board->shots.push_back(bubble.get());
            }
            board->bubbles.push_back(std::move(bubble));
        }
    }
    return board;
}

void FloodFill(benchmark::State& state, Fill fill) {
    const auto board = MakeBoard(static_cast<int>(state.range(0)), fill);
    TableAlgorithm algorithm(board->table);
    std::size_t shot = 0;
    std::int64_t bubbles = 0;
    for (auto _ : state) {
        auto result = algorithm.Calculate(board->shots[shot++ % board->shots.size()]);
        bubbles += result->GetColorCount();
        benchmark::DoNotOptimize(result.get());
        RoundResult::Recycle(std::move(result));
    }
    state.counters["bubbles/shot"] =
        benchmark::Counter(static_cast<double>(bubbles) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(bubbles);
}

void Falling(benchmark::State& state, Fill fill) {
    const auto board = MakeBoard(static_cast<int>(state.range(0)), fill);
    TableAlgorithm algorithm(board->table);
    std::int64_t falling = 0;
    for (auto _ : state) {
        int rows = 0;
        auto list = algorithm.CalculateFalling(rows);
        falling += static_cast<std::int64_t>(list.size());
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["falling/test"] =
        benchmark::Counter(static_cast<double>(falling) / static_cast<double>(state.iterations()));
    state.counters["bubbles"] = static_cast<double>(board->bubbles.size());
}

BENCHMARK_CAPTURE(FloodFill, full_mono, Fill::Mono)->Arg(10)->Arg(50)->Arg(200);
BENCHMARK_CAPTURE(FloodFill, full_mixed, Fill::Mixed)->Arg(10)->Arg(50)->Arg(200);
BENCHMARK_CAPTURE(FloodFill, sparse, Fill::Sparse)->Arg(10)->Arg(50)->Arg(200);
BENCHMARK_CAPTURE(Falling, full, Fill::Mono)->Arg(10)->Arg(50)->Arg(200);
BENCHMARK_CAPTURE(Falling, sparse, Fill::Sparse)->Arg(10)->Arg(50)->Arg(200);

} // namespace

BENCHMARK_MAIN();
