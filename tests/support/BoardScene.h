#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/SimulatedAds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/store/MemoryStore.h"

namespace rg {
class Camera;
class DragManager;
class GameManager;
class GameObject;
class MergeManager;
class ObjectManager;
class ObjectSpawn;
class PinSystem;
class Text;
class UIManager;
}  // namespace rg

namespace rg::test {

// A small level for board tests: a camera looking along +z at a grid of sockets in the x-y
// plane, shape templates of levels 1 .. n, the hub object (GameManager, MergeManager,
// DragManager), the shape purchase (ObjectSpawn with its offer timer), a UIManager with the
// texts and buttons the purchases refresh, a memory store and a simulated advertising
// service that never shows an interstitial (it counts the requests). Input goes through
// Input's feeding API; every helper that feeds input steps one frame of kFrame seconds.
//
// The level is scene 1 of a build list and opens as a new process opens it (the first
// GameManager hands over to the stored level), so the pointers below belong to the scene
// that finally runs.
//
// Geometry: sockets are 1.5 units apart at z = 0, scaled by kSocketScale, with a 1.4-unit
// box collider behind the shapes (z = 1); a seated shape's 1-unit box (in its own space)
// covers about 0.7 to 0.9 units around the socket's centre, so a ray through a socket's
// corner (HolderCorner) reaches the socket, one through its centre reaches its shape.
class BoardScene {
public:
    static constexpr float kFrame = 1.0f / 64.0f;
    static constexpr float kSocketScale = 0.25f;
    static constexpr float kSocketSpacing = 1.5f;

    struct Options {
        int columns = 4;
        int rows = 1;
        int templateLevels = 4;
        bool tutorialDone = true;  // writes "_tutorial"
        double gold = 0;           // stored "_gold"
        std::vector<double> shapePrices{10, 20, 30, 40, 50};
        // Builds more of the level into the same scene, after the board and the HUD.
        std::function<void(BoardScene&)> extend;
    };

    // Resets the engine, the store, the input, the game version and the event channels, then
    // builds the level. Call Start() (one frame) to run the start steps.
    explicit BoardScene(const Options& options);
    BoardScene();
    ~BoardScene();
    BoardScene(const BoardScene&) = delete;
    BoardScene& operator=(const BoardScene&) = delete;

    // Opens the level: after it every start step has run.
    void Start();

    // A shape template of that level (tag "Object", box collider, ObjectCollider, ObjectManager
    // with value = level, a level label and a reward text template).
    static GameObject* ShapeTemplate(int level);
    // A pin inside a shape (tag "Pin", trigger, a mesh child and a second visual child).
    static PinSystem* AddPin(GameObject* shape, Vector3 localPosition);

    // A shape of that level seated in a socket and listed on the board. Call it after Start():
    // the GameManager's start step fills its list from the store.
    GameObject* PlaceShape(int level, int socketIndex);
    GameObject* PlaceShape(int level, GameObject* socket);

    // Sockets are named "X:{column} Y:{row}"; index = column * rows + row.
    GameObject* Socket(int column, int row) const;

    // Screen points (pixels) of a world point, of an object's position, of a socket's corner
    // that no seated shape covers, and of empty space beside the board.
    Vector2 ScreenOf(Vector3 world) const;
    Vector2 ScreenOf(const GameObject* g) const;
    Vector2 HolderCorner(int socketIndex) const;
    Vector2 Nowhere() const;

    // Input, one frame each.
    void Press(Vector2 at);
    void MoveTo(Vector2 at);
    void Release(Vector2 at);
    // Press on the shape, move to the point, release there.
    void DragShape(const GameObject* shape, Vector2 to);

    void Frames(int n);
    void Run(float seconds);

    // The shape standing in a socket (its first child), or nullptr.
    GameObject* ShapeIn(int socketIndex) const;
    int LevelIn(int socketIndex) const;
    // How many entries of GameManager.objects are live shapes.
    int BoardCount() const;

    Options options;
    MemoryStore store;
    SimulatedAds ads;
    Camera* camera = nullptr;
    GameObject* hub = nullptr;
    GameManager* gm = nullptr;
    MergeManager* merge = nullptr;
    DragManager* drag = nullptr;
    UIManager* ui = nullptr;
    Text* shapePriceText = nullptr;
    ObjectSpawn* spawn = nullptr;
    std::vector<GameObject*> sockets;
    std::vector<GameObject*> templates;  // index k is level k + 1

private:
    void Build();
};

}  // namespace rg::test
