#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "app/Simulator.h"
#include "balls/AddBall.h"
#include "balls/BallKill.h"
#include "balls/BallMovement.h"
#include "balls/PinSystem.h"
#include "balls/PipeHole.h"
#include "balls/PipeManager.h"
#include "balls/PrizeCanvasText.h"
#include "balls/StartPin.h"
#include "balls/TriangeleRoad.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectCollider.h"
#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "core/LoadSDK.h"
#include "core/StoredKeys.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/UIManager.h"
#include "upgrades/Income.h"

namespace {

using namespace rg;
namespace fs = std::filesystem;

constexpr int kColumns = 6, kRows = 7, kSockets = kColumns * kRows;
constexpr float kSpacing = 1.5f, kSocketScale = 0.25f;
constexpr int kShapeLevels = 12;
constexpr int kBoardLevel = kShapeLevels - 1;  // merges of the top levels give nothing: the board stays full
constexpr int kBalls = 20;

Vector3 Cell(int column, int row) {
    return {(column - (kColumns - 1) / 2.0f) * kSpacing, 1.5f + (row - (kRows - 1) / 2.0f) * kSpacing, 0};
}

GameObject* Child(GameObject* parent, const std::string& name, bool asTemplate = false) {
    GameObject* g = asTemplate ? GameObject::CreateTemplate(name) : GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

BoxCollider* Trigger(GameObject* g, Vector3 size) {
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return box;
}

GameObject* RewardCanvas() {
    GameObject* t = GameObject::CreateTemplate("Reward text");
    auto* text = Child(t, "Label", true)->AddComponent<Text>();
    t->AddComponent<PrizeCanvasText>()->prizeCanvasText = text;
    return t;
}

// A level for the speed goal, built in code while the game's data are not there: a board of
// 42 sockets, each holding a shape of the top merge level (so the board stays full) with a
// pin that pays, and a track of corner roads around it that leads every thrown ball along all
// seven rows in turn (right, down, left, down, ...), then into a hole that returns it to a
// pipe of 20 slots. With a throw every 2 s and a trip of about a minute, most of the 20 balls
// roll at once. The HUD has the four purchase buttons the bot presses.
class BenchGame {
public:
    BenchGame() {
        for (int level = 1; level <= kShapeLevels; ++level) {
            GameObject* t = GameObject::CreateTemplate("Shape " + std::to_string(level));
            t->tag = "Object";
            t->AddComponent<BoxCollider>();
            t->AddComponent<ObjectCollider>();
            auto* record = t->AddComponent<ObjectManager>();
            record->level = level;
            record->value = level;
            record->rewardingCanvas = RewardCanvas();
            Child(t, "Label", true)->AddComponent<Text>();
            GameObject* pin = Child(t, "Pin", true);
            pin->tag = "Pin";
            Trigger(pin, {0.3f, 0.3f, 1});
            Child(pin, "Pin mesh", true)->AddComponent<MeshRenderer>();
            Child(pin, "Pin head", true);
            pin->AddComponent<PinSystem>()->_pinDirection = Vector3::up();
            shapes.push_back(t);
        }
        for (float speed : {1.2f, 1.6f, 2.0f}) {
            GameObject* t = GameObject::CreateTemplate("Ball");
            t->tag = "Ball";
            auto* sphere = t->AddComponent<SphereCollider>();
            sphere->radius = 0.15f;
            sphere->isTrigger = true;
            auto* movement = t->AddComponent<BallMovement>();
            movement->ballSpeed = speed;
            movement->_bubbleExplosion = GameObject::CreateTemplate("Bubbles");
            MeshShape mesh;
            mesh.kind = MeshKind::Sphere;
            mesh.radius = 0.15f;
            t->AddComponent<MeshRenderer>(mesh);
            balls.push_back(t);
        }
    }

    std::vector<SceneManager::Entry> BuildList() {
        return {{"Start", [] { GameObject::Create("Boot")->AddComponent<LoadSDK>(); }},
                {"Level1", [this] { BuildLevel(); }}};
    }

    static std::string SocketName(int i) {
        return "X:" + std::to_string(i / kRows) + " Y:" + std::to_string(i % kRows);
    }

    // A full board, 20 balls, the tutorial done.
    static void WriteSave(const std::string& path) {
        auto store = SqliteStore::Open(path);
        store->SetInt(StoredKeys::tutorial, 1);
        store->SetInt(StoredKeys::curLevel, 1);
        store->SetInt(StoredKeys::unlockedLevel, 6);
        store->SetInt(StoredKeys::PerLevel(1, "_addBall"), kBalls - 1);
        store->SetInt(StoredKeys::ListCount(1), kSockets);
        for (int i = 0; i < kSockets; ++i) {
            store->SetInt(StoredKeys::ObjectLevel(1, i), kBoardLevel);
            store->SetString(StoredKeys::Parent(1, i), SocketName(i));
        }
        store->Flush();
    }

private:
    // A corner: the road turns a ball coming `in` to `out`, and one coming back to `back`.
    void Corner(Vector3 at, Vector3 in, Vector3 out, Vector3 back) {
        GameObject* holder = GameObject::Create("Corner holder");
        holder->tag = "Socket";
        holder->transform()->SetPosition(at);
        GameObject* shape = Child(holder, "Corner");
        shape->tag = "Object";
        auto* record = shape->AddComponent<ObjectManager>();
        record->level = 4;
        record->value = 1;
        GameObject* element = Child(shape, "Road");
        Trigger(element, {0.2f, 0.2f, 1});
        auto* road = element->AddComponent<TriangeleRoad>();
        road->_ballDirection = in;
        road->_Direction = out;
        road->_DirectionRot = {0, 0, 1};
        road->_reverseDirection = back;
        road->_reverseDirectionRot = {0, 0, -1};
    }

    void BuildLevel() {
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        camObject->transform()->SetPosition({0, 0, -16});
        camObject->AddComponent<Camera>();

        GameObject* hub = GameObject::Create("GameManager");
        auto* gm = hub->AddComponent<GameManager>();
        gm->maxLevel = 1;
        gm->nextLevelPrice = 1e15;
        hub->AddComponent<MergeManager>()->objectTemplates.assign(shapes.begin(), shapes.end());
        auto* drag = hub->AddComponent<DragManager>();

        GameObject* board = GameObject::Create("Board");
        std::vector<GameObject*> sockets;
        for (int i = 0; i < kSockets; ++i) {
            GameObject* socket = Child(board, SocketName(i));
            socket->tag = "Socket";
            socket->transform()->SetPosition(Cell(i / kRows, i % kRows));
            socket->transform()->SetLocalScale(Vector3::one() * kSocketScale);
            auto* box = socket->AddComponent<BoxCollider>();
            box->size = Vector3{1.4f, 1.4f, 0.1f} / kSocketScale;
            box->center = Vector3{0, 0, 1} / kSocketScale;
            sockets.push_back(socket);
        }

        // The track: from the pipe along the top row to the right, down at the side, back
        // along the next row, and so on; past the bottom row a hole.
        const Vector3 right = Vector3::right(), left = Vector3::left(), down = Vector3::down(), up = Vector3::up();
        for (int row = kRows - 1; row > 0; --row) {
            const bool rightwards = (kRows - 1 - row) % 2 == 0;
            const int side = rightwards ? kColumns : -1;
            const Vector3 travel = rightwards ? right : left;
            Corner(Cell(side, row), travel, down, -travel);
            Corner(Cell(side, row - 1), down, -travel, up);
        }
        GameObject* pipeObject = GameObject::Create("Pipe");
        const Vector3 slot0 = Cell(-1, kRows - 1) + Vector3{-0.5f, 0, 0};
        pipeObject->transform()->SetPosition(slot0);
        auto* pipe = pipeObject->AddComponent<PipeManager>();
        for (int i = 0; i < kBalls; ++i) {
            GameObject* slot = Child(pipeObject, "Slot " + std::to_string(i));
            slot->transform()->SetPosition(slot0 - Vector3{0.35f * i, 0, 0});
            pipe->ballSlots.emplace_back(slot);
        }
        const Vector3 bottom = Cell(0, 0) - Vector3{0, kSpacing, 0};
        const Vector3 corners[4] = {slot0, bottom, Cell(kColumns, 0), Cell(-1, kRows)};
        for (int i = 0; i < 4; ++i) {
            GameObject* c = Child(pipeObject, "Corner " + std::to_string(i));
            c->transform()->SetPosition(corners[i]);
            pipe->_pipeCorners[static_cast<std::size_t>(i)] = c;
        }
        GameObject* hole = GameObject::Create("Hole");
        hole->transform()->SetPosition(Cell(kColumns, 0));
        Trigger(hole, {0.3f, 0.3f, 1});
        hole->AddComponent<PipeHole>()->_holeType = HoleMovementType::Down_Left_Up;
        GameObject* flap = GameObject::Create("Entry flap");
        flap->transform()->SetPosition(Cell(-1, kRows - 1) + Vector3{0.4f, 0, 0});
        Trigger(flap, {0.2f, 0.2f, 1});
        auto* start = flap->AddComponent<StartPin>();
        start->rewardingCanvas = RewardCanvas();
        // Replacement balls fall from beyond the last slot into a hole that seats them.
        const Vector3 drop = slot0 - Vector3{0.35f * (kBalls + 1), 0, 0};
        GameObject* spawnPoint = GameObject::Create("Spawn point");
        spawnPoint->transform()->SetPosition(drop + Vector3{0, 1.5f, 0});
        GameObject* catcher = GameObject::Create("Catcher");
        catcher->transform()->SetPosition(drop + Vector3{0, 0.5f, 0});
        Trigger(catcher, {0.3f, 0.3f, 1});
        catcher->AddComponent<PipeHole>()->_holeType = HoleMovementType::None;
        // A ball sent astray (two balls that meet turn back) ends in a kill zone around it all.
        const float top = Cell(0, kRows).y + 1.5f, low = bottom.y - 1.2f, west = drop.x - 1.5f,
                    east = Cell(kColumns + 1, 0).x;
        const struct {
            Vector3 at, size;
        } zones[] = {{{west, (top + low) / 2, 0}, {0.4f, top - low, 1}},
                     {{east, (top + low) / 2, 0}, {0.4f, top - low, 1}},
                     {{(west + east) / 2, top, 0}, {east - west, 0.4f, 1}},
                     {{(west + east) / 2, low, 0}, {east - west, 0.4f, 1}}};
        for (const auto& z : zones) {
            GameObject* zone = GameObject::Create("Kill zone");
            zone->transform()->SetPosition(z.at);
            Trigger(zone, z.size);
            zone->AddComponent<BallKill>();
        }

        auto* balls = GameObject::Create("Add ball")->AddComponent<AddBall>();
        for (GameObject* t : this->balls) balls->_ballTemplates.emplace_back(t);
        balls->_spawnPoint = spawnPoint;
        std::vector<double> ballPrices;
        for (int i = 0; i < kBalls + 5; ++i) ballPrices.push_back(50.0 * (1 << std::min(i, 30)));
        balls->upgradeDB = std::make_shared<UpgradeSO>(UpgradeSO{ballPrices});

        auto* spawn = GameObject::Create("ShapeShop")->AddComponent<ObjectSpawn>();
        spawn->upgradeDB = std::make_shared<UpgradeSO>(UpgradeSO{{10, 20, 40, 80, 160}});
        spawn->dragManager = drag;
        spawn->sockets.assign(sockets.begin(), sockets.end());
        spawn->objectTemplate = shapes.front();
        spawn->objectTemplates.assign(shapes.begin(), shapes.end());
        auto* income = GameObject::Create("IncomeShop")->AddComponent<Income>();
        income->upgradeDB = std::make_shared<UpgradeSO>(UpgradeSO{{100, 400, 1600, 6400, 25600}});
        income->extragoldValue = {0, 10, 20, 30, 40, 50};

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* ui = canvas->AddComponent<UIManager>();
        ui->_objSpawn = spawn;
        ui->_addBall = balls;
        ui->_inc = income;
        auto text = [&](const std::string& name, Vector2 anchor) {
            auto* r = Child(canvas, name)->AddComponent<RectTransform>();
            r->SetAnchors(anchor, anchor);
            r->SetSizeDelta({230, 60});
            return r->gameObject()->AddComponent<Text>();
        };
        auto button = [&](const std::string& name, float x) {
            auto* r = Child(canvas, name)->AddComponent<RectTransform>();
            r->SetAnchors({x, 0.06f}, {x, 0.06f});
            r->SetSizeDelta({230, 150});
            r->gameObject()->AddComponent<Image>();
            return r->gameObject()->AddComponent<Button>();
        };
        ui->_baseCashText = text("Gold", {0.5f, 0.96f});
        ui->_addObjectCashText = text("ShapePrice", {0.14f, 0.12f});
        ui->_spawnBallCashText = text("BallPrice", {0.38f, 0.12f});
        ui->_incomeCashText = text("IncomePrice", {0.62f, 0.12f});
        ui->_nextLevelText = text("NextLevelPrice", {0.86f, 0.12f});
        ui->_spawnObjectButton = button("SpawnShape", 0.14f);
        ui->_spawnBallButton = button("SpawnBall", 0.38f);
        ui->_incomeButton = button("Income", 0.62f);
        ui->_nextLevelButton = button("NextLevel", 0.86f);
        Ref<ObjectSpawn> s = spawn;
        Ref<AddBall> b = balls;
        Ref<Income> in = income;
        Ref<GameManager> g = gm;
        ui->_spawnObjectButton->onClick.AddListener([s] {
            if (s) s->SpawnClick();
        });
        ui->_spawnBallButton->onClick.AddListener([b] {
            if (b) b->BallSpawn();
        });
        ui->_incomeButton->onClick.AddListener([in] {
            if (in) in->Upgrade();
        });
        ui->_nextLevelButton->onClick.AddListener([g] {
            if (g) g->NextLevel();
        });
    }

    std::vector<GameObject*> shapes;
    std::vector<GameObject*> balls;
};

// An hour of the greedy bot on the save file that `prepare` writes; the summary's figures as
// counters.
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
        CommandLine cl;
        cl.simulate = 3600;
        cl.save = save;
        std::ostringstream out, err;
        if (Simulator::Run(cl, buildList, out, err, false) != 0) state.SkipWithError(err.str().c_str());
        const std::string text = out.str();
        const auto start = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
        summary = nlohmann::ordered_json::parse(text.substr(start == std::string::npos ? 0 : start + 1));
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
    std::vector<std::string> errors;
    const char* dataDir = std::getenv("ROLLGOLD_DATA");  // another data directory to measure
    const auto buildList = GameScenes::BuildList(dataDir ? dataDir : "", errors);
    if (!errors.empty() || buildList.empty()) {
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

// The same on the level built in code above: the engine's and the game's cost a frame on a
// board whose balls roll all the way, whatever the shipped data are.
void BM_SimulateHourCodedBoard(benchmark::State& state) {
    Engine::Get().Reset();
    BenchGame game;
    SimulateHour(state, game.BuildList(), &BenchGame::WriteSave);
    Engine::Get().Reset();
}
BENCHMARK(BM_SimulateHourCodedBoard)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
