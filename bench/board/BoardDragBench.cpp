/*
 * Times two costs of the board: building a grid of sockets, and one merge played through mouse
 * input and engine steps. For the merge, a world with a store, shape templates and a level scene
 * is built once. Each round then seats two equal shapes, feeds a press, a move and a release with
 * steps between them, and removes the merged shape so that the next round finds the same board.
 * Seating and clean-up stay outside the timing.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/DragManager.h"
#include "board/GridGenerator.h"
#include "board/MergeManager.h"
#include "board/ObjectCollider.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using namespace rg;

constexpr float kFrame = 1.0f / 60;

// Rebuilding the default 10 x 10 grid (the old one is destroyed at once).
void BM_CreateGrid10x10(benchmark::State& state) {
    Engine::Get().Reset();
    GameObject* socket = GameObject::CreateTemplate("Socket");
    socket->tag = "Socket";
    socket->AddComponent<BoxCollider>();
    auto* grid = GameObject::Create("Grid")->AddComponent<GridGenerator>();
    grid->socketTemplate = socket;
    for (auto _ : state) {
        grid->CreateGrid();
        benchmark::DoNotOptimize(grid->tiles.data());
    }
    // A grid has 10 x 10 sockets, so the item rate reads as sockets per second.
    state.SetItemsProcessed(state.iterations() * 100);
    Engine::Get().Reset();
}
BENCHMARK(BM_CreateGrid10x10);

// A full board of 10 x 10 sockets with a shape in each but the last row; one merge round:
// press on a level-1 shape, drag it onto another, release, and the frames of the punch.
struct DragWorld {
    MemoryStore store;
    std::vector<GameObject*> templates;
    std::vector<GameObject*> sockets;
    Camera* cam = nullptr;

    DragWorld() {
        Engine::Get().Reset();
        // The store has to be in place before the preferences below are written, and those before
        // the level's first steps, which read it.
        PlayerPrefs::SetStore(&store);
        GameManager::ResetProcessState();
        Ads::Set(nullptr);
        for (int k = 1; k <= 10; ++k) {
            GameObject* t = GameObject::CreateTemplate("Shape" + std::to_string(k));
            t->tag = "Object";
            t->AddComponent<BoxCollider>();
            t->AddComponent<ObjectCollider>();
            t->AddComponent<ObjectManager>()->level = k;
            templates.push_back(t);
        }
        // The position in this list is the scene number, so LoadScene(1) runs Build. The callback
        // holds this, so the level may be loaded only while this world lives.
        SceneManager::SetBuildList({{"Start", [] {}}, {"Level1", [this] { Build(); }}});
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetInt("_curLevel", 1);
        SceneManager::LoadScene(1);
        for (int f = 0; f < 3; ++f) Engine::Get().Step(kFrame);
        // Listed after the start step, which fills the list from the store.
        for (GameObject* s : sockets)
            if (s->ChildCount() > 0) GameManager::Instance()->objects.emplace_back(s->ChildObject(0));
    }
    ~DragWorld() {
        // The scene is torn down while the store is still set, and the store is detached before
        // the member itself is destroyed.
        Engine::Get().Reset();
        Input::Reset();
        GameManager::ResetProcessState();
        PlayerPrefs::SetStore(nullptr);
    }
    void Build() {
        sockets.clear();
        GameObject* c = GameObject::Create("Main Camera");
        c->tag = "MainCamera";
        c->transform()->SetPosition({0, 0, -20});
        cam = c->AddComponent<Camera>();
        GameObject* m = GameObject::Create("Managers");
        m->AddComponent<GameManager>();
        m->AddComponent<MergeManager>()->objectTemplates.assign(templates.begin(), templates.end());
        auto* drag = m->AddComponent<DragManager>();
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) {
                GameObject* s = GameObject::Create("X:" + std::to_string(x) + " Y:" + std::to_string(y));
                s->tag = "Socket";
                s->transform()->SetPosition({(x - 4.5f) * 1.5f, (y - 4.5f) * 1.5f, 0});
                s->transform()->SetLocalScale({0.25f, 0.25f, 0.25f});
                auto* box = s->AddComponent<BoxCollider>();
                // Times the 0.25 scale, 5.6 comes to 1.4, just under the 1.5 between socket
                // centres, which leaves neighbours a narrow gap.
                box->SetSize({5.6f, 5.6f, 0.4f});
                box->SetCenter({0, 0, 4});
                // With y as the inner loop, socket (x, y) lands at index x * 10 + y. The merge
                // round relies on this order.
                sockets.push_back(s);
                if (y < 9) {
                    // The index runs from 1 to 8, so the seated shapes have levels 2 to 9: (0, 0)
                    // gets level 2 and (3, 4) level 9. No level-1 shape is seated here, so the
                    // pair of a merge round is the only one.
                    GameObject* shape = GameObject::Instantiate(templates[static_cast<std::size_t>(1 + (x + y) % 8)]);
                    drag->Seat(shape, s);
                }
            }
    }
    Vector2 ScreenOf(const GameObject* g) const {
        Vector3 p = cam->WorldToScreenPoint(g->transform()->position());
        return {p.x, p.y};
    }
};

void BM_MergeRoundOnAFullBoard(benchmark::State& state) {
    DragWorld world;
    DragManager* drag = GameManager::Instance()->GetComponent<DragManager>();
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* a = GameObject::Instantiate(world.templates[0]);
        // Sockets 9 and 19 are (0, 9) and (1, 9), neighbours in the row that Build leaves empty.
        drag->Seat(a, world.sockets[9]);
        GameObject* b = GameObject::Instantiate(world.templates[0]);
        drag->Seat(b, world.sockets[19]);
        GameManager::Instance()->objects.emplace_back(a);
        GameManager::Instance()->objects.emplace_back(b);
        const Vector2 from = world.ScreenOf(a), to = world.ScreenOf(b);
        state.ResumeTiming();

        // The press and the move each get a frame of their own. The release is taken up by the
        // first of the 27 frames, which last 0.45 s together and so outlast the punch.
        Input::FeedMouseButton(0, true, from);
        Engine::Get().Step(kFrame);
        Input::FeedMouseMove(to);
        Engine::Get().Step(kFrame);
        Input::FeedMouseButton(0, false, to);
        for (int f = 0; f < 27; ++f) Engine::Get().Step(kFrame);  // the 0.4 s punch

        state.PauseTiming();
        if (drag->isDragging() || world.sockets[19]->ChildCount() != 1) state.SkipWithError("merge did not finish");
        Object::DestroyImmediate(world.sockets[19]->ChildObject(0));
        // The round added two entries and takes off one, so the list keeps its length only if the
        // merge has left a single entry at the end.
        GameManager::Instance()->objects.pop_back();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeRoundOnAFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
