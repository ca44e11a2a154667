#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "app/BoardMatrix.h"
#include "app/GameScenes.h"

namespace {

using namespace rg;

// One board for 30 minutes of game time with 11 balls (the most a level holds); the balls' stays and deaths as
// counters. `bound` is twice the level's longest normal route (the slowest ball through its
// empty board): no stay may be longer.
// ROLLGOLD_DATA names another data directory to measure.
void Report(benchmark::State& state, const BoardMatrix::Board& board) {
    const char* dataDir = std::getenv("ROLLGOLD_DATA");
    const auto data = GameScenes::Load(dataDir ? dataDir : "");
    BoardMatrix::Result r;
    for (auto _ : state) r = BoardMatrix::Play(board, data);
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    state.counters["longestStay"] = r.longestStay;
    state.counters["bound"] = 2 * r.normalRoute;
    state.counters["passes"] = r.passes;
    state.counters["stuckDeaths"] = r.stuckDeaths;
    state.counters["otherDeaths"] = r.otherDeaths;
    state.counters["gold"] = r.gold;
}

// Every level's board full of one shape level: /level/shapeLevel.
void BM_FullBoard(benchmark::State& state) {
    BoardMatrix::Board board;
    board.level = static_cast<int>(state.range(0));
    board.shapeLevel = static_cast<int>(state.range(1));
    Report(state, board);
}
BENCHMARK(BM_FullBoard)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 5, 1), benchmark::CreateDenseRange(1, 15, 1)})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// A random board whose shapes are replaced one every 15 s: /level/seed/lowest/highest, the
// shape levels drawn from lowest to highest.
void BM_MixedBoard(benchmark::State& state) {
    BoardMatrix::Board board;
    board.level = static_cast<int>(state.range(0));
    board.shapeLevel = 0;
    board.seed = static_cast<std::uint32_t>(state.range(1));
    board.mixLowest = static_cast<int>(state.range(2));
    board.mixHighest = static_cast<int>(state.range(3));
    Report(state, board);
}
BENCHMARK(BM_MixedBoard)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 5, 1), {1, 2}, {1}, {15}})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 5, 1), {3, 4}, {7}, {10}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
