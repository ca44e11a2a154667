/*
 * Builds a small playable game in code and reads and writes its save files, so that simulator
 * tests need no scene data. The constructor makes the shape and ball templates once; BuildList
 * then returns scene entries whose callbacks build a level each time it is loaded, from those
 * templates and the current options. A level is put together in dependency order: board sockets,
 * ball loop, shops, HUD, and last the tutorial, which points at parts of the others. The save
 * helpers use the same socket names as the board, so a written save matches the built scene.
 */
#include "tests/app/SimulatorScene.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/GameAssets.h"
#include "audio/SoundManager.h"
#include "balls/AddBall.h"
#include "balls/PipeManager.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "core/LoadSDK.h"
#include "core/StoredKeys.h"
#include "platform/audio/AudioClips.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/Tutorial.h"
#include "screens/UIManager.h"
#include "tests/support/BallsScene.h"
#include "tests/support/BoardScene.h"
#include "tests/support/SceneParts.h"
#include "upgrades/Income.h"

namespace rg::test {

namespace {
// Distance between the centres of neighbouring sockets. It must stay above the 1.4 width of their
// colliders, or neighbours would overlap.
constexpr float kSpacing = 1.5f;
constexpr float kSocketScale = 0.25f;
const Vector3 kLoop{40, 0, 0};  // where the ball loop stands, out of the camera's sight

// A button with an image and its price text below it in the tree.
Button* PriceButton(GameObject* canvas, const std::string& name, float x, Text*& price) {
    RectTransform* rect = Widget(canvas, name, {x, 0.06f}, {230, 150});
    rect->gameObject()->AddComponent<Image>();
    Button* b = rect->gameObject()->AddComponent<Button>();
    price = Widget(rect->gameObject(), name + "Price", {0.5f, 0.5f}, {200, 60})->gameObject()->AddComponent<Text>();
    return b;
}
}  // namespace

// The level scenes share these templates, so changing the number of shape levels in options later
// has no effect on them. There must be at least one shape level, because BuildLevel takes the
// front of the list.
SimulatorScene::SimulatorScene(const Options& o) : options(o) {
    for (int level = 1; level <= options.shapeLevels; ++level)
        shapeTemplates.push_back(BoardScene::ShapeTemplate(level));
    ballTemplates = {BallsScene::BallTemplate("Slow", 1.2f), BallsScene::BallTemplate("Fast", 3.0f),
                     BallsScene::BallTemplate("Free", 2.0f)};
    // The sound catalogue, so that the sounds the game plays are found.
    GameObject* assets = GameObject::CreateTemplate("GameAssets");
    auto& clips = assets->AddComponent<GameAssets>()->SoundAudioClipArray;
    for (SoundManager::Sound sound : {SoundManager::Sound::timedSound, SoundManager::Sound::Sound2,
                                      SoundManager::Sound::Sound3, SoundManager::Sound::Sound4})
        clips.push_back({sound, AudioClips::Register(SoundManager::NameOf(sound), 0.1f)});
    Resources::Register("GameAssets", assets);
}

// BuildLevel puts the entry flap here and tests place their own objects at the same spot, so both
// must take the position from this one function.
Vector3 SimulatorScene::LoopEntry() {
    return kLoop + Vector3{0.8f, 3, 0};
}

// Indices run up a column first: 9 gives 9 / 7 = 1 and 9 % 7 = 2, so "X:1 Y:2". Board stores these
// names as the parents of saved shapes, so the format must match the sockets that BuildLevel
// creates.
std::string SimulatorScene::SocketName(int index) {
    return "X:" + std::to_string(index / kRows) + " Y:" + std::to_string(index % kRows);
}

// The level callbacks keep a pointer to this object, so it must outlive every use of the list. The
// number of levels is fixed here, while the other options are read when a level is built.
std::vector<SceneManager::Entry> SimulatorScene::BuildList() {
    std::vector<SceneManager::Entry> scenes;
    scenes.push_back({"Start", [] { GameObject::Create("Boot")->AddComponent<LoadSDK>(); }});
    for (int level = 1; level <= options.levels; ++level)
        scenes.push_back({"Level" + std::to_string(level), [this, level] { BuildLevel(level); }});
    return scenes;
}

void SimulatorScene::BuildLevel(int level) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -16});
    camObject->AddComponent<Camera>();

    GameObject* hub = GameObject::Create("GameManager");
    auto* gm = hub->AddComponent<GameManager>();
    gm->maxLevel = options.levels;
    gm->nextLevelPrice = options.nextLevelPrice * level;
    // The merge manager and the shape shop below get the same list in the same order, so that an
    // index means the same shape level to both.
    hub->AddComponent<MergeManager>()->objectTemplates.assign(shapeTemplates.begin(), shapeTemplates.end());
    auto* drag = hub->AddComponent<DragManager>();

    // The board, above the buttons.
    GameObject* board = GameObject::Create("Board");
    std::vector<GameObject*> sockets;
    for (int i = 0; i < kColumns * kRows; ++i) {
        GameObject* socket = Child(board, SocketName(i));
        socket->tag = "Socket";
        const int x = i / kRows, y = i % kRows;
        // Centres the columns on x = 0 and the rows on y = 1.5. Columns 0 and 5 lie at x = -3.75
        // and 3.75, rows 0 and 6 at y = -3 and 6.
        socket->transform()->SetPosition(
            {(x - (kColumns - 1) / 2.0f) * kSpacing, 1.5f + (y - (kRows - 1) / 2.0f) * kSpacing, 0});
        socket->transform()->SetLocalScale(Vector3::one() * kSocketScale);
        auto* box = socket->AddComponent<BoxCollider>();
        // The collider is given in the socket's local units, so dividing by the scale cancels it:
        // 1.4 / 0.25 = 5.6 locally is 1.4 in the world. Its centre likewise ends up one world unit
        // behind the socket, seen from the camera.
        box->SetSize(Vector3{1.4f, 1.4f, 0.1f} / kSocketScale);
        box->SetCenter(Vector3{0, 0, 1} / kSocketScale);
        sockets.push_back(socket);
    }

    // The ball loop that pays.
    PipeManager* pipe = BallsScene::Pipe(
        6, kLoop + Vector3{0, 3, 0}, 0.5f,
        {kLoop + Vector3{-2, 0, 0}, kLoop + Vector3{0, 0, 0}, kLoop + Vector3{5, 5, 0}, kLoop + Vector3{-5, 5, 0}});
    // The paying parts stand in a row at height 3 above kLoop: entry flap at x = 0.8, pin at 1.6,
    // triangle at 3.2. The exit flap and the hole follow below the triangle, at heights 2 and 0.5.
    BallsScene::EntryFlap(LoopEntry(), options.flapValue);
    BallsScene::Pin(BallsScene::Shape(kLoop + Vector3{1.6f, 3, 0}, 2, options.flapValue / 2), Vector3::up());
    BallsScene::Triangle(BallsScene::Shape(kLoop + Vector3{3.2f, 3, 0}, 1, options.flapValue), Vector3::right(),
                         Vector3::down(), Vector3{-1, 0, 0}, Vector3::left(), Vector3{0, 0, -1});
    BallsScene::ExitFlap(kLoop + Vector3{3.2f, 2, 0}, options.flapValue);
    BallsScene::Hole(kLoop + Vector3{3.2f, 0.5f, 0}, HoleMovementType::Down_Left_Up);
    BallsScene::KillZone(kLoop + Vector3{-3.2f, 3, 0}, Vector3{0.2f, 0.2f, 1});
    GameObject* spawnPoint = BallsScene::SpawnPoint(kLoop + Vector3{-4.5f, 5, 0});
    BallsScene::Hole(kLoop + Vector3{-4.5f, 3.6f, 0}, HoleMovementType::None);
    AddBall* balls = BallsScene::Balls(ballTemplates, spawnPoint, options.ballPrices);

    GameObject* shop = GameObject::Create("ShapeShop");
    auto* spawn = shop->AddComponent<ObjectSpawn>();
    spawn->upgradeDB = std::make_shared<UpgradeSO>(UpgradeSO{options.shapePrices});
    spawn->dragManager = drag;
    spawn->sockets.assign(sockets.begin(), sockets.end());
    spawn->objectTemplate = shapeTemplates.front();
    spawn->objectTemplates.assign(shapeTemplates.begin(), shapeTemplates.end());

    auto* income = GameObject::Create("IncomeShop")->AddComponent<Income>();
    income->upgradeDB = std::make_shared<UpgradeSO>(UpgradeSO{options.incomePrices});
    // One value more than there are prices, since the state before the first purchase needs one
    // too: four prices give 0, 10, 20, 30 and 40.
    for (std::size_t i = 0; i <= options.incomePrices.size(); ++i) income->extragoldValue.push_back(10.0 * i);

    // The HUD.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* ui = canvas->AddComponent<UIManager>();
    ui->_objSpawn = spawn;
    ui->_addBall = balls;
    ui->_inc = income;
    ui->_baseCashText = Widget(canvas, "Gold", {0.5f, 0.96f}, {400, 80})->gameObject()->AddComponent<Text>();
    // PriceButton overwrites this pointer on each call, so it must be stored in the UI before the
    // next button is made.
    Text* price = nullptr;
    ui->_spawnObjectButton = PriceButton(canvas, "SpawnShape", 0.14f, price);
    ui->_addObjectCashText = price;
    ui->_spawnBallButton = PriceButton(canvas, "SpawnBall", 0.38f, price);
    ui->_spawnBallCashText = price;
    ui->_incomeButton = PriceButton(canvas, "Income", 0.62f, price);
    ui->_incomeCashText = price;
    ui->_nextLevelButton = PriceButton(canvas, "NextLevel", 0.86f, price);
    ui->_nextLevelText = price;

    // The listeners hold Refs and test them at each click, so a click whose Ref is empty does
    // nothing.
    Ref<ObjectSpawn> shapeShop = spawn;
    Ref<AddBall> ballShop = balls;
    Ref<Income> incomeShop = income;
    Ref<GameManager> manager = gm;
    ui->_spawnObjectButton->onClick.AddListener([shapeShop] {
        if (shapeShop) shapeShop->SpawnClick();
    });
    ui->_spawnBallButton->onClick.AddListener([ballShop] {
        if (ballShop) ballShop->BallSpawn();
    });
    ui->_incomeButton->onClick.AddListener([incomeShop] {
        if (incomeShop) incomeShop->Upgrade();
    });
    ui->_nextLevelButton->onClick.AddListener([manager] {
        if (manager) manager->NextLevel();
    });

    // The tutorial: its pointer over the buy button, the hand over the board, the banner.
    GameObject* tutorialObject = Widget(canvas, "Tutorial", {0.14f, 0.12f}, {200, 200})->gameObject();
    // The tutorial sits at the same x as the SpawnShape button, so its pictures must not catch
    // clicks meant for the button.
    Widget(tutorialObject, "Pulse", {0.5f, 0.5f}, {100, 100})->gameObject()->AddComponent<Image>()->raycastTarget =
        false;
    Widget(tutorialObject, "Pointer hand", {0.5f, 0.5f}, {100, 100})
        ->gameObject()
        ->AddComponent<Image>()
        ->raycastTarget = false;
    GameObject* banner = Widget(canvas, "Banner", {0.5f, 0.9f}, {800, 160})->gameObject();
    Text* number = Widget(banner, "TutorialNumber", {0.5f, 0.7f}, {800, 60})->gameObject()->AddComponent<Text>();
    Text* instruction = Widget(banner, "TutorialText", {0.5f, 0.3f}, {800, 60})->gameObject()->AddComponent<Text>();
    banner->SetActive(false);
    GameObject* hand = GameObject::Create("Hand");
    Child(hand, "Hand graphic");
    Child(hand, "Touch circle");
    hand->SetActive(false);

    auto* tutorial = tutorialObject->AddComponent<Tutorial>();
    tutorial->pipeManager = pipe;
    tutorial->_hand = hand;
    tutorial->spawnButton = ui->_spawnObjectButton;
    tutorial->sockets.assign(sockets.begin(), sockets.end());
    // The targets copy the x and y of their sockets, so the sockets must be in place first. The
    // order counts: first target, then second.
    for (int i : {Tutorial::kFirstTarget, Tutorial::kSecondTarget}) {
        GameObject* target = GameObject::Create("Hand target " + std::to_string(i));
        const Vector3 at = sockets[static_cast<std::size_t>(i)]->transform()->position();
        target->transform()->SetPosition({at.x, at.y, 0.905f});
        tutorial->targetTransforms.emplace_back(target->transform());
    }
    tutorial->TutorialBanner = banner;
    tutorial->TutorialNumber = number;
    tutorial->TutorialSequance = instruction;

    // This is static and outlasts the scene. It changes only when a level is built, so the
    // start-up scene runs under whatever version was set before.
    GameManager::gameVersion = options.version;
    // Runs last, so the hook finds the whole level built and the version set. The check is needed
    // because calling an empty std::function throws.
    if (options.extend) options.extend(level);
}

void SimulatorScene::WriteSave(const std::string& path, const std::map<std::string, Value>& keys) {
    auto store = SqliteStore::Open(path);
    // A failed ASSERT leaves only this function, not the calling test, which then goes on without
    // the save.
    ASSERT_TRUE(store) << path;
    for (const auto& [key, value] : keys) {
        if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
        if (const double* d = std::get_if<double>(&value)) store->SetFloat(key, *d);
        if (const std::string* t = std::get_if<std::string>(&value)) store->SetString(key, *t);
    }
    ASSERT_TRUE(store->Flush());
}

// Levels {3, 1} give a count of 2, a level 3 shape in "X:0 Y:0" and a level 1 shape in "X:0 Y:1".
// More than 42 levels would name sockets the board doesn't have, as index 42 gives "X:6 Y:0".
std::map<std::string, SimulatorScene::Value> SimulatorScene::Board(const std::vector<int>& levels, double gold) {
    std::map<std::string, Value> keys{{StoredKeys::tutorial, 1}, {StoredKeys::curLevel, 1}, {StoredKeys::gold, gold}};
    keys[StoredKeys::ListCount(1)] = static_cast<int>(levels.size());
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        keys[StoredKeys::ObjectLevel(1, i)] = levels[static_cast<std::size_t>(i)];
        keys[StoredKeys::Parent(1, i)] = SocketName(i);
    }
    return keys;
}

std::map<std::string, SimulatorScene::Value> SimulatorScene::ReadSave(const std::string& path) {
    std::map<std::string, Value> keys;
    auto store = SqliteStore::Open(path);
    // ASSERT works only in functions that return void, so this one records the failure and returns
    // an empty map by hand.
    EXPECT_TRUE(store) << path;
    if (!store) return keys;
    // The lambda captures key through an initializer because C++17 doesn't allow capturing a
    // structured binding directly.
    for (auto& [key, value] : store->Entries())
        std::visit([&, &key = key](const auto& v) { keys[key] = Value(v); }, value);
    return keys;
}

}  // namespace rg::test
