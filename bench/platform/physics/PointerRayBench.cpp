/*
 * Measures how long it takes to turn a screen point into a ray and cast it through a crowded board
 * of 620 colliders. The board is built once and given one engine step; the loop then only casts,
 * moving the point each time, and the share of rays that hit something is reported beside the
 * time.
 */
#include <benchmark/benchmark.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace {

using namespace rg;

// One pointer ray through a full board: 10 × 10 sockets, a shape in each with four pin
// triggers, and 20 balls, seen by a camera looking along +z.
void BM_PointerRayFullBoard(benchmark::State& state) {
    Engine::Get().Reset();
    Screen::SetSize(1080, 1920);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({4.5f, 4.5f, -20});
    Camera* camera = cam->AddComponent<Camera>();
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            GameObject* socket = GameObject::Create("socket");
            socket->transform()->SetPosition({float(x), float(y), 0.5f});
            socket->AddComponent<BoxCollider>()->SetSize({1, 1, 0.2f});
            GameObject* shape = GameObject::Create("shape");
            shape->transform()->SetParent(socket->transform(), false);
            // This puts the shape at world z 0, its box from -0.25 to 0.25, in front of the
            // socket's box at 0.4 to 0.6 as the camera sees it.
            shape->transform()->SetLocalPosition({0, 0, -0.5f});
            shape->AddComponent<BoxCollider>()->SetSize({0.9f, 0.9f, 0.5f});
            for (int p = 0; p < 4; ++p) {
                GameObject* pin = GameObject::Create("pin");
                pin->transform()->SetParent(shape->transform(), false);
                // The four pins take the corners at 0.3 from the centre; with radius 0.1 they
                // reach 0.4 and stay inside the shape's half width of 0.45.
                pin->transform()->SetLocalPosition({p < 2 ? -0.3f : 0.3f, p % 2 ? -0.3f : 0.3f, 0});
                auto* trigger = pin->AddComponent<SphereCollider>();
                trigger->SetRadius(0.1f);
                trigger->SetTrigger(true);
            }
        }
    for (int b = 0; b < 20; ++b) {
        GameObject* ball = GameObject::Create("ball");
        // The balls lie in front of the shapes, along the gap between rows 3 and 4.
        ball->transform()->SetPosition({0.5f * b, 3.5f, -0.5f});
        ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
    }
    Engine::Get().Step(0.02f);  // the colliders enter the world
    int hits = 0;
    int i = 0;
    for (auto _ : state) {
        // Steps 37 and 53 share no factor with 880 and 1300, so the points spread over the whole
        // range, x 100 to 979 and y 300 to 1599, in the same order on each run. The second point
        // is (137, 353).
        Vector2 screen{float(100 + (i * 37) % 880), float(300 + (i * 53) % 1300)};
        ++i;
        RaycastHit hit;
        hits += Physics::Raycast(camera->ScreenPointToRay(screen), 150, hit);
    }
    state.counters["hit_rate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    Engine::Get().Reset();
}
BENCHMARK(BM_PointerRayFullBoard);

}  // namespace
