#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace rg;

constexpr int kTweens = 4000;
constexpr float kFrame = 1.0f / 60;

// 4000 objects on a board (some under a parent, as shapes sit in sockets), each with one
// endless tween: world and local moves, one-axis moves, rotations, scales and punches.
std::vector<Transform*> MakeBoard() {
    Engine::Get().Reset();
    Tweens::SetCapacity(kTweens, 1000);
    std::vector<Transform*> out;
    out.reserve(kTweens);
    Transform* socket = nullptr;
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = GameObject::Create("shape")->transform();
        if (i % 4 == 0) {
            socket = GameObject::Create("socket")->transform();
            socket->SetPosition({float(i % 64), float(i / 64), 0});
        }
        t->SetParent(socket, false);
        out.push_back(t);
    }
    return out;
}

Tween Start(Transform* t, int i) {
    switch (i % 6) {
        case 0:
            return Tweens::Move(t, {1, 2, 0}, 0.9f).SetLoops(-1, LoopType::Yoyo);
        case 1:
            return Tweens::LocalMoveY(t, 0.9f, 0.44f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
        case 2:
            return Tweens::LocalRotate(t, {90, 30, -90}, 0.37f).SetLoops(-1, LoopType::Yoyo);
        case 3:
            return Tweens::Rotate(t, {0, 0, 45}, 1).SetEase(Ease::InOutBack).SetLoops(-1, LoopType::Yoyo);
        case 4:
            return Tweens::Scale(t, 1.15f, 1).SetEase(Ease::InOutBack).SetLoops(-1, LoopType::Yoyo);
        default:
            return Tweens::PunchScale(t, {-0.33f, -0.33f, -0.33f}, 0.4f, 8, 0.2f).SetLoops(-1);
    }
}

// One frame of the tween engine alone with 4000 free-running tweens.
void BM_TweenFrame4000(benchmark::State& state) {
    std::vector<Transform*> board = MakeBoard();
    for (int i = 0; i < kTweens; ++i) Start(board[i], i);
    Tweens::Update(kFrame, kFrame);  // first frame reads the start values
    for (auto _ : state) Tweens::Update(kFrame, kFrame);
    state.counters["tweens"] = Tweens::activeCount();
    Engine::Get().Reset();
}
BENCHMARK(BM_TweenFrame4000)->Unit(benchmark::kMicrosecond);

// The same 4000 tweens grouped four by four into 1000 endless sequences (swing and back,
// as the pins do), with a callback each round.
void BM_TweenFrame1000Sequences(benchmark::State& state) {
    std::vector<Transform*> board = MakeBoard();
    int rounds = 0;
    for (int i = 0; i < kTweens; i += 4) {
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::LocalRotate(board[i], {90, 30, -90}, 0.37f))
            .Append(Tweens::LocalRotate(board[i], {90, 0, -90}, 0.15f))
            .Join(Tweens::LocalMoveY(board[i + 1], 1, 0.15f).SetEase(Ease::Linear))
            .Append(Tweens::Scale(board[i + 2], 1.15f, 0.2f))
            .Join(Tweens::Move(board[i + 3], {1, 1, 0}, 0.2f))
            .AppendCallback([&rounds] { ++rounds; })
            .SetLoops(-1);
    }
    Tweens::Update(kFrame, kFrame);
    for (auto _ : state) Tweens::Update(kFrame, kFrame);
    state.counters["sequences"] = Tweens::activeCount();
    benchmark::DoNotOptimize(rounds);
    Engine::Get().Reset();
}
BENCHMARK(BM_TweenFrame1000Sequences)->Unit(benchmark::kMicrosecond);

// A whole engine frame with those 4000 tweens (the objects have no behaviour of their own):
// what the tweens cost inside Engine::Step, lifecycle walk included.
void BM_EngineStepWith4000Tweens(benchmark::State& state) {
    std::vector<Transform*> board = MakeBoard();
    for (int i = 0; i < kTweens; ++i) Start(board[i], i);
    Engine::Get().Step(kFrame);
    for (auto _ : state) Engine::Get().Step(kFrame);
    Engine::Get().Reset();
}
BENCHMARK(BM_EngineStepWith4000Tweens)->Unit(benchmark::kMicrosecond);

// Starting and finishing short tweens: 4000 made, run to the end and recycled per iteration.
void BM_Start4000ShortTweens(benchmark::State& state) {
    std::vector<Transform*> board = MakeBoard();
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) Tweens::LocalMoveX(board[i], 0.5f, 0.01f).OnComplete([] {});
        Tweens::Update(0.02f, 0.02f);
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_Start4000ShortTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
