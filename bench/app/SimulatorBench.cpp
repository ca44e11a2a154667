#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "app/Simulator.h"
#include "bench/support/AllocationCounter.h"
#include "content/GameData.h"
#include "core/StoredKeys.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/SqliteStore.h"

namespace {

using namespace rg;
namespace fs = std::filesystem;

constexpr int kColumns = 6, kRows = 7, kSockets = kColumns * kRows;
constexpr int kBalls = 20;

// Takes the allocation count once the game has settled (a minute of game time in), and at
// every frame after it.
class SteadyAllocations : public EngineSystem {
public:
    static constexpr std::int64_t kSettledFrame = 60 * 60;
    void EndOfFrame() override {
        const std::int64_t frame = Time::frameCount();
        if (frame < kSettledFrame) return;
        if (frame == kSettledFrame) _settled = bench::AllocationCounter::count();
        _last = bench::AllocationCounter::count();
        _frames = frame - kSettledFrame;
    }
    double perFrame() const { return _frames > 0 ? static_cast<double>(_last - _settled) / _frames : 0; }

private:
    std::uint64_t _settled = 0, _last = 0;
    std::int64_t _frames = 0;
};

// An hour of the greedy bot on the save file that `prepare` writes; the summary's figures as
// counters, and the heap allocations per frame once the game has settled.
void SimulateHour(benchmark::State& state, const std::vector<SceneManager::Entry>& buildList,
                  void (*prepare)(const std::string& path)) {
    const std::string save =
        (fs::temp_directory_path() / ("rollgold-bench-" + std::to_string(::getpid()) + ".db")).string();
    nlohmann::ordered_json summary;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save + suffix);
        prepare(save);
        state.ResumeTiming();
        SteadyAllocations allocations;
        Engine::Get().AddSystem(&allocations);
        CommandLine cl;
        cl.simulate = 3600;
        cl.save = save;
        std::ostringstream out, err;
        if (Simulator::Run(cl, buildList, out, err, false) != 0) state.SkipWithError(err.str().c_str());
        const std::string text = out.str();
        const auto start = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
        summary = nlohmann::ordered_json::parse(text.substr(start == std::string::npos ? 0 : start + 1));
        Engine::Get().RemoveSystem(&allocations);
        state.counters["allocsPerFrame"] = allocations.perFrame();
    }
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save + suffix);
    for (const char* key : {"balls", "shapes", "totalEarned", "frames", "ballsDestroyed"})
        state.counters[key] = summary[key].get<double>();
}

// One hour of game time played by the greedy bot, from the start-up scene, on a full board
// with 20 balls: the speed goal is at most 5 s of wall time on one core. The first level of
// the shipped data, its 42 sockets filled with shapes of the two top levels (which merge
// into nothing higher, so the board stays full), in a game past the start over (every level
// open, so the bot stays on this one). ROLLGOLD_DATA names another data directory.
void BM_SimulateHourShippedLevel(benchmark::State& state) {
    Engine::Get().Reset();
    const char* dataDir = std::getenv("ROLLGOLD_DATA");  // another data directory to measure
    std::vector<SceneManager::Entry> buildList;
    if (auto shipped = GameScenes::Load(dataDir ? dataDir : "")) {
        // The stored ball upgrade is only read up to the end of its price table: the table
        // goes on, doubling, for the 20 balls.
        auto data = std::make_shared<GameData>(*shipped);
        std::vector<double>& ball = data->levels.front().prices.ball;
        while (!ball.empty() && ball.size() < kBalls) ball.push_back(ball.back() * 2);
        buildList = GameScenes::BuildList(std::move(data));
    }
    if (buildList.empty()) {
        state.SkipWithError("the shipped data do not load");
        for (auto _ : state) {
        }
        return;
    }
    SimulateHour(state, buildList, [](const std::string& path) {
        auto store = SqliteStore::Open(path);
        store->SetInt(StoredKeys::tutorial, 1);
        store->SetInt(StoredKeys::curLevel, 1);
        store->SetInt(StoredKeys::unlockedLevel, 6);
        store->SetInt(StoredKeys::PerLevel(1, "_addBall"), kBalls - 1);
        store->SetInt(StoredKeys::ListCount(1), kSockets);
        for (int i = 0; i < kSockets; ++i) {
            store->SetInt(StoredKeys::ObjectLevel(1, i), 14 + i % 2);
            store->SetString(StoredKeys::Parent(1, i),
                             "X:" + std::to_string(i % kColumns) + " Y:" + std::to_string(i / kColumns));
        }
        store->Flush();
    });
    Engine::Get().Reset();
}
BENCHMARK(BM_SimulateHourShippedLevel)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
