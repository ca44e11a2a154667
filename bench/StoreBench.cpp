// Costs of the key-value store on the game thread: one write, the end-of-frame commit (with
// the background checkpoints running), sustained writes, a flush and the start-up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "bench/support/BenchDir.h"

namespace {

using Clock = std::chrono::steady_clock;

using rg::bench::BenchDir;

std::vector<std::string> Keys(const char* prefix, int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
        std::string k = prefix;
        k += std::to_string(i);
        keys.push_back(std::move(k));
    }
    return keys;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// One SetInt or SetFloat on the game thread: the key's value in memory and its mark for the
// commit. The frame's commit (every 100 writes) is not timed.
void BM_StoreWrite(benchmark::State& state) {
    BenchDir dir;
    auto store = rg::SqliteStore::Open(dir.File("save.db"));
    auto keys = Keys("_gold", 100);
    bool asFloat = state.range(0) == 1;
    std::size_t i = 0;
    for (auto _ : state) {
        if (asFloat)
            store->SetFloat(keys[i], 1e9 + static_cast<double>(i));
        else
            store->SetInt(keys[i], static_cast<int>(i));
        if (++i == keys.size()) {
            i = 0;
            state.PauseTiming();
            store->Commit();
            state.ResumeTiming();
        }
    }
    state.SetLabel(asFloat ? "float" : "int");
}
BENCHMARK(BM_StoreWrite)->Arg(0)->Arg(1);

// Each write timed on its own (clock overhead included): the median and the tail.
void BM_StoreWriteLatency(benchmark::State& state) {
    BenchDir dir;
    auto store = rg::SqliteStore::Open(dir.File("save.db"));
    auto keys = Keys("1_objectLevel", 100);
    std::vector<double> samples;
    samples.reserve(1 << 20);
    for (auto _ : state) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            auto t0 = Clock::now();
            store->SetInt(keys[k], static_cast<int>(k));
            samples.push_back(Micros(Clock::now() - t0));
        }
        store->Commit();
    }
    state.counters["p50_us"] = Percentile(samples, 0.50);
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.counters["max_us"] = *std::max_element(samples.begin(), samples.end());
}
BENCHMARK(BM_StoreWriteLatency)->Iterations(20000);

// The end-of-frame commit of 100 writes, timed alone; the percentiles are over the commits
// that wrote. Args: the frame's length in ms, and whether the background checkpoints run
// (without them, the same run shows the stalls that come from the system alone). A frame
// length of 0 runs the frames back to back, hundreds of times more often than a game
// commits, so that the checkpointer falls behind and commits are given up (at once) while
// it catches up: "given_up" counts them.
void BM_StoreCommit100(benchmark::State& state) {
    BenchDir dir;
    rg::SqliteStore::Options options;
    if (!state.range(1)) options.checkpointPages = 1 << 30;
    auto store = rg::SqliteStore::Open(dir.File("save.db"), options);
    auto keys = Keys("k", 100);
    auto frame = std::chrono::milliseconds(state.range(0));
    std::vector<double> samples;
    int given = 0, over2ms = 0, n = 0;
    for (auto _ : state) {
        auto frameStart = Clock::now();
        for (std::size_t k = 0; k < keys.size(); ++k)
            store->SetFloat(keys[k], 1e9 + static_cast<double>(n) * 3 + static_cast<double>(k));
        auto t0 = Clock::now();
        bool ok = store->Commit();
        auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        double us = Micros(t1 - t0);
        if (ok)
            samples.push_back(us);
        else
            ++given;
        if (us > 2000) ++over2ms;
        ++n;
        if (frame.count()) std::this_thread::sleep_until(frameStart + frame);
    }
    state.counters["p50_us"] = Percentile(samples, 0.50);
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.counters["max_us"] = *std::max_element(samples.begin(), samples.end());
    state.counters["over_2ms"] = over2ms;
    state.counters["given_up"] = given;
    state.counters["checkpoint_runs"] = store->checkpointCount();
}
BENCHMARK(BM_StoreCommit100)
    ->ArgNames({"frame_ms", "checkpoints"})
    ->Args({0, 1})
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreCommit100)
    ->ArgNames({"frame_ms", "checkpoints"})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Iterations(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Writes per second, each frame writing distinct keys of a pool of 10000 and committing.
void BM_StoreSustained(benchmark::State& state) {
    BenchDir dir;
    auto store = rg::SqliteStore::Open(dir.File("save.db"));
    auto keys = Keys("5_parent", 10000);
    const std::size_t perFrame = static_cast<std::size_t>(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        for (std::size_t w = 0; w < perFrame; ++w) {
            store->SetString(keys[next], "X:3 Y:4");
            next = (next + 1) % keys.size();
        }
        store->Commit();
    }
    store->Flush();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(perFrame));
}
BENCHMARK(BM_StoreSustained)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Save(): a commit of a few writes and the sync of the log to the disk.
void BM_StoreFlush(benchmark::State& state) {
    BenchDir dir;
    auto store = rg::SqliteStore::Open(dir.File("save.db"));
    int n = 0;
    for (auto _ : state) {
        store->SetString("AchievementSaveData", std::string(600, 'a') + std::to_string(++n));
        store->Flush();
    }
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMicrosecond);

// Start-up with 1000 keys: integrity check, loading every value, the backup.
void BM_StoreOpen(benchmark::State& state) {
    BenchDir dir;
    std::string path = dir.File("save.db");
    {
        auto store = rg::SqliteStore::Open(path);
        auto keys = Keys("2_objectLevel", 1000);
        for (const auto& k : keys) store->SetInt(k, 3);
    }
    for (auto _ : state) {
        auto store = rg::SqliteStore::Open(path);
        benchmark::DoNotOptimize(store->GetInt("2_objectLevel7"));
    }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMillisecond);

}  // namespace
