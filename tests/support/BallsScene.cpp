/*
 * Builds the pieces of a ball scene in code, so that a test can place just those it needs. The
 * helpers At, Box and ElementAt create an object at a world position and give it a collider; the
 * builders add tags and game components and return the main one for further adjustment. Shape is
 * the base of the board pieces: Pin, Triangle and Reverse hang a child element on an existing
 * shape, while Corner extends a new shape itself. Balls are copied from templates, which can also
 * be handed to the spawner.
 */
#include "tests/support/BallsScene.h"

#include "balls/AddBall.h"
#include "balls/BallKill.h"
#include "balls/BallMovement.h"
#include "balls/FinishPin.h"
#include "balls/Object9Corner.h"
#include "balls/PinSystem.h"
#include "balls/PipeHole.h"
#include "balls/PipeManager.h"
#include "balls/ReverseRoad.h"
#include "balls/StartPin.h"
#include "balls/TriangeleRoad.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectCollider.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace rg::test {

namespace {

BoxCollider* Box(GameObject* g, Vector3 size, bool trigger) {
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
}

// The position is in world space even when a parent is given, so callers add the parent's position
// themselves.
GameObject* At(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    // Parenting comes first, so the world position set next is final. In the other order the
    // parent's offset would be added on top: a pin meant for x = 2.5 under a shape at x = 2 would
    // land at 4.5.
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetPosition(at);
    return g;
}

// A trigger box of the common element size, so balls are detected by it without being blocked.
GameObject* ElementAt(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
    GameObject* g = At(name, at, parent);
    Box(g, Vector3{BallsScene::kElementSize, BallsScene::kElementSize, 1}, true);
    return g;
}

}  // namespace

GameManager* BallsScene::Hub() {
    GameManager::MarkSetUpDone();
    // One batch, so that the partners find each other in their creation steps.
    Engine::Get().BeginBatch();
    GameObject* g = GameObject::Create("GameManager");
    auto* gm = g->AddComponent<GameManager>();
    g->AddComponent<MergeManager>();
    g->AddComponent<DragManager>();
    // Closing the batch before returning lets the creation steps run, so the caller gets managers
    // that have already found each other.
    Engine::Get().EndBatch();
    return gm;
}

// Collider and mesh share kBallRadius, so the visible ball matches the one that collides. The
// collider starts as a trigger; Ball sets it again on each copy.
GameObject* BallsScene::BallTemplate(const std::string& name, float speed) {
    GameObject* t = GameObject::CreateTemplate(name);
    t->tag = "Ball";
    auto* sphere = t->AddComponent<SphereCollider>();
    sphere->SetRadius(kBallRadius);
    sphere->SetTrigger(true);
    auto* movement = t->AddComponent<BallMovement>();
    movement->ballSpeed = speed;
    movement->_bubbleExplosion = GameObject::CreateTemplate(name + " bubbles");
    MeshShape mesh;
    mesh.kind = MeshKind::Sphere;
    mesh.radius = kBallRadius;
    t->AddComponent<MeshRenderer>(mesh);
    return t;
}

// Without a template a fresh default one is made per call. Direction and state are written to the
// copy, leaving a shared template unchanged.
BallMovement* BallsScene::Ball(Vector3 at, Vector3 direction, bool rolling, GameObject* fromTemplate) {
    GameObject* t = fromTemplate ? fromTemplate : BallTemplate();
    GameObject* ball = GameObject::Instantiate(t, at, Quaternion::identity());
    auto* movement = ball->GetComponent<BallMovement>();
    movement->direction = direction;
    movement->isOutPipe = rolling;
    // Must agree with isOutPipe: a rolling ball is solid, one still in the pipe is a trigger.
    ball->GetComponent<SphereCollider>()->SetTrigger(!rolling);
    return movement;
}

// Makes a socket with the shape as its child at the same place, and returns the shape's record.
// The socket is reached through the parent.
ObjectManager* BallsScene::Shape(Vector3 at, int level, double value) {
    // The name holds the coordinates times ten, cut toward zero: (1.5, -0.25) gives "X:15 Y:-2".
    // Sockets closer than a tenth can therefore share a name.
    GameObject* socket = At("X:" + std::to_string(int(at.x * 10)) + " Y:" + std::to_string(int(at.y * 10)), at);
    socket->tag = "Socket";
    GameObject* shape = At("Shape " + std::to_string(level), at, socket);
    shape->tag = "Object";
    Box(shape, Vector3{1, 1, 1}, false);
    shape->AddComponent<ObjectCollider>();
    auto* record = shape->AddComponent<ObjectManager>();
    record->level = level;
    record->value = value;
    return record;
}

// The offset is measured from the shape's world position, and the pin, being its child, moves
// along with it.
PinSystem* BallsScene::Pin(ObjectManager* shape, Vector3 pinDirection, Vector3 offset) {
    GameObject* pin = ElementAt("Pin", shape->transform()->position() + offset, shape->gameObject());
    pin->tag = "Pin";
    // The mesh is the first child and the head the second, and both are in place before PinSystem
    // is added.
    At("Pin mesh", pin->transform()->position(), pin)->AddComponent<MeshRenderer>();
    At("Pin head", pin->transform()->position(), pin);
    auto* system = pin->AddComponent<PinSystem>();
    system->_pinDirection = pinDirection;
    return system;
}

StartPin* BallsScene::EntryFlap(Vector3 at, double pinVal) {
    auto* flap = ElementAt("Entry flap", at)->AddComponent<StartPin>();
    flap->pinVal = pinVal;
    return flap;
}

FinishPin* BallsScene::ExitFlap(Vector3 at, double pinVal) {
    auto* flap = ElementAt("Exit flap", at)->AddComponent<FinishPin>();
    flap->pinVal = pinVal;
    return flap;
}

Object9Corner* BallsScene::Corner(Vector3 at, int level, double value) {
    ObjectManager* shape = Shape(at, level, value);
    GameObject* g = shape->gameObject();
    // Shape made this box solid; as a trigger it lets a ball enter the corner instead of bouncing
    // off.
    g->GetComponent<BoxCollider>()->SetTrigger(true);
    return g->AddComponent<Object9Corner>();
}

// Takes six vectors in a row, which the compiler cannot tell apart, so a swapped pair would go
// unnoticed. They are stored as given, without normalizing.
TriangeleRoad* BallsScene::Triangle(ObjectManager* shape, Vector3 ballDirection, Vector3 direction,
                                    Vector3 directionRot, Vector3 reverseDirection, Vector3 reverseDirectionRot,
                                    Vector3 offset) {
    auto* road = ElementAt("Triangle road", shape->transform()->position() + offset, shape->gameObject())
                     ->AddComponent<TriangeleRoad>();
    road->_ballDirection = ballDirection;
    road->_Direction = direction;
    road->_DirectionRot = directionRot;
    road->_reverseDirection = reverseDirection;
    road->_reverseDirectionRot = reverseDirectionRot;
    return road;
}

ReverseRoad* BallsScene::Reverse(ObjectManager* shape, Vector3 offset) {
    return ElementAt("Reverse road", shape->transform()->position() + offset, shape->gameObject())
        ->AddComponent<ReverseRoad>();
}

PipeHole* BallsScene::Hole(Vector3 at, HoleMovementType type) {
    GameObject* g = At("Hole", at);
    // Has its own 0.3 opening rather than the common element size.
    Box(g, Vector3{0.3f, 0.3f, 1}, true);
    auto* hole = g->AddComponent<PipeHole>();
    hole->_holeType = type;
    return hole;
}

BallKill* BallsScene::KillZone(Vector3 at, Vector3 size) {
    GameObject* g = At("Kill zone", at);
    Box(g, size, true);
    return g->AddComponent<BallKill>();
}

PipeManager* BallsScene::Pipe(int slots, Vector3 slot0, float spacing, const std::array<Vector3, 4>& corners) {
    GameObject* g = At("Pipe", slot0);
    auto* pipe = g->AddComponent<PipeManager>();
    for (int i = 0; i < slots; ++i)
        pipe->ballSlots.emplace_back(At("Slot " + std::to_string(i), slot0 - Vector3{spacing * i, 0, 0}, g));
    // The corner order is kept, so corners[0] becomes _pipeCorners[0].
    for (int i = 0; i < 4; ++i) pipe->_pipeCorners[i] = At("Corner " + std::to_string(i), corners[i], g);
    return pipe;
}

GameObject* BallsScene::SpawnPoint(Vector3 at) {
    return At("Spawn point", at);
}

// Templates keep the order of the list. Their number is not compared with the number of prices, so
// the caller has to choose lists that fit together.
AddBall* BallsScene::Balls(const std::vector<GameObject*>& templates, GameObject* spawnPoint,
                           const std::vector<double>& prices) {
    GameObject* g = GameObject::Create("Add ball");
    auto* add = g->AddComponent<AddBall>();
    for (GameObject* t : templates) add->_ballTemplates.emplace_back(t);
    add->_spawnPoint = spawnPoint;
    add->upgradeDB = std::make_shared<UpgradeSO>(UpgradeSO{prices});
    return add;
}

}  // namespace rg::test
