#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core/GameVersion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneManager.h"

namespace rg {
class GameObject;
}

namespace rg::test {

// A small game for simulator tests, built in code. Scene 0 is the start-up scene; scenes
// 1 .. levels are levels, each with:
// - the main camera looking at a board of 42 sockets (6 columns of 7, "X:{c} Y:{r}", index
//   c * 7 + r) in the upper part of the screen, with the shape purchase filling them in
//   index order;
// - the tutorial over it (its sockets 0, 33 and 41, the pointer, the hand, the banner);
// - an overlay canvas with the gold text and four buttons along the bottom, each with its
//   price text: SpawnShape, SpawnBall, Income and NextLevel;
// - far to the right, out of sight, a ball loop that pays: balls thrown from the pipe cross
//   an entry flap, a pin and a road down to an exit flap and a hole that returns them.
class SimulatorScene {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 7;

    struct Options {
        int levels = 2;
        int shapeLevels = 5;
        double nextLevelPrice = 300;  // times the level
        std::vector<double> shapePrices{0, 5, 10, 15, 20, 30, 40, 60, 80, 100, 150, 200, 300, 400, 600, 800};
        std::vector<double> ballPrices{30, 60, 120, 240, 480};
        std::vector<double> incomePrices{50, 100, 200, 400};
        double flapValue = 2;  // gold of each flap and pin a ball crosses, before the x3 of the game; 0 pays nothing
        GameVersion version = GameVersion::Version1;  // set as each level scene is built
        // Builds more into each level scene, after the rest.
        std::function<void(int level)> extend;
    };
    using Value = std::variant<int, double, std::string>;

    explicit SimulatorScene(const Options& options);
    SimulatorScene() : SimulatorScene(Options{}) {}

    std::vector<SceneManager::Entry> BuildList();
    static std::string SocketName(int index);
    // Where the ball loop's entry flap stands: every thrown ball crosses it first.
    static Vector3 LoopEntry();
    // Writes a save file holding these keys.
    static void WriteSave(const std::string& path, const std::map<std::string, Value>& keys);
    // The keys of a level-1 board of a finished tutorial: shapes of these levels in sockets
    // 0, 1, 2, ...
    static std::map<std::string, Value> Board(const std::vector<int>& levels, double gold);
    // Every key of a save file.
    static std::map<std::string, Value> ReadSave(const std::string& path);

    Options options;
    std::vector<GameObject*> shapeTemplates;  // index k is level k + 1
    std::vector<GameObject*> ballTemplates;

private:
    void BuildLevel(int level);
};

}  // namespace rg::test
