#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rg {

struct GameData;

// Plays one board of the shipped game headless for a span of game time and watches every
// ball: how long it stays on the board (from its throw until a hole takes it) and how it
// dies. A board is either every socket of a level filled with one shape level, or a seeded
// random mix whose shapes are replaced one at a time, as a player buying and merging would.
// The board matrix (bench/app/BoardMatrixBench.cpp) runs every level against every shape
// level and a set of mixed boards.
class BoardMatrix {
public:
    struct Board {
        int level = 1;
        int shapeLevel = 1;                  // every socket holds this level; 0 for a random mix
        std::uint32_t seed = 0;              // of the mix
        int mixLowest = 1, mixHighest = 15;  // the shape levels a mix draws from
        double replaceEvery = 15;            // seconds between two replaced shapes of a mix
        int balls = 11;                      // the most the ball upgrade holds
        double seconds = 1800;               // game time
    };

    struct Result {
        std::string error;       // why the board could not be played, or ""
        double normalRoute = 0;  // seconds the slowest ball takes through the level's empty board
        double longestStay = 0;  // the longest stay of a ball on the board, one still there included
        int passes = 0;          // stays that ended in a hole
        // Destroyed balls: those that were shuttling (turned back at least twice in the row
        // they died in) and the others.
        int stuckDeaths = 0;
        int otherDeaths = 0;
        double gold = 0;  // earned in the run
    };

    // The board played on the data (the shipped data when null).
    static Result Play(const Board& board, std::shared_ptr<const GameData> data = nullptr);
    // The stay of one ball of the slowest template on the level's empty board.
    static double NormalRoute(int level, std::shared_ptr<const GameData> data = nullptr);
};

}  // namespace rg
