/*
 * Times saving a full board, opening a level whose board is stored, and formatting the money
 * texts. BoardWorld writes 30 shapes to a memory store, registers a scene of managers and empty
 * sockets, then loads and steps it so that the GameManager restores the shapes. The stored parents
 * and the created sockets both take their names from SocketName, and these have to match.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectManager.h"
#include "core/GameCurrencyFormatter.h"
#include "core/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using namespace rg;

constexpr int kSockets = 30;  // a 6 x 5 board

// Turns an index into a column and a row: i = 17 gives X:5 Y:2.
std::string SocketName(int i) {
    return "X:" + std::to_string(i % 6) + " Y:" + std::to_string(i / 6);
}

// One level scene with a full board stored, opened as a new process does.
struct BoardWorld {
    MemoryStore store;
    std::vector<GameObject*> templates;

    BoardWorld() {
        Engine::Get().Reset();
        PlayerPrefs::SetStore(&store);
        GameManager::ResetProcessState();
        for (int k = 1; k <= 10; ++k) {
            GameObject* t = GameObject::CreateTemplate("Shape" + std::to_string(k));
            t->AddComponent<ObjectManager>()->level = k;
            templates.push_back(t);
        }
        // The builder captures this and reads templates, so the scene can be loaded only while
        // this world lives.
        SceneManager::SetBuildList({{"Start", [] {}}, {"Level1", [this] {
                                                           GameObject* m = GameObject::Create("Managers");
                                                           m->AddComponent<GameManager>();
                                                           m->AddComponent<MergeManager>()->objectTemplates.assign(
                                                               templates.begin(), templates.end());
                                                           m->AddComponent<DragManager>();
                                                           for (int i = 0; i < kSockets; ++i)
                                                               GameObject::Create(SocketName(i));
                                                       }}});
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetInt("_curLevel", 1);
        // The board is written before LoadScene, because the start steps of the scene read it.
        PlayerPrefs::SetInt("1_listCount", kSockets);
        for (int i = 0; i < kSockets; ++i) {
            // Levels run from 1 to 10 and repeat, so each stored level has a template.
            PlayerPrefs::SetInt("2_objectLevel" + std::to_string(i), 1 + i % 10);
            PlayerPrefs::SetString("2_parent" + std::to_string(i), SocketName(i));
        }
        SceneManager::LoadScene(1);
        for (int f = 0; f < 3; ++f) Engine::Get().Step(1.0f / 60);
    }
    ~BoardWorld() {
        // Objects are torn down while the store is still installed; the store itself dies after
        // this body.
        Engine::Get().Reset();
        GameManager::ResetProcessState();
        PlayerPrefs::SetStore(nullptr);
    }
};

// Every change of the board ends with this save.
void BM_SaveListFullBoard(benchmark::State& state) {
    BoardWorld world;
    GameManager* gm = GameManager::Instance();
    // Without this check a failed restore would be timed as a quick save of a short list. The
    // error also keeps the loop from running.
    if (gm->objects.size() != kSockets) state.SkipWithError("board not restored");
    for (auto _ : state) gm->SaveList();
    state.SetItemsProcessed(state.iterations() * kSockets);
}
BENCHMARK(BM_SaveListFullBoard);

// Opening a level: the scene is rebuilt and the stored board restored.
void BM_OpenLevelWithFullBoard(benchmark::State& state) {
    BoardWorld world;
    for (auto _ : state) {
        // Instance is asked for again on each pass, since the previous pass replaced the scene and
        // its GameManager with it.
        GameManager::Instance()->LoadLevel(1);
        Engine::Get().Step(1.0f / 60);  // the scene is replaced
        Engine::Get().Step(1.0f / 60);  // its start steps restore the board
    }
    if (GameManager::Instance()->objects.size() != kSockets) state.SkipWithError("board not restored");
}
BENCHMARK(BM_OpenLevelWithFullBoard);

// The HUD formats gold and four prices on every earning.
void BM_FormatHudTexts(benchmark::State& state) {
    double gold = 1234567.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameCurrencyFormatter::GetBaseCash(gold));
        benchmark::DoNotOptimize(GameCurrencyFormatter::GetCurrencyString(gold / 3));
        benchmark::DoNotOptimize(GameCurrencyFormatter::GetCurrencyString(412.5));
        // The amount changes on each pass, so the formatter does not see the same gold and price
        // every time; 412.5 stays fixed as a small price.
        gold += 3;
    }
}
BENCHMARK(BM_FormatHudTexts);

}  // namespace
