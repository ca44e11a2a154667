#pragma once

#include <array>
#include <string>
#include <vector>

#include "balls/HoleMovementType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace rg {

// A socket of the board by its column and row ("X:{column} Y:{row}").
struct CellData {
    int column = 0;
    int row = 0;
    bool operator==(const CellData&) const = default;
};

// The board: a grid of sockets with the order in which bought shapes fill them (the same list
// serves the tutorial: entry 0 is where a bought shape lands, 33 and 41 are its targets).
struct BoardData {
    int columns = 6;
    int rows = 7;
    float cellSize = 1;          // world units between socket centres
    Vector2 origin;              // world centre of the socket X:0 Y:0
    float socketScale = 0.25f;   // local scale of a socket (the placement tables are in its units)
    float socketDepth = 0.5f;    // how far behind the balls' plane (z = 0) the sockets stand
    std::vector<CellData> socketOrder;
};

// A box on the board plane (world units): a pipe hole, a kill zone.
struct HoleData {
    Vector2 at;
    Vector2 size{0.6f, 0.6f};
    HoleMovementType type = HoleMovementType::Up;
};

struct ZoneData {
    Vector2 at;
    Vector2 size{1, 1};
};

// A flap standing on the board: the entry flap pays every ball it hears, the exit flap pays
// every ball.
struct FlapData {
    bool exit = false;
    Vector2 at;
    double value = 1;
};

// A fixed turn of the track between the board's rows: a triangle road in a piece of its own
// (not a shape the player can move), with the shape level that decides how it lines balls up.
struct TurnData {
    Vector2 at;
    Vector2 size{0.5f, 0.6f};  // the road's trigger (world units)
    int level = 1;
    double value = 1;
    Vector3 ballDirection = Vector3::right();
    Vector3 direction = Vector3::down();
    Vector3 directionRot = Vector3::back();
    Vector3 reverseDirection = Vector3::down();
    Vector3 reverseDirectionRot = Vector3::back();
};

// The return pipe: its slots (slot 0 is the exit) and the four corners of the way back.
struct PipeData {
    std::vector<Vector2> slots;
    std::array<Vector2, 4> corners{};
    float triggerTime = 2;
};

// Every price table of a level. Each entry i is the price of the step from upgrade level i.
struct PriceTables {
    std::vector<double> shape, ball, income, inheritIncome, ballSpeed, tapSpeed, offline;
};

// The effect of each upgrade level: income bonus in percent, ball speed, maximum tap speed,
// offline gold per hour.
struct EffectTables {
    std::vector<double> income, inheritIncome, ballSpeed, tapSpeed, offline;
};

// Seconds of game time.
struct TimerData {
    float keepShape = 300;           // keep-shape offer cooldown
    float balloon = 120;             // bonus balloon
    float freeOffers = 30;           // free shape / ball / income offers
    float inheritedOffers = 45;      // free inherited upgrades and the boosts
    float interstitialButton = 60;   // the button that plays an interstitial
    float ratePrompt = 180;
};

struct CameraData {
    Vector3 position{0, 0, -15};
    Vector3 euler;
    float horizontalFOV = 45;
    Color backgroundColor{0.12f, 0.16f, 0.3f, 1};
};

// One level scene.
struct LevelData {
    std::string file;  // as named in game.json, for messages
    std::string name;
    double nextLevelPrice = 100;
    BoardData board;
    PipeData pipe;
    std::vector<HoleData> holes;
    std::vector<ZoneData> killZones;
    Vector2 spawnPoint;
    std::vector<FlapData> flaps;
    std::vector<TurnData> turns;
    // Roads off the track, in the gaps between the rows: a ball a shape turns down out of its
    // row meets one and is taken along the gap, clear of the balls in the rows.
    std::vector<TurnData> lanes;
    PriceTables prices;
    EffectTables effects;
    TimerData timers;
    CameraData camera;
    // The board's backgrounds in order: one more each 40 shape purchases.
    std::vector<Color> backgrounds;
    Color boardColor{0.16f, 0.2f, 0.36f, 1};
    Color socketColor{0.22f, 0.27f, 0.45f, 1};
    Color pipeColor{0.65f, 0.85f, 1, 0.35f};
};

}  // namespace rg
