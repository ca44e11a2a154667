/*
 * Times the scripted-run tools: building one state dump line, parsing a command script, and
 * stepping frames under the executor. The dump benchmark reads a world that DumpWorld sets up
 * through the process-wide engine, store and game state, so its destructor has to put those back.
 * The other two need no board, and the executor benchmark only resets the engine around its loop.
 */
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/ScriptExecutor.h"
#include "app/ScriptParser.h"
#include "app/StateDump.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using namespace rg;

// A level-sized state: 30 sockets with a shape each, 20 labelled buttons, 40 texts and 150
// store keys.
struct DumpWorld {
    MemoryStore store;

    DumpWorld() {
        Engine::Get().Reset();
        PlayerPrefs::SetStore(&store);
        GameManager::ResetProcessState();
        GameManager::MarkSetUpDone();
        GameManager* gm = GameObject::Create("Managers")->AddComponent<GameManager>();
        for (int i = 0; i < 30; ++i) {
            // Six columns filled row by row: i = 13 gives X:1 Y:2.
            GameObject* socket = GameObject::Create("X:" + std::to_string(i % 6) + " Y:" + std::to_string(i / 6));
            GameObject* shape = GameObject::Create("Shape");
            shape->transform()->SetParent(socket->transform());
            // Levels cycle through 1 to 8, so i = 7 gets 8 and i = 8 starts again at 1.
            shape->AddComponent<ObjectManager>()->level = 1 + i % 8;
            gm->objects.emplace_back(shape);
        }
        for (int i = 0; i < 20; ++i) {
            GameObject* b = GameObject::Create("Button" + std::to_string(i));
            b->AddComponent<Button>();
            GameObject* label = GameObject::Create("Label");
            label->transform()->SetParent(b->transform());
            // insert puts one '$' in front of the number, so i = 3 reads $30.
            label->AddComponent<Text>()->SetText(std::to_string(i * 10).insert(0, 1, '$'));
        }
        for (int i = 0; i < 20; ++i) GameObject::Create("Text" + std::to_string(i))->AddComponent<Text>()->SetText("x");
        for (int i = 0; i < 150; ++i) PlayerPrefs::SetInt("1_objectLevel" + std::to_string(i), i);
        Engine::Get().Step(1.0f / 60);
    }
    ~DumpWorld() {
        // The scene goes first, while the store is still in place. PlayerPrefs holds a pointer to
        // a member of this object, so it must be cleared before the member dies.
        Engine::Get().Reset();
        PlayerPrefs::SetStore(nullptr);
        GameManager::ResetProcessState();
    }
};

// One `dump` line of a level-sized state (every `expect` builds the same object).
void BM_StateDumpLine(benchmark::State& state) {
    DumpWorld world;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string line = StateDump::Line();
        bytes = line.size();
        benchmark::DoNotOptimize(line);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StateDumpLine);

// Parsing a script of 1000 lines of mixed commands.
void BM_ScriptParse1000Lines(benchmark::State& state) {
    std::string text;
    // Ten lines a round, the # line included, so 100 rounds make the 1000 that SetItemsProcessed
    // counts per iteration.
    for (int i = 0; i < 100; ++i)
        text +=
            "# step\nwait 0.5\nframes 3\ntap 0.5 0.5\ndrag 0.1 0.2 0.3 0.4 0.5\npress SpawnShape\n"
            "set _gold float 12.5\nexpect board[0].level >= 2\nexpect texts.Gold == \"$ 10\"\ndump\n";
    for (auto _ : state) {
        std::string error;
        auto script = ScriptParser::Parse(text, "bench.rgs", error);
        benchmark::DoNotOptimize(script);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ScriptParse1000Lines);

// Headless frames of an empty scene driven by the executor: the runner's own cost a frame.
void BM_ExecutorFrames(benchmark::State& state) {
    Engine::Get().Reset();
    std::ostringstream out, err;
    for (auto _ : state) {
        std::string error;
        // The executor takes the script by move, so each iteration parses a new one; that single
        // line is spread over 1000 frames.
        auto script = ScriptParser::Parse("frames 1000\n", "bench.rgs", error);
        ScriptExecutor executor(std::move(*script), out, err);
        while (executor.BeforeFrame()) Engine::Get().Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    Engine::Get().Reset();
}
BENCHMARK(BM_ExecutorFrames);

}  // namespace
