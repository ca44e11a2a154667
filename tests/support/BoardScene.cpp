/*
 * Sets up a small playable board for tests and drives it with simulated mouse input. The
 * constructor resets the shared state, installs its own store and advertising service, makes the
 * shape templates and registers a two-entry scene list. Start writes the saved values and loads
 * the board scene, whose builder, Build, creates the camera, hub, sockets, HUD and shop and sets
 * the public pointers. Start therefore comes before anything that uses those pointers. The input
 * helpers feed a mouse event and step the engine, while the query helpers read the sockets and the
 * manager's list.
 */
#include "tests/support/BoardScene.h"

#include <memory>

#include "balls/PinSystem.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectCollider.h"
#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/UIManager.h"
#include "tests/support/SceneParts.h"
#include "upgrades/AdsUpgrade.h"

namespace rg::test {

namespace {

SimulatedAds::Policy CountingAds() {
    SimulatedAds::Policy p;
    p.showInterstitials = false;  // every request completes at once; the stats count them
    return p;
}

GameObject* TemplateChild(GameObject* parent, const std::string& name) {
    GameObject* g = GameObject::CreateTemplate(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

// The channels are static and outlive a scene, so a handler left in one could still be called for
// the next board.
void ClearChannels() {
    GameManager::OnCashErned.Clear();
    GameManager::OnLevelComplite.Clear();
    DragManager::OnShapeMerge.Clear();
    ObjectSpawn::OnShapeSpawn.Clear();
}

}  // namespace

BoardScene::BoardScene() : BoardScene(Options{}) {}

BoardScene::BoardScene(const Options& o) : options(o), ads(CountingAds()) {
    Engine::Get().Reset();
    Input::Reset();
    Screen::Reset();
    Time::SetTimeScale(1);
    // The store goes in before DeleteAll so that the wipe lands in this object's memory store.
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::DeleteAll();
    Ads::Set(&ads);
    GameManager::ResetProcessState();
    ClearChannels();

    // Templates are made once here, after the engine reset, and reused by each run of Build. Level
    // 1 lands at index 0.
    for (int level = 1; level <= options.templateLevels; ++level) templates.push_back(ShapeTemplate(level));

    std::vector<SceneManager::Entry> scenes;
    // The empty entry puts the board at index 1, the number that Start loads. The board's builder
    // captures this, so the scene may be loaded only while this object lives.
    scenes.push_back({"Start", [] {}});
    scenes.push_back({"Board", [this] { Build(); }});
    SceneManager::SetBuildList(std::move(scenes));
}

// The store and the advertising service are members, so the static pointers to them are cleared
// before they die. That comes last, so both are still in place while the engine is reset.
BoardScene::~BoardScene() {
    ClearChannels();
    Engine::Get().Reset();
    Input::Reset();
    Screen::Reset();
    Time::SetTimeScale(1);
    GameManager::ResetProcessState();
    Ads::Set(nullptr);
    PlayerPrefs::SetStore(nullptr);
}

// The values go into the store before the load, so that they are in place when the scene starts.
// With tutorialDone false the key stays absent rather than being written as 0.
void BoardScene::Start() {
    PlayerPrefs::SetInt("_curLevel", 1);
    if (options.tutorialDone) PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", options.gold);
    SceneManager::LoadScene(1);
    // The first manager of the process hands over to the stored level; its scene then starts.
    Frames(3);
}

void BoardScene::Build() {
    // Build runs again on a reload, and the list would otherwise keep pointers into the scene
    // before it.
    sockets.clear();

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -10});
    camera = camObject->AddComponent<Camera>();

    hub = GameObject::Create("GameManager");
    gm = hub->AddComponent<GameManager>();
    merge = hub->AddComponent<MergeManager>();
    merge->objectTemplates.assign(templates.begin(), templates.end());
    drag = hub->AddComponent<DragManager>();

    GameObject* board = GameObject::Create("Board");
    // The grid is centred on the origin: four columns give a width of 4.5, so x runs -2.25, -0.75,
    // 0.75, 2.25. A single row has height 0 and sits at y = 0.
    const float width = (options.columns - 1) * kSocketSpacing;
    const float height = (options.rows - 1) * kSocketSpacing;
    for (int x = 0; x < options.columns; ++x) {
        // Rows are the inner loop, which is what makes column * rows + row the right index in
        // Socket.
        for (int y = 0; y < options.rows; ++y) {
            GameObject* socket = Child(board, "X:" + std::to_string(x) + " Y:" + std::to_string(y));
            socket->tag = "Socket";
            socket->transform()->SetPosition({x * kSocketSpacing - width / 2, y * kSocketSpacing - height / 2, 0});
            socket->transform()->SetLocalScale(Vector3::one() * kSocketScale);
            auto* box = socket->AddComponent<BoxCollider>();
            // Collider values are in the socket's scaled space, so dividing by 0.25 cancels the
            // scale: 1.4 becomes 5.6 locally and 1.4 again in the world.
            box->SetSize(Vector3{1.4f, 1.4f, 0.1f} / kSocketScale);
            box->SetCenter(Vector3{0, 0, 1} / kSocketScale);
            sockets.push_back(socket);
        }
    }

    GameObject* hud = GameObject::Create("HUD");
    ui = hud->AddComponent<UIManager>();
    ui->_baseCashText = Child(hud, "Gold")->AddComponent<Text>();
    shapePriceText = Child(hud, "ShapePrice")->AddComponent<Text>();
    ui->_addObjectCashText = shapePriceText;
    ui->_spawnObjectButton = Child(hud, "ShapeButton")->AddComponent<Button>();
    ui->_nextLevelButton = Child(hud, "NextLevelButton")->AddComponent<Button>();
    ui->freeUpgradeShapeButtons = Child(hud, "FreeShape");
    ui->freeUpgradeShapeButtons->SetActive(false);

    GameObject* shop = GameObject::Create("ShapeShop");
    spawn = shop->AddComponent<ObjectSpawn>();
    spawn->upgradeDB = std::make_shared<UpgradeSO>(UpgradeSO{options.shapePrices});
    spawn->dragManager = drag;
    spawn->sockets.assign(sockets.begin(), sockets.end());
    // With templateLevels = 0 the list is empty, and front() on an empty vector is undefined.
    if (!templates.empty()) spawn->objectTemplate = templates.front();
    spawn->objectTemplates.assign(templates.begin(), templates.end());
    shop->AddComponent<AdsUpgrade>()->freeUpgradeButtons.push_back(ui->freeUpgradeShapeButtons);
    ui->_objSpawn = spawn;
    // Runs last, so the extension can already use the camera, hub, HUD and shop pointers of this
    // scene.
    if (options.extend) options.extend(*this);
}

GameObject* BoardScene::ShapeTemplate(int level) {
    GameObject* t = GameObject::CreateTemplate("Shape " + std::to_string(level));
    t->tag = "Object";
    t->AddComponent<BoxCollider>();
    t->AddComponent<ObjectCollider>();
    auto* record = t->AddComponent<ObjectManager>();
    record->level = level;
    record->value = level;
    TemplateChild(t, "Label")->AddComponent<Text>();
    return t;
}

PinSystem* BoardScene::AddPin(GameObject* shape, Vector3 localPosition) {
    // Parts follow the kind of their shape, so the helper works on a template as well as on a
    // shape already placed.
    auto make = [shape](const std::string& name) {
        return shape->isTemplate() ? GameObject::CreateTemplate(name) : GameObject::Create(name);
    };
    GameObject* pin = make("Pin");
    pin->tag = "Pin";
    pin->transform()->SetParent(shape->transform(), false);
    pin->transform()->SetLocalPosition(localPosition);
    auto* box = pin->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({0.2f, 0.2f, 0.2f});
    GameObject* mesh = make("Pin mesh");
    mesh->transform()->SetParent(pin->transform(), false);
    mesh->AddComponent<MeshRenderer>();
    GameObject* head = make("Pin head");
    head->transform()->SetParent(pin->transform(), false);
    return pin->AddComponent<PinSystem>();
}

GameObject* BoardScene::PlaceShape(int level, int socketIndex) {
    return PlaceShape(level, sockets.at(static_cast<std::size_t>(socketIndex)));
}

GameObject* BoardScene::PlaceShape(int level, GameObject* socket) {
    // Levels start at 1 and the list at 0. Level 0 becomes a huge index after the cast, and at()
    // throws instead of reading outside the list.
    GameObject* shape = GameObject::Instantiate(templates.at(static_cast<std::size_t>(level - 1)));
    drag->Seat(shape, socket);
    // BoardCount goes by this list, not by the children of the sockets.
    gm->objects.emplace_back(shape);
    return shape;
}

// With two rows, column 2 row 1 is index 5. Only the flat index is range-checked, so row must stay
// below options.rows: row 2 would give the next column's first socket.
GameObject* BoardScene::Socket(int column, int row) const {
    return sockets.at(static_cast<std::size_t>(column * options.rows + row));
}

Vector2 BoardScene::ScreenOf(Vector3 world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 BoardScene::ScreenOf(const GameObject* g) const {
    return ScreenOf(g->transform()->position());
}

// The 0.6 offset stays inside the box, whose half width is 0.7.
Vector2 BoardScene::HolderCorner(int socketIndex) const {
    const Vector3 at = sockets.at(static_cast<std::size_t>(socketIndex))->transform()->position();
    // On the plane of the socket's collider, so that perspective cannot push it off the box.
    return ScreenOf(at + Vector3{0.6f, 0.6f, 1});
}

// Clear of boards up to six rows: the top row is then at 3.75 and its box ends at 4.45.
Vector2 BoardScene::Nowhere() const {
    return ScreenOf(Vector3{0, 4.5f, 0});
}

// The event is fed before the step, so the frame run here already has it.
void BoardScene::Press(Vector2 at) {
    Input::FeedMouseButton(0, true, at);
    Engine::Get().Step(kFrame);
}

void BoardScene::MoveTo(Vector2 at) {
    Input::FeedMouseMove(at);
    Engine::Get().Step(kFrame);
}

void BoardScene::Release(Vector2 at) {
    Input::FeedMouseButton(0, false, at);
    Engine::Get().Step(kFrame);
}

void BoardScene::DragShape(const GameObject* shape, Vector2 to) {
    Press(ScreenOf(shape));
    MoveTo(to);
    Release(to);
}

void BoardScene::Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Step(kFrame);
}

// Rounds to the nearest whole frame: 0.1 s is 6.4 frames and runs 6.
void BoardScene::Run(float seconds) {
    Frames(static_cast<int>(seconds / kFrame + 0.5f));
}

GameObject* BoardScene::ShapeIn(int socketIndex) const {
    const GameObject* socket = sockets.at(static_cast<std::size_t>(socketIndex));
    return socket->ChildCount() > 0 ? socket->ChildObject(0) : nullptr;
}

// Returns 0 for an empty socket or a child without a record; template levels start at 1, so 0 is
// unambiguous.
int BoardScene::LevelIn(int socketIndex) const {
    const GameObject* shape = ShapeIn(socketIndex);
    const auto* record = shape ? shape->GetComponent<ObjectManager>() : nullptr;
    return record ? record->level : 0;
}

// Entries whose Ref tests false are skipped, so the result can be smaller than objects.size().
int BoardScene::BoardCount() const {
    int n = 0;
    for (const Ref<GameObject>& g : gm->objects) n += g ? 1 : 0;
    return n;
}

}  // namespace rg::test
