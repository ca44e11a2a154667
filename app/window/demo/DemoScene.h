#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace rg {

class DemoGame;
class GameObject;

// The window's demo scene, used while the game's own scenes are not there: a board of
// sockets with shapes of different forms and colours (each with a level label), pins, a glass
// return pipe, rolling balls, particles, floating rewards, and a HUD with the gold, three
// purchase buttons, a next-level card and a bonus panel.
class DemoScene {
public:
    struct Options {
        // Every socket holds a shape and twenty balls roll (the benchmark's board).
        bool fullBoard = false;
    };

    static constexpr int kColumns = 6;
    static constexpr int kRows = 7;
    static constexpr float kCell = 1.15f;

    // Builds the scene into the engine (the active scene) and returns its rules.
    static DemoGame* Build(const Options& options);

    static Vector3 CellPosition(int cell);
    static double ValueOf(int level);
    static Color ColorOf(int level);
    static GameObject* MakeShape(int level, Vector3 position);
    static GameObject* MakeBall(Vector3 position, Vector3 velocity, int index, DemoGame* game);
    static void MakeFloatingText(const std::string& text, Vector3 position, Color color);
    static void MakeBurst(Vector3 position, Color color, int count, float speed);
};

}  // namespace rg
