/*
 * Times two costs of the scene engine: copying and destroying a tree of objects, and a frame over
 * many small components. Both benchmarks use the one shared engine, so each resets it before and
 * after to keep its objects out of the next measurement.
 */
#include <benchmark/benchmark.h>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace {

using namespace rg;

// Its Update is a single addition, which leaves the frame time mostly to the engine's own walk.
struct Spinner : Component {
    RG_COMPONENT(Spinner)
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

// A template tree of 50 objects: a root, 7 branches of 6 leaves each, plus one more leaf.
GameObject* MakeTree() {
    GameObject* root = GameObject::CreateTemplate("root");
    root->AddComponent<Spinner>();
    // The root counts as well: 1 + 7 * (1 + 6) = 50.
    int made = 1;
    for (int b = 0; b < 7 && made < 50; ++b) {
        GameObject* branch = GameObject::CreateTemplate("branch");
        branch->transform()->SetParent(root->transform());
        branch->AddComponent<Spinner>();
        ++made;
        for (int l = 0; l < 6 && made < 50; ++l, ++made) {
            GameObject* leaf = GameObject::CreateTemplate("leaf");
            leaf->transform()->SetParent(branch->transform());
            leaf->AddComponent<Spinner>();
        }
    }
    while (made < 50) {
        GameObject::CreateTemplate("extra")->transform()->SetParent(root->transform());
        ++made;
    }
    return root;
}

void BM_InstantiateDestroyTree50(benchmark::State& state) {
    Engine::Get().Reset();
    GameObject* tpl = MakeTree();
    for (auto _ : state) {
        GameObject* g = GameObject::Instantiate(tpl);
        Object::DestroyImmediate(g);
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_InstantiateDestroyTree50);

void BM_Frame5000Components(benchmark::State& state) {
    Engine::Get().Reset();
    for (int i = 0; i < 5000; ++i) GameObject::Create("s")->AddComponent<Spinner>();
    // An untimed step takes the first-frame work of the new components out of the measurement.
    Engine::Get().Step(1.0f / 60.0f);
    for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
    Engine::Get().Reset();
}
BENCHMARK(BM_Frame5000Components);

}  // namespace
