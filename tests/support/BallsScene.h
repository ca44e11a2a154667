#pragma once

#include <array>
#include <string>
#include <vector>

#include "balls/HoleMovementType.h"
#include "platform/math/Vector3.h"

namespace rg {
class AddBall;
class BallKill;
class BallMovement;
class FinishPin;
class GameManager;
class GameObject;
class Object9Corner;
class ObjectManager;
class PinSystem;
class PipeHole;
class PipeManager;
class ReverseRoad;
class StartPin;
class TriangeleRoad;
}  // namespace rg

namespace rg::test {

// Builds the pieces of a small board of balls in code: ball templates, shapes with their
// pins, flaps, corners and roads, holes, kill zones, the pipe and the spawn point. Every
// piece stands at a world position; shapes sit at their socket's origin with unit scale.
// Sizes: a ball is a sphere of radius 0.15, an element a trigger box of 0.2, a shape 1 x 1.
class BallsScene {
public:
    static constexpr float kBallRadius = 0.15f;
    static constexpr float kElementSize = 0.2f;

    // The level's hub: a GameManager with its MergeManager and DragManager, as a level
    // scene has it, started at once (the process set-up counts as done). Call after
    // Engine::Reset and the store reset.
    static GameManager* Hub();

    // A ball template: tag "Ball", a trigger SphereCollider (it waits in the pipe), a
    // BallMovement with the given speed, a MeshRenderer and a bubble effect template.
    static GameObject* BallTemplate(const std::string& name = "Ball", float speed = 1.2f);
    // A live ball made from a template; rolling balls are out of the pipe with a solid collider.
    static BallMovement* Ball(Vector3 at, Vector3 direction, bool rolling = true, GameObject* fromTemplate = nullptr);

    // A socket (tag "Socket") with a shape in it: tag "Object", an ObjectManager of that
    // level and value, a solid 1 x 1 body and an ObjectCollider.
    static ObjectManager* Shape(Vector3 at, int level = 2, double value = 1);
    // A pin of the shape at a local offset, with its mesh child and its second visual child.
    static PinSystem* Pin(ObjectManager* shape, Vector3 pinDirection, Vector3 offset = Vector3::zero());
    // The entry and exit flaps, standing on their own at a world position.
    static StartPin* EntryFlap(Vector3 at, double pinVal = 1);
    static FinishPin* ExitFlap(Vector3 at, double pinVal = 1);
    // A corner shape: its body is the trigger of its Object9Corner.
    static Object9Corner* Corner(Vector3 at, int level = 9, double value = 1);
    // A triangle road inside the shape; the five vectors as the shape template sets them.
    static TriangeleRoad* Triangle(ObjectManager* shape, Vector3 ballDirection, Vector3 direction, Vector3 directionRot,
                                   Vector3 reverseDirection, Vector3 reverseDirectionRot,
                                   Vector3 offset = Vector3::zero());
    static ReverseRoad* Reverse(ObjectManager* shape, Vector3 offset = Vector3::zero());

    static PipeHole* Hole(Vector3 at, HoleMovementType type);
    static BallKill* KillZone(Vector3 at, Vector3 size = Vector3{0.3f, 0.3f, 1});
    // The pipe: `slots` slots from slot0 leftwards every `spacing`, and its four corners.
    static PipeManager* Pipe(int slots, Vector3 slot0, float spacing, const std::array<Vector3, 4>& corners);
    static GameObject* SpawnPoint(Vector3 at);
    // The ball upgrade with its templates, spawn point and price table.
    static AddBall* Balls(const std::vector<GameObject*>& templates, GameObject* spawnPoint,
                          const std::vector<double>& prices = {10, 20, 40, 80, 160, 320});
};

}  // namespace rg::test
