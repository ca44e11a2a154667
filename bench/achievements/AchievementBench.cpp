// Costs of the achievement progress on the game thread: one counted event (the whole record
// stored and flushed), an earning past every money threshold (19 of them), a claim that
// rebuilds the panel, and a manager reading a full stored record at start-up.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "achievements/AchievementManager.h"
#include "achievements/AchievementPanel.h"
#include "achievements/AchievementPanelItem.h"
#include "achievements/AchievementReciverCash.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "bench/support/BenchDir.h"

namespace {

using namespace rg;

using rg::bench::BenchDir;

GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* g = parent->isTemplate() ? GameObject::CreateTemplate(name) : GameObject::Create(name);
    g->transform()->SetParent(parent->transform());
    return g;
}

// A level hub, the achievement manager with its panel (a row of two looks) and the money listener.
struct AchievementWorld {
    std::unique_ptr<KeyValueStore> store;
    AchievementManager* manager = nullptr;

    explicit AchievementWorld(std::unique_ptr<KeyValueStore> s) : store(std::move(s)) {
        Engine::Get().Reset();
        Log::SetQuiet(true);
        PlayerPrefs::SetStore(store.get());
        GameManager::ResetProcessState();
        GameManager::MarkSetUpDone();
        GameManager::OnCashErned.Clear();
        Engine::Get().BeginBatch();
        GameObject* hub = GameObject::Create("GameManager");
        hub->AddComponent<GameManager>();
        hub->AddComponent<MergeManager>();
        hub->AddComponent<DragManager>();
        GameObject* hud = GameObject::Create("Achievements");
        manager = hud->AddComponent<AchievementManager>();
        for (int i = 0; i < AchievementManager::kIconCount; ++i) manager->achievementIcons.push_back("icon");
        auto* panel = Child(hud, "Panel")->AddComponent<AchievementPanel>();
        panel->contentContainer = Child(panel->gameObject(), "Content");
        GameObject* row = GameObject::CreateTemplate("Row");
        auto* item = row->AddComponent<AchievementPanelItem>();
        for (int i = 0; i < 2; ++i) {
            GameObject* look = Child(row, "Look");
            item->achievementPanels.emplace_back(look);
            item->titleTexts.emplace_back(Child(look, "Title")->AddComponent<Text>());
            item->achievementIcons.emplace_back(Child(look, "Icon")->AddComponent<Image>());
            item->goldEarnedTexts.emplace_back(Child(look, "Reward")->AddComponent<Text>());
        }
        GameObject* button = Child(row, "Claim");
        button->AddComponent<Image>();
        item->claimButton = button->AddComponent<Button>();
        item->btnBgs = {"on", "off"};
        panel->panelItemTemplate = item;
        manager->achievementPanel = panel;
        hud->AddComponent<AchievementReciverCash>();
        Engine::Get().EndBatch();
        Engine::Get().Step(1.0f / 60);
    }
    ~AchievementWorld() {
        Engine::Get().Reset();
        GameManager::OnCashErned.Clear();
        PlayerPrefs::SetStore(nullptr);
    }
};

std::unique_ptr<KeyValueStore> MakeStore(bool onDisk, const BenchDir& dir) {
    if (onDisk) return SqliteStore::Open(dir.File("save.db"));
    return std::make_unique<MemoryStore>();
}

// One counted event: the 47-entry record as JSON, stored, and the store flushed.
void BM_CountOneEvent(benchmark::State& state) {
    BenchDir dir;
    AchievementWorld world(MakeStore(state.range(0) != 0, dir));
    for (auto _ : state) world.manager->IncrementAchievementCount("Discover Shape 1");
    state.SetLabel(state.range(0) ? "sqlite" : "memory");
}
BENCHMARK(BM_CountOneEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One earning once the total has passed 2B: 19 reports, 19 saves and flushes.
void BM_EarningPastEveryThreshold(benchmark::State& state) {
    BenchDir dir;
    AchievementWorld world(MakeStore(state.range(0) != 0, dir));
    for (auto _ : state) GameManager::OnCashErned.Raise(2e9);
    state.SetLabel(state.range(0) ? "sqlite" : "memory");
}
BENCHMARK(BM_EarningPastEveryThreshold)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A claim: save, the current list again and 26 new rows (the old ones destroyed).
void BM_ClaimRebuildsThePanel(benchmark::State& state) {
    AchievementWorld world(std::make_unique<MemoryStore>());
    for (auto _ : state) {
        world.manager->ClaimAchievementReward("Discover Shape 1");
        Engine::Get().FlushDestroys();
    }
}
BENCHMARK(BM_ClaimRebuildsThePanel)->Unit(benchmark::kMicrosecond);

// A manager created over a full stored record: the catalogue, the record read, the current list.
void BM_StartUpWithAFullRecord(benchmark::State& state) {
    AchievementWorld world(std::make_unique<MemoryStore>());
    world.manager->IncrementAchievementCount("Discover Shape 1");  // writes the full record
    for (auto _ : state) {
        Engine::Get().BeginBatch();
        GameObject* g = GameObject::Create("Another");
        auto* m = g->AddComponent<AchievementManager>();
        m->achievementIcons = world.manager->achievementIcons;
        Engine::Get().EndBatch();  // the manager's creation step runs here
        benchmark::DoNotOptimize(m->allAchievements.data());
        Object::DestroyImmediate(g);
    }
}
BENCHMARK(BM_StartUpWithAFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
